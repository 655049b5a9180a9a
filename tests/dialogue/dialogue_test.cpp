// Whole runs of the dialogue through the plain back end, in memory: the screen's rows compared
// exactly, with the error report and the exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/plain_backend.hpp"
#include "dialogue/dialogue.hpp"

namespace quiquadrado {
namespace {

struct Transcript {
  std::vector<std::string> rows;  // the screen, row 1 first
  std::string error_report;       // what went to standard error
  // Starts at -1, a value no test expects, so a result is accepted only once run_typing has stored
  // what run_program returned.
  int status = -1;                // exit status
};

// Each '\n' in typed ends one input line. An empty string gives no lines at all, which the fatal
// cases expect to end with F6500 at the alpha prompt.
Transcript run_typing(std::string_view typed) {
  std::istringstream in{std::string(typed)};
  std::ostringstream out;
  std::ostringstream err;
  // Output is kept in the one-byte Windows-1252 codeset, so each accented letter in the expected
  // rows is a single byte escape and counts as one in the row widths.
  console::PlainBackend backend(in, out, err, text::Codeset::cp1252);
  console::Console screen(backend);
  Transcript run;
  run.status = dialogue::run_program(screen);
  run.error_report = err.str();

  const std::string text = out.str();
  // getline loses whether the text ended in a newline, so this check is what catches a last row
  // left open.
  EXPECT_TRUE(text.empty() || text.back() == '\n') << "every row ends with a newline";
  std::istringstream rows(text);
  // An empty row between two newlines becomes an empty string, which is how the banner's two
  // trailing empty rows are matched; the final newline adds no row.
  for (std::string row; std::getline(rows, row);) run.rows.push_back(row);
  return run;
}

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// 6 blanks plus 77 stars give 83 characters, the width of every boxed banner row; banner_empty is
// 6 + 1 + 75 + 1 = 83 as well.
const std::string banner_border = blanks(6) + std::string(77, '*');
const std::string banner_empty = blanks(6) + "*" + blanks(75) + "*";

// Thirteen rows: eleven boxed rows, each padded to 83 (for example 6 + 1 + 26 + 30 + 19 + 1 for
// the first text row), then two empty rows.
const std::vector<std::string> banner = {
    banner_border,
    banner_empty,
    blanks(6) + "*" + blanks(26) + "Escola Varzelha de Cartometria" + blanks(19) + "*",
    blanks(6) + "*" + blanks(25) + "NUCLEO DE TECNICAS DE LEVANTAMENTO" + blanks(16) + "*",
    blanks(6) + "*" + blanks(14) + "TORVAL - Laboratorio Torval de Redes e de Medicoes Urbanas" + blanks(3) + "*",
    blanks(6) + "*" + blanks(10) + "Mestrado em Ciencias do Territorio - Linha: MEDICOES DO TERRENO" + blanks(2) +
        "*",
    banner_empty,
    blanks(6) + "* Versao 23jul 2008" + blanks(15) + "- - QUI QUADRADO  -" + blanks(23) + "*",
    blanks(6) + "*" + blanks(38) + "Prof. Quenal" + blanks(25) + "*",
    banner_empty,
    banner_border,
    "",
    "",
};

// Both prompts end in a blank, and in the transcript the typed line follows on the same row:
// alpha_prompt plus "0.05" is 34 + 4 = 38 characters, and degrees_prompt plus "10" is 38 + 2 = 40,
// as widths expects.
const std::string alpha_prompt = blanks(3) + "Entre com o valor de ALFA  --> ";
const std::string degrees_prompt = blanks(3) + "Entre com o GRAU DE LIBERDADE  --> ";

// The degrees field is three characters wide, and the probability follows a literal 0, so ".025"
// shows as 0.025. The value takes eight characters, and each row comes to 86, the width expected
// for rows 19 and 20.
std::string lower_row(std::string_view degrees, std::string_view half_alpha, std::string_view value) {
  return blanks(19) + "Para " + std::string(degrees) + " graus de liberdade e alfa/2 = 0" + std::string(half_alpha) +
         " qui quadrado =" + std::string(value);
}
std::string upper_row(std::string_view alpha, std::string_view value) {
  return blanks(45) + "1 - alfa/2 = 0" + std::string(alpha) + " qui quadrado =" + std::string(value);
}

// Seven text rows closed by the stop line; the dashed rows are 6 + 76 = 82 characters.
const std::vector<std::string> explanation = {
    blanks(6) + std::string(76, '-'),
    blanks(6) + "O QUI QUADRADO no Ajustamento de Observa\xe7\xf5" "es",
    blanks(7) + "\xe9 usado para testar se o sigma zero a posteriori \xe9 estatisticamente igual",
    blanks(6) + "ao sigma zero a priori",
    blanks(6) + "Mais detalhe na apostila de Ajustamento de Observacoes",
    blanks(6) + "ou no endere\xe7o http://www.cartometria.varzelha.example/ajustamento",
    blanks(6) + std::string(76, '-'),
    "Stop - Program terminated.",
};

// The 13 banner rows, the instruction between two empty rows, two prompt rows, two result rows and
// 8 closing rows make the 28 rows checked below.
TEST(Dialogue, TypicalRunShowsTheWholeScreen) {
  const Transcript run = run_typing("0.05\n10\n");
  std::vector<std::string> expected = banner;
  expected.insert(expected.end(), {"", blanks(6) + "Entre com alfa na forma decimal. Ex.: se alfa for 5%, use 0.05", "",
                                   alpha_prompt + "0.05", degrees_prompt + "10",
                                   lower_row(" 10", ".025", "   3.247"), upper_row(".975", "  20.483")});
  expected.insert(expected.end(), explanation.begin(), explanation.end());
  EXPECT_EQ(run.rows, expected);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.error_report, "");

