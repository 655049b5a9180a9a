// How the program answers and ends, in memory: the whole usage text, the version line, a standard
// output that takes nothing, and a screen that takes nothing.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <cstddef>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.hpp"
#include "dialogue/command_line.hpp"
#include "dialogue/dialogue.hpp"
#include "dialogue/version.hpp"
#include "errors/output_error.hpp"

namespace quiquadrado::dialogue {
namespace {

// The usage text as a UTF-8 terminal shows it, byte for byte.
constexpr std::string_view usage_utf8 =
    "Uso: quiquadrado [--help | --version]\n"
    "  ou: quiquadrado COMANDO [OP\u00c7\u00c3O]...\n"
    "\n"
    "D\u00e1 os dois valores cr\u00edticos da distribui\u00e7\u00e3o qui-quadrado com que se testa, no\n"
    "ajustamento de observa\u00e7\u00f5es, se o sigma zero a posteriori \u00e9 estatisticamente\n"
    "igual ao sigma zero a priori. Digite o n\u00edvel de signific\u00e2ncia alfa na forma\n"
    "decimal (0.05 para 5%) e o n\u00famero de graus de liberdade; o programa escreve os\n"
    "valores cujas probabilidades na cauda inferior s\u00e3o alfa/2 e 1 - alfa/2,\n"
    "explica o teste e termina.\n"
    "\n"
    "Num terminal, o programa desenha a sua pr\u00f3pria janela. Com a entrada ou a sa\u00edda\n"
    "redirecionada, l\u00ea os valores da entrada padr\u00e3o e escreve a tela como texto:\n"
    "\n"
    "    printf '0.05\\n10\\n' | quiquadrado\n"
    "\n"
    "Para scripts e relat\u00f3rios, os comandos escrevem texto, CSV ou JSON e\n"
    "terminam: valores (os dois valores cr\u00edticos), teste (o teste global do\n"
    "ajustamento), tabela (uma tabela de valores cr\u00edticos) e f (o teste F de dois\n"
    "ajustamentos); quiquadrado COMANDO --help mostra as op\u00e7\u00f5es de cada um.\n"
    "\n"
    "Op\u00e7\u00f5es:\n"
    "    --help     mostra este texto e termina\n"
    "    --version  mostra a vers\u00e3o e termina\n"
    "\n"
    "Manual: man quiquadrado\n";

struct Answer {
  std::optional<int> status;
  std::string out;
  std::string err;
};

Answer answer(std::vector<const char*> arguments, text::Codeset codeset = text::Codeset::utf8) {
  arguments.insert(arguments.begin(), "quiquadrado");
  std::ostringstream out;
  std::ostringstream err;
  Answer result;
  result.status = answer_command_line(arguments, codeset, out, err);
  result.out = out.str();
  result.err = err.str();
  return result;
}

// Characters, not bytes, of UTF-8 text.
std::size_t characters(std::string_view utf8) {
  std::size_t count = 0;
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xc0) != 0x80 ? 1 : 0;
  return count;
}

TEST(CommandLine, HelpIsTheWholeUsageText) {
  const Answer help = answer({"--help"});
  EXPECT_EQ(help.status, std::optional<int>(0));
  EXPECT_EQ(help.out, usage_utf8);
  EXPECT_EQ(help.err, "");

  // Within an 80-column terminal, line by line.
  std::istringstream lines(help.out);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(characters(line), 80u) << line;

  // In a one-byte codeset, each accented letter is its one byte.
  const Answer latin = answer({"--help"}, text::Codeset::latin1);
  EXPECT_NE(latin.out.find("distribui\xe7\xe3o"), std::string::npos) << latin.out;
  EXPECT_EQ(characters(help.out), latin.out.size());
}

TEST(CommandLine, VersionFirstOptionDecidesOthersAreIgnored) {
  const std::string version_line = "quiquadrado " + std::string(program_version) + "\n";
  struct Case {
    std::vector<const char*> arguments;
    std::optional<int> status;
    std::string_view out;
  };
  const Case cases[] = {
      {{"--version"}, 0, version_line},
      {{"--verbose", "--version", "--help"}, 0, version_line},
      {{"x", "--help", "--version"}, 0, usage_utf8},
      {{}, std::nullopt, ""},
      {{"--verbose", "-h", "help"}, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const Answer got = answer(c.arguments);
    EXPECT_EQ(got.status, c.status) << c.arguments.size();
    EXPECT_EQ(got.out, c.out);
    EXPECT_EQ(got.err, "");
  }
}

// A standard output that keeps what it is given in its buffer and fails when it is flushed, as a
// full disk does with text shorter than the buffer.
class FailingAtFlush : public std::streambuf {
 public:
  FailingAtFlush() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

 protected:
  int sync() override { return -1; }
  int_type overflow(int_type) override { return traits_type::eof(); }

 private:
  std::array<char, 8192> buffer_{};
};

TEST(CommandLine, UnwritableOutputIsReportedAsARunReportsIt) {
  for (const char* option : {"--help", "--version"}) {
    FailingAtFlush full;
    std::ostream out(&full);
    std::ostringstream err;
    const std::vector<const char*> arguments = {"quiquadrado", option};
    EXPECT_EQ(answer_command_line(arguments, text::Codeset::utf8, out, err), std::optional<int>(1)) << option;
    EXPECT_EQ(err.str(), "quiquadrado: error writing standard output\n") << option;
  }
}

// A back end whose screen takes nothing, as a terminal that has gone; when it is given up (and
// with it the terminal), it notes what standard error held by then.
class UnwritableScreen final : public console::Backend {
 public:
  UnwritableScreen(const std::ostringstream& err, std::optional<std::string>& err_when_gone)
      : err_(err), err_when_gone_(err_when_gone) {}
  ~UnwritableScreen() override { err_when_gone_ = err_.str(); }
  UnwritableScreen(const UnwritableScreen&) = delete;
  UnwritableScreen& operator=(const UnwritableScreen&) = delete;

  void write_text(std::string_view) override { throw OutputError("the terminal takes no more"); }
  void line_break() override { throw OutputError("the terminal takes no more"); }
  std::optional<std::string> read_line() override { return std::nullopt; }
  void maximize_window(console::Window) override {}
  void set_background_rgb(console::Rgb) override {}
  void clear_console() override {}
  void report_error(std::string_view, std::string_view) override {}
  void end_of_run(std::string_view, int) override {}

 private:
  const std::ostringstream& err_;
  std::optional<std::string>& err_when_gone_;
};

// The message of an output error comes after the terminal is given back: written while the
// console still held it, the terminal's restore would take it away with the console's screen.
TEST(RunToEnd, AnOutputErrorIsReportedOnceTheTerminalIsGivenBack) {
  std::ostringstream err;
  std::optional<std::string> err_when_gone;
  const int status = run_to_end(std::make_unique<UnwritableScreen>(err, err_when_gone), err);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err_when_gone, std::optional<std::string>("")) << "nothing on standard error while the console held the terminal";
  EXPECT_EQ(err.str(), "quiquadrado: the terminal takes no more\n");
}

}  // namespace
}  // namespace quiquadrado::dialogue
