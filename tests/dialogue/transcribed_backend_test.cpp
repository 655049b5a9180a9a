// The back end that shows a run on one back end and tells it as plain text: whole runs of the
// dialogue, the told text held to the plain back end's over the same typing (its standard
// output and standard error into one stream, as `2>&1` gives), and each piece told before the
// run waits.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "console/plain_backend.hpp"
#include "console/transcribed_backend.hpp"
#include "dialogue/dialogue.hpp"
#include "text/encoding.hpp"

namespace quiquadrado {
namespace {

// A screen that answers each read with the next scripted line (Windows-1252, as every back end
// delivers it), echoed as typing is, and notes, at each wait, what had been told by then.
class ScriptedScreen final : public console::Backend {
 public:
  ScriptedScreen(std::vector<std::string> lines, const std::string& told) : lines_(std::move(lines)), told_(told) {}

  void write_text(std::string_view text) override { shown += text; }
  void line_break() override { shown += '\n'; }
  std::optional<std::string> read_line() override {
    waits.push_back(told_);
    if (next_ == lines_.size()) return std::nullopt;
    shown += lines_[next_] + '\n';
    return lines_[next_++];
  }
  void maximize_window(console::Window) override {}
  void set_background_rgb(console::Rgb) override {}
  void clear_console() override {}
  void report_error(std::string_view, std::string_view) override { waits.push_back(told_); }
  void end_of_run(std::string_view, int) override { waits.push_back(told_); }

  std::vector<std::string> waits;  // the told text at each read, error report and end of run
  std::string shown;               // the rows on the screen, each ended by a newline

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  const std::string& told_;
};

struct Case {
  const char* name;
  std::vector<std::string> typed_cp1252;  // the lines as the screen reads them
  std::string typed_utf8;                 // the same lines as bytes into a pipe
  const char* last_wait_ends_with;        // what the last thing told before the last wait ends with
};

const Case cases[] = {
    {"results", {"0.05", "10"}, "0.05\n10\n", "Stop - Program terminated.\n"},
    {"error_report", {"0.05", "3.5"}, "0.05\n3.5\n", "F6101: READ() - invalid character in integer value\n"},
    {"typed_accent", {"0.05", "1\xe9"}, "0.05\n1\xc3\xa9\n", "--> 1\xc3\xa9\nrun-time error F6101: READ() - invalid character in integer value\n"},
    {"input_ends", {"0.05"}, "0.05\n", "--> \nrun-time error F6500: READ() - no more input lines\n"},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Transcribed : public ::testing::TestWithParam<Case> {};

TEST_P(Transcribed, ToldAsThePipeWritesItAndBeforeEachWait) {
  const Case& c = GetParam();

  std::istringstream in(c.typed_utf8);
  std::ostringstream piped;
  console::PlainBackend plain(in, piped, piped, text::Codeset::utf8);
  console::Console plain_screen(plain);
  const int plain_status = dialogue::run_program(plain_screen);

  std::string told;
  auto scripted = std::make_unique<ScriptedScreen>(c.typed_cp1252, told);
  ScriptedScreen& screen = *scripted;
  console::TranscribedBackend transcribed(std::move(scripted), [&told](std::string_view piece) {
    EXPECT_FALSE(piece.empty());
    told += piece;
  });
  console::Console shown(transcribed);
  const int status = dialogue::run_program(shown);

  EXPECT_EQ(status, plain_status);
  EXPECT_EQ(told, piped.str());
  // The screen shows every row, as told but for the error report (a box of its own on a screen).
  std::string told_rows;
  std::istringstream told_lines(told);
  for (std::string row; std::getline(told_lines, row);) {
    if (!row.starts_with(console::error_report_title)) told_rows += row + '\n';
  }
  if (!screen.shown.ends_with('\n')) screen.shown += '\n';  // the report ends a row left open
  EXPECT_EQ(text::encode(screen.shown, text::Codeset::utf8), told_rows);
  // The first wait is for alpha, with its prompt told and nothing typed yet.
  ASSERT_FALSE(screen.waits.empty());
  EXPECT_TRUE(screen.waits.front().ends_with("Entre com o valor de ALFA  --> ")) << screen.waits.front();
  EXPECT_TRUE(screen.waits.back().ends_with(c.last_wait_ends_with)) << screen.waits.back();
}

INSTANTIATE_TEST_SUITE_P(Runs, Transcribed, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// The error report is told before its box waits for OK, after the rows above it.
TEST(Transcribed, ErrorReportToldBeforeItsBoxWaits) {
  std::string told;
  auto scripted = std::make_unique<ScriptedScreen>(std::vector<std::string>{"0.05", "3.5"}, told);
  ScriptedScreen& screen = *scripted;
  console::TranscribedBackend transcribed(std::move(scripted), [&told](std::string_view piece) { told += piece; });
  console::Console shown(transcribed);
  EXPECT_EQ(dialogue::run_program(shown), 1);
  ASSERT_EQ(screen.waits.size(), 4U);  // alpha, degrees, the error box, the end of the run
  EXPECT_TRUE(screen.waits[2].ends_with("GRAU DE LIBERDADE  --> 3.5\nrun-time error F6101: "
                                        "READ() - invalid character in integer value\n"))
      << screen.waits[2];
}

}  // namespace
}  // namespace quiquadrado