  // Widths of the screen table.
  ASSERT_EQ(run.rows.size(), 28u);
  // Sizes are bytes, so with the one-byte codeset an accented letter counts once; the zeros are
  // the empty rows.
  const std::size_t widths[] = {83, 83, 83, 83, 83, 83, 83, 83, 83, 83, 83, 0,  0,  0,
                                68, 0,  38, 40, 86, 86, 82, 50, 80, 28, 60, 72, 82, 26};
  // A mismatch names its row counted from 1, as on the screen.
  for (std::size_t row = 0; row < 28; ++row) EXPECT_EQ(run.rows[row].size(), widths[row]) << "row " << row + 1;
}

// Rows 19 and 20 of the screen are rows[18] and rows[19]; each field is given with its padding,
// exactly as printed.
struct ResultCase {
  const char* typed;     // both lines as typed
  const char* degrees;   // field of row 19
  const char* half;      // probability field of row 19
  const char* lower;     // chi-square field of row 19
  const char* alpha;     // probability field of row 20
  const char* upper;     // chi-square field of row 20
};

// A value too wide for its field is printed as asterisks, such as 1000 degrees in the three-wide
// field or an upper value of 10000 or more. The spellings 0,05, 2*0.05, 5D-2, 5-2 and 16#A all
// give the same rows as 0.05 and 10. For 0.99999, alfa/2 = 0.499995 and 1 - alfa/2 = 0.500005 both
// show as .500.
const ResultCase result_cases[] = {
    {"0.05\n1\n", "  1", ".025", "    .001", ".975", "   5.024"},
    {"0.05\n2\n", "  2", ".025", "    .051", ".975", "   7.378"},
    {"0.05\n3\n", "  3", ".025", "    .216", ".975", "   9.347"},
    {"0.05\n100\n", "100", ".025", "  74.222", ".975", " 129.561"},
    {"0.05\n999\n", "999", ".025", " 913.301", ".975", "1088.487"},
    {"0.05\n1000\n", "***", ".025", " 914.257", ".975", "1089.531"},
    {"0.05\n10000\n", "***", ".025", "9724.718", ".975", "********"},
    {"0,05\n10\n", " 10", ".025", "   3.247", ".975", "  20.483"},  // a decimal comma
    {"0,05 10\n10\n", " 10", ".025", "   3.247", ".975", "  20.483"},
    {"0.99999\n10\n", " 10", ".500", "   9.342", ".500", "   9.342"},  // the largest levels still answer
    {"1e-7\n10\n", " 10", ".000", "    .196", "****", "  53.485"},  // and the smallest
    {"2*0.05\n10\n", " 10", ".025", "   3.247", ".975", "  20.483"},
    {"5D-2\n10\n", " 10", ".025", "   3.247", ".975", "  20.483"},
    {"5-2\n10\n", " 10", ".025", "   3.247", ".975", "  20.483"},
    {"0.05\n16#A\n", " 10", ".025", "   3.247", ".975", "  20.483"},
    {"0.05 10\n10\n", " 10", ".025", "   3.247", ".975", "  20.483"},  // the rest of a line is discarded
    {"0.05\r\n10\r\n", " 10", ".025", "   3.247", ".975", "  20.483"},
};

// The ASSERT prints the typed text and the error report, so a case that ended in a fault shows
// why; it also stops the whole loop at that case.
TEST(Dialogue, ResultRows) {
  for (const ResultCase& c : result_cases) {
    const Transcript run = run_typing(c.typed);
    ASSERT_EQ(run.rows.size(), 28u) << c.typed << run.error_report;
    EXPECT_EQ(run.rows[18], lower_row(c.degrees, c.half, c.lower)) << c.typed;
    EXPECT_EQ(run.rows[19], upper_row(c.alpha, c.upper)) << c.typed;
    EXPECT_EQ(run.status, 0) << c.typed;
  }
}

// Blank and whitespace-only lines are read past without a new prompt, each echoed on its own row.
// The three extra rows give 31, and the prompt rows are left bare.
TEST(Dialogue, EmptyLinesMoveTheRestOfTheScreenDown) {
  const Transcript run = run_typing("\n   \n0.05\n\n10\n");
  ASSERT_EQ(run.rows.size(), 31u);
  EXPECT_EQ(run.rows[16], alpha_prompt);
  EXPECT_EQ(run.rows[17], "   ");
  EXPECT_EQ(run.rows[18], "0.05");
  EXPECT_EQ(run.rows[19], degrees_prompt);
  EXPECT_EQ(run.rows[20], "10");
  EXPECT_EQ(run.rows[21], lower_row(" 10", ".025", "   3.247"));
  EXPECT_EQ(run.rows[30], "Stop - Program terminated.");
}


// A back end that records the window and colour operations, in order, among the text.
class RecordingBackend final : public console::Backend {
 public:
  // Each back end call in order, as a short text; a written text is recorded by its first 8
  // characters only.
  std::vector<std::string> calls;

