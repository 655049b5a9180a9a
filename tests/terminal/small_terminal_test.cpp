// The program's own dialogue on the terminal console, over a fake terminal of many sizes: where
// the terminal is as large as the screen, the rows are exactly those of a piped run; on a
// smaller one (80 x 24, the usual default, and a 60 x 20 pane) the dialogue still reads well:
// each value on the row of its label, no word cut, the end-of-run box over no text, and the rows
// the user needs on the screen. What the rows should hold comes from the plain back end, which
// writes the screen's text for a pipe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "console/plain_backend.hpp"
#include "dialogue/dialogue.hpp"
#include "fake_device.hpp"
#include "terminal/terminal_console.hpp"

namespace quiquadrado::terminal {
namespace {

using testing::FakeDevice;

constexpr std::string_view truecolour = "\x1b[0;38;2;255;255;255;48;2;84;118;153m";
const TerminalFacts xterm_truecolour{"xterm-256color", "truecolor", false, false};
constexpr std::string_view top_left_corner = "\xe2\x94\x8c";     // ┌
constexpr std::string_view top_right_corner = "\xe2\x94\x90";    // ┐
constexpr std::string_view bottom_left_corner = "\xe2\x94\x94";  // └

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> words_of(std::string_view row) {
  std::vector<std::string> words;
  std::istringstream in{std::string(row)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::vector<std::string> words_of(const std::vector<std::string>& rows) {
  std::vector<std::string> words;
  for (const std::string& row : rows) {
    for (std::string& word : words_of(row)) words.push_back(std::move(word));
  }
  return words;
}

// A rule or a frame's border: the same character, three times or more.
bool drawn(std::string_view word) {
  return word.size() >= 3 && word.find_first_not_of(word[0]) == std::string_view::npos;
}

// Characters, not bytes, of UTF-8 text.
std::size_t characters(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  }));
}

// The whole run as a pipe gets it, typed lines echoed: the rows the screen should hold.
std::string piped_text(const std::string& typed) {
  std::istringstream in(typed);
  std::ostringstream out;
  std::ostringstream err;
  console::PlainBackend plain(in, out, err, text::Codeset::utf8);
  console::Console console(plain);
  dialogue::run_program(console);
  return out.str();
}

const std::string& plain_text() {
  static const std::string text = piped_text("0.05\n10\n");
  return text;
}
const std::vector<std::string>& plain_rows() {
  static const std::vector<std::string> rows = lines_of(plain_text());
  return rows;
}
// The status line while the final screen waits: the hint, one blank in.
std::string hint_row() {
  std::string row = " ";
  row += close_hint;
  return row;
}

const std::string& plain_row_with(std::string_view text) {
  for (const std::string& row : plain_rows()) {
    if (row.find(text) != std::string::npos) return row;
  }
  throw std::logic_error("no such row in the piped run");
}

// Each label with its value, as the result rows of the piped run hold them: "alfa/2 = 0.025",
// "qui quadrado =   3.247", "1 - alfa/2 = 0.975", "qui quadrado =  20.483".
std::vector<std::string> labelled_values() {
  std::vector<std::string> groups;
  for (const std::string& row : plain_rows()) {
    const std::size_t second = row.find("qui quadrado =");
    if (second == std::string::npos) continue;
    const std::size_t first = row.find("1 - alfa/2") != std::string::npos ? row.find("1 - alfa/2") : row.find("alfa/2");
    groups.push_back(row.substr(first, second - 1 - first));
    groups.push_back(row.substr(second));
  }
  return groups;
}

// The rows the user needs on the final screen: the banner's title, the two prompts with what
// was typed, the two results and the explanation with the address.
std::vector<std::string> needed_rows() {
  std::vector<std::string> rows{plain_row_with("QUI QUADRADO"), plain_row_with("ALFA  -->"),
                                plain_row_with("GRAU DE LIBERDADE  -->")};
  for (const std::string_view text : {"graus de liberdade e", "1 - alfa/2", "O QUI QUADRADO no", "usado para testar",
                                      "ao sigma zero a priori", "Mais detalhe", "http://"}) {
    rows.push_back(plain_row_with(text));
  }
  return rows;
}
// Those the user has not read when the end-of-run box comes: from the results to the stop line.
std::vector<std::string> unread_rows() {
  const std::vector<std::string> needed = needed_rows();
  std::vector<std::string> rows(needed.begin() + 3, needed.end());
  rows.push_back(std::string(console::stop_line));
  return rows;
}

struct BoxArea {
  std::size_t top, bottom, left, right;  // its border's rows and columns
};

std::optional<BoxArea> box_on(const testing::TestTerminal& screen) {
  for (std::size_t row = 0; row < screen.rows(); ++row) {
    for (std::size_t column = 0; column < screen.columns(); ++column) {
      if (screen.cell(row, column).text != top_left_corner) continue;
      BoxArea box{row, row, column, column};
      while (box.right + 1 < screen.columns() && screen.cell(row, box.right).text != top_right_corner) ++box.right;
      while (box.bottom + 1 < screen.rows() && screen.cell(box.bottom, column).text != bottom_left_corner) ++box.bottom;
      return box;
    }
  }
  return std::nullopt;
}

// The screen's rows of text: every row but those of the box and the status line.
std::vector<std::string> text_rows(const testing::TestTerminal& screen) {
  const std::optional<BoxArea> box = box_on(screen);
  std::vector<std::string> rows;
  for (std::size_t row = 0; row < screen.rows(); ++row) {
    if (box && row >= box->top && row <= box->bottom) continue;
    if (screen.row_text(row).find(close_hint) != std::string::npos) continue;
    rows.push_back(screen.row_text(row));
  }
  return rows;
}

::testing::AssertionResult box_covers_no_text(const testing::TestTerminal& screen) {
  const std::optional<BoxArea> box = box_on(screen);
  if (!box) return ::testing::AssertionFailure() << "no box\n" << screen.dump();
  for (std::size_t row = box->top; row <= box->bottom; ++row) {
    for (std::size_t column = 0; column < screen.columns(); ++column) {
      if ((column < box->left || column > box->right) && screen.cell(row, column).text != " ") {
        return ::testing::AssertionFailure() << "text beside the box on row " << row << "\n" << screen.dump();
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The words of rows, a frame's sides left out: a row of a framed block may be broken inside it.
std::vector<std::string> words_inside(const std::vector<std::string>& rows) {
  std::vector<std::string> words = words_of(rows);
  std::erase_if(words, [](const std::string& word) { return word.find_first_not_of('*') == std::string::npos; });
  return words;
}

// Each row's words, in order, somewhere among the words of the rows (broken over rows or not).
::testing::AssertionResult shows_rows(const std::vector<std::string>& shown, const std::vector<std::string>& rows,
                                      std::string_view dump) {
  const std::vector<std::string> words = words_inside(shown);
  for (const std::string& row : rows) {
    const std::vector<std::string> wanted = words_inside({row});
    if (std::search(words.begin(), words.end(), wanted.begin(), wanted.end()) == words.end()) {
      return ::testing::AssertionFailure() << "not shown: '" << row << "'\n" << dump;
    }
  }
  return ::testing::AssertionSuccess();
}

// Each label and its value on one row, as written.
::testing::AssertionResult values_beside_labels(const std::vector<std::string>& shown, std::string_view dump) {
  for (const std::string& group : labelled_values()) {
    if (std::none_of(shown.begin(), shown.end(),
                     [&group](const std::string& row) { return row.find(group) != std::string::npos; })) {
      return ::testing::AssertionFailure() << "'" << group << "' is not on one row\n" << dump;
    }
  }
  return ::testing::AssertionSuccess();
}

// No word cut: every word shown is a word of the run (or a piece of a rule or a frame).
::testing::AssertionResult no_word_cut(const std::vector<std::string>& shown, std::string_view dump) {
  const std::vector<std::string> plain = words_of(plain_rows());
  const std::set<std::string> known(plain.begin(), plain.end());
  for (const std::string& word : words_of(shown)) {
    if (!known.contains(word) && !drawn(word)) return ::testing::AssertionFailure() << "'" << word << "' cut\n" << dump;
  }
  return ::testing::AssertionSuccess();
}

// A run of the dialogue on a fake terminal, up to where the typing runs out: the screen then
// shows what the user sees while the program waits there.
class DialogueRun {
 public:
  explicit DialogueRun(TerminalSize size) {
    auto device = std::make_unique<FakeDevice>(size);
    device_ = device.get();
    console_ = std::make_unique<TerminalConsole>(std::move(device), text::Codeset::utf8, xterm_truecolour);
  }
  FakeDevice& device() { return *device_; }
  testing::TestTerminal& screen() { return device_->screen(); }

  // Runs the dialogue; true when it waited for input that was not given (the screen is then
  // what the user sees), false when it came to its end.
  bool run() {
    device_->hold_input();
    console::Console console(*console_);
    try {
      dialogue::run_program(console);
    } catch (const std::runtime_error&) {
      return true;
    }
    return false;
  }
  // The screen shows exactly the frame the console drew.
  ::testing::AssertionResult consistent() {
    FrameRenderer renderer(text::Codeset::utf8);
    return testing::shows(screen(), console_->frame(), renderer, truecolour);
  }

 private:
  FakeDevice* device_ = nullptr;
  std::unique_ptr<TerminalConsole> console_;
};

std::string size_name(TerminalSize size) { return std::to_string(size.columns) + "x" + std::to_string(size.rows); }

// As large as the screen or larger: the rows of a piped run, the box one empty row below them,
// the closing hint on the last row, and the same text left on the terminal.
TEST(SmallTerminal, WhereTheScreenFitsEveryRowIsAsPiped) {
  for (const TerminalSize size : {TerminalSize{86, 40}, TerminalSize{86, 37}, TerminalSize{100, 40}}) {
    const std::size_t written = plain_rows().size();  // 28
    DialogueRun box(size);
    box.device().type("0.05\r10\r");
    ASSERT_TRUE(box.run());
    for (std::size_t row = 0; row < written; ++row) {
      EXPECT_EQ(box.screen().row_text(row), plain_rows()[row]) << size_name(size) << " row " << row;
    }
    EXPECT_EQ(box.screen().row_text(written), "") << size_name(size);
    ASSERT_TRUE(box_on(box.screen())) << box.screen().dump();
    EXPECT_EQ(box_on(box.screen())->top, written + 1) << size_name(size) << "\n" << box.screen().dump();
    EXPECT_TRUE(box.consistent());

    DialogueRun hint(size);
    hint.device().type("0.05\r10\rn");
    ASSERT_TRUE(hint.run());
    for (std::size_t row = 0; row < written; ++row) {
      EXPECT_EQ(hint.screen().row_text(row), plain_rows()[row]) << size_name(size) << " row " << row;
    }
    EXPECT_EQ(hint.screen().row_text(size.rows - 1), hint_row());

    DialogueRun closed(size);
    closed.device().type("0.05\r10\ry");
    EXPECT_FALSE(closed.run());
    EXPECT_EQ(closed.device().normal_screen(), plain_text()) << size_name(size);
  }
}

// 80 x 24 and 60 x 20: while the box asks, it covers no text and the rows written since the
// last answer are all in sight; once it is answered with No, the final screen shows every row
// the user needs, the hint on a row of its own; and the text left on the terminal is as wide as
// the terminal, its words whole and in the order of the piped run.
TEST(SmallTerminal, AWholeRunReadsWell) {
  for (const TerminalSize size : {TerminalSize{80, 24}, TerminalSize{60, 20}}) {
    DialogueRun box(size);
    box.device().type("0.05\r");
    box.device().type("10\r");
    ASSERT_TRUE(box.run());
    const std::string box_dump = size_name(size) + "\n" + box.screen().dump();
    EXPECT_TRUE(box_covers_no_text(box.screen())) << size_name(size);
    EXPECT_TRUE(values_beside_labels(text_rows(box.screen()), box_dump));
    EXPECT_TRUE(no_word_cut(text_rows(box.screen()), box_dump));
    EXPECT_TRUE(shows_rows(text_rows(box.screen()), unread_rows(), box_dump));
    if (size.rows >= 24) {  // and the rows above them too
      EXPECT_TRUE(shows_rows(text_rows(box.screen()), needed_rows(), box_dump));
    }
    EXPECT_TRUE(box.consistent());

    DialogueRun hint(size);
    hint.device().type("0.05\r10\rn");
    ASSERT_TRUE(hint.run());
    const std::string hint_dump = size_name(size) + "\n" + hint.screen().dump();
    EXPECT_EQ(hint.screen().row_text(size.rows - 1), hint_row()) << hint_dump;
    EXPECT_TRUE(values_beside_labels(text_rows(hint.screen()), hint_dump));
    EXPECT_TRUE(no_word_cut(text_rows(hint.screen()), hint_dump));
    EXPECT_TRUE(shows_rows(text_rows(hint.screen()), needed_rows(), hint_dump));
    EXPECT_TRUE(shows_rows(text_rows(hint.screen()), {std::string(console::stop_line)}, hint_dump));

    DialogueRun closed(size);
    closed.device().type("0.05\r10\ry");
    EXPECT_FALSE(closed.run());
    const std::vector<std::string> left = lines_of(closed.device().normal_screen());
    const std::string left_dump = size_name(size) + "\n" + closed.device().normal_screen();
    for (const std::string& row : left) EXPECT_LE(characters(row), size.columns) << "'" << row << "'";
    EXPECT_TRUE(values_beside_labels(left, left_dump));
    std::vector<std::string> piped_words = words_inside(plain_rows());
    std::vector<std::string> left_words = words_inside(left);
    std::erase_if(piped_words, drawn);
    std::erase_if(left_words, drawn);
    EXPECT_EQ(left_words, piped_words) << left_dump;
  }
}

// While the questions are asked, the banner, the instruction and the prompt are all in sight at
// 80 x 24 and 60 x 20, the cursor after the typing.
TEST(SmallTerminal, TheQuestionsKeepTheBannerInSight) {
  for (const TerminalSize size : {TerminalSize{80, 24}, TerminalSize{60, 20}}) {
    DialogueRun run(size);
    run.device().type("0.05\r1");
    ASSERT_TRUE(run.run());
    const std::string dump = size_name(size) + "\n" + run.screen().dump();
    std::vector<std::string> wanted;
    for (const std::string& row : plain_rows()) {
      if (row.find("GRAU DE LIBERDADE") != std::string::npos) break;
      wanted.push_back(row);
    }
    const std::string& prompt = plain_row_with("GRAU DE LIBERDADE");  // with 10 typed, of which 1 so far
    wanted.push_back(prompt.substr(0, prompt.size() - 1));
    EXPECT_TRUE(shows_rows(text_rows(run.screen()), wanted, dump));
    EXPECT_TRUE(no_word_cut(text_rows(run.screen()), dump));
    const std::string typing_row = run.screen().row_text(run.screen().cursor_row());
    EXPECT_TRUE(typing_row.ends_with("GRAU DE LIBERDADE  --> 1")) << dump;
    EXPECT_EQ(run.screen().cursor_column(), characters(typing_row)) << dump;
    EXPECT_TRUE(run.consistent());
  }
}

// The error box after a malformed value covers neither the value nor the prompt it answered.
TEST(SmallTerminal, TheErrorBoxLeavesTheTypedValueInSight) {
  for (const TerminalSize size : {TerminalSize{80, 24}, TerminalSize{60, 20}}) {
    DialogueRun run(size);
    run.device().type("0.05\r3.5\r");
    ASSERT_TRUE(run.run());
    const std::string dump = size_name(size) + "\n" + run.screen().dump();
    ASSERT_NE(run.screen().find_row("F6101"), run.screen().rows()) << dump;
    EXPECT_TRUE(box_covers_no_text(run.screen())) << size_name(size);
    std::vector<std::string> prompts;  // as the piped run shows them, the values after them
    for (const std::string& row : lines_of(piped_text("0.05\n3.5\n"))) {
      if (row.find("  --> ") != std::string::npos) prompts.push_back(row);
    }
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_TRUE(shows_rows(text_rows(run.screen()), prompts, dump));
  }
}

// Resized in the middle of the run: each screen is laid out again for the size it has then, and
// back at full size the rows are as piped again.
TEST(SmallTerminal, AResizeLaysTheDialogueOutAgain) {
  DialogueRun narrow(TerminalSize{86, 40});
  narrow.device().type("0.05\r");
  narrow.device().resize_to({60, 20});
  narrow.device().type("10\r");
  narrow.device().resize_to({80, 24});
  ASSERT_TRUE(narrow.run());
  EXPECT_TRUE(box_covers_no_text(narrow.screen()));
  EXPECT_TRUE(shows_rows(text_rows(narrow.screen()), needed_rows(), narrow.screen().dump()));
  EXPECT_TRUE(values_beside_labels(text_rows(narrow.screen()), narrow.screen().dump()));
  EXPECT_TRUE(narrow.consistent());

  DialogueRun wide(TerminalSize{60, 20});
  wide.device().type("0.05\r");
  wide.device().resize_to({80, 24});
  wide.device().type("10\r");
  wide.device().resize_to({86, 40});
  ASSERT_TRUE(wide.run());
  for (std::size_t row = 0; row < plain_rows().size(); ++row) {
    EXPECT_EQ(wide.screen().row_text(row), plain_rows()[row]) << "row " << row;
  }
  ASSERT_TRUE(box_on(wide.screen()));
  EXPECT_EQ(box_on(wide.screen())->top, plain_rows().size() + 1);
  EXPECT_TRUE(wide.consistent());
}

// Every size from 51 columns (the longest word, the address) and 12 rows up: while the box asks
// and once it is answered, the box covers no text, each value is on the row of its label, no
// word is cut, and the results are in sight.
TEST(SmallTerminal, EverySizeKeepsTheResultsReadable) {
  for (std::size_t columns = 51; columns <= 90; ++columns) {
    for (const std::size_t rows : {12u, 14u, 16u, 20u, 24u, 30u}) {
      const TerminalSize size{columns, rows};
      for (const std::string_view answers : {"", "n"}) {
        DialogueRun run(size);
        run.device().type("0.05\r10\r" + std::string(answers));
        ASSERT_TRUE(run.run());
        const std::string dump = size_name(size) + "\n" + run.screen().dump();
        if (answers.empty()) {
          EXPECT_TRUE(box_covers_no_text(run.screen())) << dump;
        }
        EXPECT_TRUE(values_beside_labels(text_rows(run.screen()), dump));
        EXPECT_TRUE(no_word_cut(text_rows(run.screen()), dump));
        const std::vector<std::string> results = {plain_row_with("graus de liberdade e"), plain_row_with("1 - alfa/2")};
        EXPECT_TRUE(shows_rows(text_rows(run.screen()), results, dump));
        EXPECT_TRUE(run.consistent()) << dump;
      }
    }
  }
}

}  // namespace
}  // namespace quiquadrado::terminal
