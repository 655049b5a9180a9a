// The built program, run as a user would run it in a pipe: standard input from a file, standard
// output and standard error captured, exit status checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/version.hpp"
#include "support/piped_run.hpp"
#include "support/run_process.hpp"

namespace {

using quiquadrado::test_support::Outcome;
using quiquadrado::test_support::rows_of;

// Names the unwritable argument of run, so each call reads as what it asks for.
constexpr bool unwritable_output = true;

// Starts the built program once per run through runner_. By default the output is writable, the
// locale is C.UTF-8 and there are no arguments.
class PipedRun : public ::testing::Test {
 protected:
  Outcome run(const std::string& typed, bool unwritable = false, const char* locale = "C.UTF-8",
              const std::vector<std::string>& arguments = {}) {
    // QUIQUADRADO_PATH must be defined when this file is compiled; typed becomes the program's
    // standard input.
    return runner_.run(QUIQUADRADO_PATH, typed, unwritable, locale, arguments);
  }

 private:
  quiquadrado::test_support::PipedRunner runner_;
};

// The same 28 rows as the in-memory transcript, with the locale's codeset applied to the accented
// rows.
TEST_F(PipedRun, NormalRunPrintsTheScreenAsText) {
  const Outcome outcome = run("0.05\n10\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  const std::vector<std::string> rows = rows_of(outcome.out);
  ASSERT_EQ(rows.size(), 28u) << outcome.out;
  EXPECT_EQ(rows[0], "      " + std::string(77, '*'));
  EXPECT_EQ(rows[16], "   Entre com o valor de ALFA  --> 0.05");
  EXPECT_EQ(rows[18], std::string(19, ' ') + "Para  10 graus de liberdade e alfa/2 = 0.025 qui quadrado =   3.247");
  EXPECT_EQ(rows[19], std::string(45, ' ') + "1 - alfa/2 = 0.975 qui quadrado =  20.483");
  EXPECT_EQ(rows[21], "      O QUI QUADRADO no Ajustamento de Observa\u00e7\u00f5es");  // UTF-8 on the way out
  EXPECT_EQ(rows[27], "Stop - Program terminated.");
  EXPECT_EQ(outcome.out.back(), '\n');
  EXPECT_EQ(outcome.out.find('\x1b'), std::string::npos) << "no escape sequences through a pipe";
}

// The check looks for the UTF-8 bytes of the accented word anywhere in the output.
TEST_F(PipedRun, AsciiLocaleStillGetsTheAccentsInUtf8) {
  const Outcome outcome = run("0.05\n10\n", false, "C");
  ASSERT_EQ(outcome.status, 0);
  // The C locale's codeset is ASCII: every codeset but the one-byte Latin ones gets UTF-8.
  EXPECT_NE(outcome.out.find("Observa\u00e7\u00f5es"), std::string::npos);
}

TEST_F(PipedRun, ErrorsGoToStandardErrorWithExitStatusOne) {
  struct Case {
    const char* typed;
    const char* report;
  };
  // A read fault, a computing fault, a refused degree count and empty input: each ends the run
  // before the stop line.
  const Case cases[] = {
      {"0.05\n3.5\n", "run-time error F6101: READ() - invalid character in integer value\n"},
      {"1e-10\n3\n", "run-time error M6101: invalid floating point operation\n"},
      {"0,05\n0\n", "run-time error V6602: GRAU DE LIBERDADE deve ser 1 ou mais\n"},
      {"", "run-time error F6500: READ() - no more input lines\n"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = run(c.typed);
    EXPECT_EQ(outcome.status, 1) << c.typed;
    EXPECT_EQ(outcome.err, c.report) << c.typed;
    // Checked first so that back() is defined.
    ASSERT_FALSE(outcome.out.empty());
    EXPECT_EQ(outcome.out.back(), '\n') << "the open prompt row is ended: " << c.typed;
    EXPECT_EQ(outcome.out.find("Stop - Program terminated."), std::string::npos) << c.typed;
  }
}

TEST_F(PipedRun, CarriageReturnsBeforeNewlinesAreDropped) {
  const Outcome outcome = run("0.05\r\n10\r\n");
  EXPECT_EQ(outcome.status, 0);
  // Compares against a second run of the same values with plain newlines, so the whole output must
  // match.
  EXPECT_EQ(outcome.out, run("0.05\n10\n").out);
  EXPECT_EQ(outcome.out.find('\r'), std::string::npos) << "lines end in a newline alone";
}

TEST_F(PipedRun, LastLineWithoutNewlineCounts) {
  const Outcome outcome = run("0.05\n10");
  EXPECT_EQ(outcome.status, 0);
  // The second line has no newline yet is read: 20.483 is the upper row's value for 0.05 and 10.
  EXPECT_NE(outcome.out.find("  20.483"), std::string::npos);
}

// --help and --version answer and end without reading; any other argument changes nothing.
TEST_F(PipedRun, HelpAndVersionAnswerWithoutReading) {
  const Outcome help = run("0.05\n10\n", false, "C.UTF-8", {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with("Uso: quiquadrado [--help | --version]\n")) << help.out;
  EXPECT_NE(help.out.find("distribui\u00e7\u00e3o qui-quadrado"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("man quiquadrado"), std::string::npos) << help.out;
  EXPECT_EQ(help.out.find("Entre com"), std::string::npos) << "no dialogue";

  // Empty input, since --version must not need any.
  const Outcome version = run("", false, "C.UTF-8", {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "quiquadrado " + std::string(quiquadrado::dialogue::program_version) + "\n");
  EXPECT_EQ(version.err, "");

  // Unknown arguments are ignored, so the output must equal that of a run with none.
  const Outcome other = run("0.05\n10\n", false, "C.UTF-8", {"--verbose", "x"});
  EXPECT_EQ(other.status, 0);
  EXPECT_EQ(other.out, run("0.05\n10\n").out);
}

// A run, the help and the version into an output that takes nothing: status 1 and one message.
TEST_F(PipedRun, FullDiskIsAFailureNotASuccess) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"--help"}, std::vector<std::string>{"--version"}}) {
    // Each of the three modes is run into an output that accepts nothing, and name labels its
    // failures.
    const std::string name = arguments.empty() ? "a run" : arguments[0];
    const Outcome outcome = run("0.05\n10\n", unwritable_output, "C.UTF-8", arguments);
    EXPECT_EQ(outcome.status, 1) << name;
    EXPECT_EQ(outcome.err, "quiquadrado: error writing standard output\n") << name;
  }
}

}  // namespace