  // The banner's border has 6 blanks and two stars in its first 8 characters, recorded as "text
  // **".
  void write_text(std::string_view text) override { calls.push_back("text " + std::string(text.substr(0, 8))); }
  void line_break() override { calls.emplace_back("break"); }
  // Always answers end of input; the set-up test reads nothing.
  std::optional<std::string> read_line() override { return std::nullopt; }
  void maximize_window(console::Window window) override {
    // Any window other than main is recorded as the console.
    calls.emplace_back(window == console::Window::main ? "maximize main" : "maximize console");
  }
  void set_background_rgb(console::Rgb colour) override {
    calls.push_back("background " + std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
                    std::to_string(colour.blue));
  }
  void clear_console() override { calls.emplace_back("clear"); }
  void report_error(std::string_view, std::string_view) override {}
  void end_of_run(std::string_view, int) override {}
};

// The window set-up asks for both windows, the colour and two clears before the banner, whatever
// the answers.
TEST(Dialogue, PrepareScreenSetsUpTheWindowsBeforeTheBanner) {
  // prepare_screen alone, so the record holds only the set-up and the banner.
  RecordingBackend backend;
  console::Console screen(backend);
  dialogue::prepare_screen(screen);
  // Checked first so that begin() + 6 stays within the record.
  ASSERT_GE(backend.calls.size(), 6u);
  const std::vector<std::string> set_up(backend.calls.begin(), backend.calls.begin() + 6);
  EXPECT_EQ(set_up, (std::vector<std::string>{"maximize main", "background 84,118,153", "clear", "maximize console",
                                              "clear", "text       **"}));
  // Then the thirteen banner rows as records, and nothing else.
  const auto texts = std::count_if(backend.calls.begin(), backend.calls.end(),
                                   [](const std::string& call) { return call.starts_with("text"); });
  // Thirteen writes and twelve breaks, one break fewer than the banner has rows.
  const auto breaks = std::count(backend.calls.begin(), backend.calls.end(), "break");
  EXPECT_EQ(texts, 13);
  EXPECT_EQ(breaks, 12);
  // 5 set-up calls (the sixth above is already the first text) plus 13 + 12, so nothing else is
  // recorded.
  EXPECT_EQ(backend.calls.size(), 5u + 13u + 12u);
}

constexpr const char* alpha_refused = "run-time error V6601: ALFA deve ficar entre 0 e 1 (5% se escreve 0.05)\n";
constexpr const char* degrees_refused = "run-time error V6602: GRAU DE LIBERDADE deve ser 1 ou mais\n";

// 17 rows when the run ends at the alpha prompt (13 banner rows, empty, instruction, empty, prompt
// row), 18 when it ends at the degrees prompt or after it.
struct FatalCase {
  const char* typed;
  const char* report;
  std::size_t rows;  // rows written before the report
};

const FatalCase fatal_cases[] = {
    {"0.05\n3.5\n", "run-time error F6101: READ() - invalid character in integer value\n", 18},
    {"5%\n", "run-time error F6103: READ() - invalid character in real value\n", 17},
    {"", "run-time error F6500: READ() - no more input lines\n", 17},
    {"0.05\n", "run-time error F6500: READ() - no more input lines\n", 18},
    {"0.05\n10\x1a\n", "run-time error F6501: READ() - end of file character in input line\n", 18},
    {"1e-10\n10\n", "run-time error M6101: invalid floating point operation\n", 18},
    // A level or a number of degrees that no test can use ends the run at its own prompt, a null
    // value (which leaves 0) included.
    {"0\n10\n", alpha_refused, 17},
    {",05\n10\n", alpha_refused, 17},
    {"/\n10\n", alpha_refused, 17},
    {"-0.05\n1\n", alpha_refused, 17},
    {"1\n10\n", alpha_refused, 17},
    {"1.5\n1\n", alpha_refused, 17},
    {"5\n10\n", alpha_refused, 17},
    {"0.05\n0\n", degrees_refused, 18},
    {"0.05\n-5\n", degrees_refused, 18},
    {"0.05\n/\n", degrees_refused, 18},
    {"0.05\n16#FFFFFFFF\n", degrees_refused, 18},
};

// Every fatal case exits with status 1, with its report alone on standard error and only the rows
// written before it.
TEST(Dialogue, FatalErrorsEndTheRunWithTheirReport) {
  for (const FatalCase& c : fatal_cases) {
    const Transcript run = run_typing(c.typed);
    EXPECT_EQ(run.error_report, c.report) << c.typed;
    EXPECT_EQ(run.rows.size(), c.rows) << c.typed;
    EXPECT_EQ(run.status, 1) << c.typed;
  }
}

}  // namespace
}  // namespace quiquadrado
