// The commands through the built program, as a script runs them: arguments in, standard output,
// standard error and the exit status out; and valores --legado beside the dialogue's own screen.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "json_reader.hpp"
#include "support/piped_run.hpp"
#include "support/run_process.hpp"

namespace {

using quiquadrado::test_support::Outcome;
using quiquadrado::test_support::rows_of;

// A name for run's unwritable argument, so a call shows which runs get an output that cannot be
// written.
constexpr bool unwritable_output = true;

class CommandRun : public ::testing::Test {
 protected:
  Outcome run(const std::vector<std::string>& arguments, bool unwritable = false, const std::string& typed = "") {
    // Each run starts the built program at QUIQUADRADO_PATH in the C.UTF-8 locale. typed is fed as
    // standard input, and the arguments come last.
    return runner_.run(QUIQUADRADO_PATH, typed, unwritable, "C.UTF-8", arguments);
  }

 private:
  quiquadrado::test_support::PipedRunner runner_;
};

// The text is split on any whitespace, so a row's column alignment does not affect the comparison.
std::vector<std::string> words_of(const std::string& line) {
  std::istringstream stream(line);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// The worked examples, with their exit statuses.
TEST_F(CommandRun, WorkedExamples) {
  const Outcome values = run({"valores", "0,05", "10", "--casas", "4"});
  EXPECT_EQ(values.status, 0);
  EXPECT_EQ(values.err, "");
  const std::vector<std::string> rows = rows_of(values.out);
  ASSERT_EQ(rows.size(), 2u) << values.out;
  // Row 0 is the header. Row 1 holds alpha, r, and the lower and upper quantiles. These are the
  // same 3,2470 and 20,4832 as the 0.025 and 0.975 columns of the tabela row for 10 below.
  EXPECT_EQ(words_of(rows[1]), (std::vector<std::string>{"0,05", "10", "3,2470", "20,4832"}));

  const Outcome accepted = run({"teste", "--graus", "10", "--alfa", "0,05", "--s0-quadrado", "1,8", "--potencia", "2"});
  EXPECT_EQ(accepted.status, 0);
  for (const char* part : {"[0,8788; 5,5436]", "0,1099", "0,4211", "Decis\u00e3o: aceito"}) {
    EXPECT_NE(accepted.out.find(part), std::string::npos) << part << "\n" << accepted.out;
  }

  // The same r and v'Pv pass the two-sided test with status 0 but end with status 1 in the
  // unilateral form. So the exit status carries the decision: 0 for accepted, 1 for rejected,
  // whether above or below.
  const Outcome two_sided = run({"teste", "--graus=288", "--vtpv=336,64", "--formato=json"});
  EXPECT_EQ(two_sided.status, 0);
  const auto json = quiquadrado::testing::JsonReader::read(two_sided.out);
  ASSERT_TRUE(json.has_value()) << two_sided.out;
  EXPECT_EQ(json->at("decisao").text, "aceito");

  const Outcome one_sided = run({"teste", "--graus", "288", "--vtpv", "336.64", "--forma", "unilateral"});
  EXPECT_EQ(one_sided.status, 1);
  EXPECT_NE(one_sided.out.find("1,1409"), std::string::npos) << one_sided.out;

  const Outcome below = run({"teste", "--graus", "10", "--s0-quadrado", "0,1"});
  EXPECT_EQ(below.status, 1);
  EXPECT_NE(below.out.find("rejeitado abaixo"), std::string::npos) << below.out;

  // 2,7391 is F = s1^2/s2^2 = 1,89/0,69 = 2,73913 at four places.
  const Outcome f = run({"f", "--s1-quadrado", "1,89", "--graus1", "20", "--s2-quadrado", "0,69", "--graus2", "20"});
  EXPECT_EQ(f.status, 1);
  EXPECT_NE(f.out.find("2,7391"), std::string::npos) << f.out;
  EXPECT_NE(f.out.find("2,4645"), std::string::npos) << f.out;

  const Outcome table = run({"tabela", "--formato", "csv", "--ponto", "--casas", "4", "--graus", "10"});
  EXPECT_EQ(table.status, 0);
  // With --ponto, the CSV separator is ',' and the header lists each alpha's two tail
  // probabilities in pairs. Three pairs are shown.
  EXPECT_EQ(table.out, "graus,0.005,0.995,0.025,0.975,0.05,0.95\n10,2.1559,25.1882,3.2470,20.4832,3.9403,18.3070\n");
}

TEST_F(CommandRun, AnErrorIsOneLineAndStatusTwo) {
  // A usage error writes nothing to standard output. It writes one line to standard error,
  // "quiquadrado <command>: <option>: <reason>", with status 2, unlike the decision statuses 0 and
  // 1.
  const Outcome outcome = run({"teste", "--graus", "10", "--s0-quadrado", "1,8", "--alfa", "abc"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "quiquadrado teste: --alfa: \"abc\" n\u00e3o \u00e9 um n\u00famero\n");
  const Outcome unknown = run({"valores", "--alfa=0,05", "--graus=10", "--cor"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_EQ(unknown.err, "quiquadrado valores: --cor: op\u00e7\u00e3o desconhecida\n");
}

TEST_F(CommandRun, HelpAnswersWithStatusZero) {
  for (const char* command : {"valores", "teste", "tabela", "f"}) {
    const Outcome help = run({command, "--help"});
    EXPECT_EQ(help.status, 0) << command;
    EXPECT_EQ(help.err, "") << command;
    EXPECT_TRUE(help.out.starts_with(std::string("Uso: quiquadrado ") + command)) << help.out;
  }
}

// A full disk (a file open for reading on Windows): the commands end with status 2 and say so.
TEST_F(CommandRun, UnwritableOutputIsStatusTwo) {
  // These include a run that would end with 1, a rejection, and a --help that would end with 0. A
  // failed write must still give 2 in every case.
  const std::vector<std::vector<std::string>> runs = {
      {"valores", "0,05", "10"},
      {"teste", "--graus", "10", "--s0-quadrado", "1,8"},
      {"teste", "--graus", "288", "--vtpv", "336,64", "--forma", "unilateral"},
      {"tabela"},
      {"f", "--s1-quadrado", "1,89", "--graus1", "20", "--s2-quadrado", "0,69", "--graus2", "20"},
      {"valores", "--help"},
  };
  for (const std::vector<std::string>& arguments : runs) {
    const Outcome outcome = run(arguments, unwritable_output);
    EXPECT_EQ(outcome.status, 2) << arguments[0];
    EXPECT_EQ(outcome.err, "quiquadrado " + arguments[0] + ": erro ao escrever na sa\u00edda padr\u00e3o\n") << arguments[0];
  }
}

// valores --legado --ponto writes the dialogue's own fields for the same alpha and degrees.
TEST_F(CommandRun, LegacyValuesAreTheDialoguesScreen) {
  struct Case {
    const char* alpha;
    const char* degrees;
  };
  const Case cases[] = {{"0.05", "10"}, {"0.01", "1"}, {"0.1", "2"}, {"0.001", "30"}, {"0.37", "250"}, {"0.05", "9999"}};
  for (const Case& c : cases) {
    // With no arguments, the program runs the dialogue, answering with the typed alpha and degrees
    // lines.
    const Outcome dialogue = run({}, false, std::string(c.alpha) + "\n" + c.degrees + "\n");
    ASSERT_EQ(dialogue.status, 0) << dialogue.err;
    const std::vector<std::string> screen = rows_of(dialogue.out);
    // Rows 18 and 19 of the dialogue's screen hold the two values compared below, so at least 20
    // rows are needed.
    ASSERT_GE(screen.size(), 20u);
    // Each row ends with the value's field, 8 characters: "... qui quadrado =   3.247".
    const auto field = [](const std::string& row) {
      const std::string last = row.size() >= 8 ? row.substr(row.size() - 8) : row;
      return last.substr(last.find_first_not_of(' '));
    };

    // --ponto is given so the decimal mark matches the dialogue's screen, which uses a point.
    const Outcome values = run({"valores", "--legado", "--ponto", c.alpha, c.degrees});
    ASSERT_EQ(values.status, 0) << values.err;
    const std::vector<std::string> rows = rows_of(values.out);
    ASSERT_EQ(rows.size(), 2u) << values.out;
    const std::vector<std::string> fields = words_of(rows[1]);
    ASSERT_EQ(fields.size(), 4u) << rows[1];
    // fields[2] and fields[3] are the lower and upper values. They must match the dialogue's
    // fields character for character, leading blanks aside.
    EXPECT_EQ(fields[2], field(screen[18])) << c.alpha << " " << c.degrees << ": " << screen[18];
    EXPECT_EQ(fields[3], field(screen[19])) << c.alpha << " " << c.degrees << ": " << screen[19];
  }
}

}  // namespace
