// The commands' command line: options and their values, numbers with a decimal comma or point,
// degree ranges, and the shared output options; every refusal a value naming its option.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "commands/arguments.hpp"
#include "support/escaped.hpp"

namespace quiquadrado::commands {
namespace {

using testing::escaped;

// The option table every parse in this file reads: alfa may come any number of times, forma and
// s0-quadrado once each, and ponto is a flag with no value. Any other name, graus and cor among
// them, is unknown here, which the refusal cases rely on.
constexpr KnownOption known[] = {
    {"alfa", Arity::repeated}, {"forma", Arity::single}, {"ponto", Arity::flag}, {"s0-quadrado", Arity::single}};

// positionals is true unless a case says otherwise; with false, a bare word is refused as an
// unexpected argument and the error names no option, as the "10" case below shows.
std::variant<Arguments, UsageError> parse(const std::vector<std::string>& words, bool positionals = true) {
  std::vector<std::string_view> views(words.begin(), words.end());
  return parse_arguments(views, known, positionals);
}

// The options and positional words, as "name=value" and "[word]", in order.
std::string shown(const Arguments& arguments) {
  // Options keep their given order, each as "name=value " with a trailing blank, and a flag shows
  // an empty value. Positionals follow all options, so the two kinds are not interleaved, and help
  // comes last with no blank. For example, {"10", "--help", "--ponto"} gives "ponto= [10] help".
  std::string text;
  for (const OptionValue& option : arguments.options) {
    text.append(option.name).append("=").append(option.value).append(" ");
  }
  for (const std::string_view word : arguments.positionals) text.append("[").append(word).append("] ");
  if (arguments.help) text += "help";
  return text;
}

TEST(CommandArguments, OptionsInAnyOrderBothSpellings) {
  struct Case {
    std::vector<std::string> words;
    const char* parsed;
  };
  // The two spellings, "--alfa 0.05" and "--alfa=0.01", give the same entry. A repeated alfa keeps
  // both values in order. A word after a value-taking option is its value even when it starts with
  // "--".
  const Case cases[] = {
      {{}, ""},
      {{"--alfa", "0,05", "--forma=baarda"}, "alfa=0,05 forma=baarda "},
      {{"--forma", "unilateral", "--alfa=0.01", "--alfa", "0.05"}, "forma=unilateral alfa=0.01 alfa=0.05 "},
      {{"--ponto", "0,05", "10"}, "ponto= [0,05] [10] "},
      {{"--alfa", "--ponto"}, "alfa=--ponto "},     // the next word is the value, whatever it is
      {{"--alfa="}, "alfa= "},                      // an empty value: refused as a number later
      {{"-5", "-", "-0,5"}, "[-5] [-] [-0,5] "},    // a dash and a digit is a number
      {{"--", "--ponto", "-x"}, "[--ponto] [-x] "},  // after "--" every word is positional
      {{"10", "--help", "--ponto"}, "ponto= [10] help"},
      {{"--s0-quadrado", "1,8"}, "s0-quadrado=1,8 "},
  };
  for (const Case& c : cases) {
    const auto result = parse(c.words);
    // On an unexpected refusal, the failure message shows the expected form together with the
    // parser's reason.
    ASSERT_TRUE(std::holds_alternative<Arguments>(result)) << c.parsed << ": " << std::get<UsageError>(result).reason;
    EXPECT_EQ(shown(std::get<Arguments>(result)), c.parsed);
  }
}

TEST(CommandArguments, RefusalsNameTheOption) {
  struct Case {
    std::vector<std::string> words;
    bool positionals;
    UsageError error;
  };
  // graus is refused because this table lacks it, not because the name is wrong. The last rows
  // show the rules for odd names. A control character is shown as "?". A name past 40 characters
  // is cut to its first 40 ("--" and 38 x's), with "..." after. A bad UTF-8 byte in a name gives
  // an error with an empty option, while a bad byte in a value names the option.
  const Case cases[] = {
      {{"--alfa"}, true, {"--alfa", "falta o valor"}},
      {{"--graus", "10"}, true, {"--graus", "opção desconhecida"}},
      {{"--graus=10"}, true, {"--graus", "opção desconhecida"}},
      {{"-h"}, true, {"-h", "opção desconhecida"}},
      {{"--ponto=sim"}, true, {"--ponto", "não leva valor"}},
      {{"--help=1"}, true, {"--help", "não leva valor"}},
      {{"--forma", "bilateral", "--forma=baarda"}, true, {"--forma", "dada mais de uma vez"}},
      {{"--alfa", "0,05", "10"}, false, {"", "argumento inesperado \"10\""}},
      {{"--alfa", "0,\xff"}, true, {"--alfa", "o valor não é texto UTF-8 válido"}},
      {{"--alf\xe1"}, true, {"", "um argumento não é texto UTF-8 válido"}},
      {{"\xe7"}, true, {"", "um argumento não é texto UTF-8 válido"}},
      {{"--alfa\n", "1"}, true, {"--alfa?", "opção desconhecida"}},  // a control character never breaks the line
      {{"--" + std::string(60, 'x')}, true, {"--" + std::string(38, 'x') + "...", "opção desconhecida"}},
      // An unknown option stops the reading before a later --help.
      {{"--cor", "--help"}, true, {"--cor", "opção desconhecida"}},
  };
  for (const Case& c : cases) {
    const auto result = parse(c.words, c.positionals);
    ASSERT_TRUE(std::holds_alternative<UsageError>(result)) << escaped(c.words[0]);
    const UsageError& error = std::get<UsageError>(result);
    // The option and the reason are checked apart, so a failure shows which one differs. The word
    // is escaped so bytes like \xff print readably.
    EXPECT_EQ(error.option, c.error.option) << escaped(c.words[0]);
    EXPECT_EQ(error.reason, c.error.reason) << escaped(c.words[0]);
  }
}

TEST(CommandNumber, DecimalCommaOrPoint) {
  struct Case {
    const char* text;
    double value;
  };
  // These are exact double comparisons. "0,05" must read to the same bits as the literal 0.05, so
  // the comma is read as a point, not through a separate path. A lone mark on either side of the
  // digits is still a number, and 4.9e-324 is the smallest subnormal.
  const Case cases[] = {
      {"0,05", 0.05}, {"0.05", 0.05},   {"5e-2", 0.05}, {"5E-2", 0.05}, {"-1,5", -1.5}, {"1,5e3", 1500.0},
      {",5", 0.5},    {"5,", 5.0},      {"10", 10.0},   {"1e308", 1e308}, {"4.9e-324", 4.9e-324},
      {"336,64", 336.64},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_number(c.text);
    ASSERT_TRUE(std::holds_alternative<double>(parsed)) << c.text << ": " << std::get<std::string>(parsed);
    EXPECT_EQ(std::get<double>(parsed), c.value) << c.text;
  }
}

TEST(CommandNumber, RefusedWithTheReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // The shape is checked before the range. "1e999x" is "not a number" rather than out of range.
  // Only a well-formed exponent past the double's range, whether overflowing or underflowing to
  // zero, gets the precision reason. A leading plus, blanks, hex, nan and infinity are all
  // refused.
  const Case cases[] = {
      {"", "o valor está vazio"},
      {"0,0,5", "\"0,0,5\" não é um número"},
      {"1.000,5", "\"1.000,5\" não é um número"},
      {"nan", "\"nan\" não é um número"},
      {"NaN", "\"NaN\" não é um número"},
      {"inf", "\"inf\" não é um número"},
      {"-Infinity", "\"-Infinity\" não é um número"},
      {"0x10", "\"0x10\" não é um número"},
      {" 1", "\" 1\" não é um número"},
      {"1 ", "\"1 \" não é um número"},
      {"+1", "\"+1\" não é um número"},
      {"5%", "\"5%\" não é um número"},
      {"1e", "\"1e\" não é um número"},
      {"1e400", "\"1e400\" está fora do alcance dos números de precisão dupla"},
      {"-1e400", "\"-1e400\" está fora do alcance dos números de precisão dupla"},
      {"1e-400", "\"1e-400\" está fora do alcance dos números de precisão dupla"},
      {"1e999x", "\"1e999x\" não é um número"},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_number(c.text);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
    EXPECT_EQ(std::get<std::string>(parsed), c.reason);
  }
}

TEST(CommandDegreeList, RangesAndSingleNumbers) {
  struct Case {
    const char* text;
    std::vector<double> degrees;
  };
  const Case cases[] = {
      {"1-5", {1, 2, 3, 4, 5}},
      {"7-7", {7}},
      {"10", {10}},
      {"2,5", {2.5}},       // refused later by the library, in its words
      {"1e-3", {0.001}},    // an exponent's sign is no range
      {"-3", {-3}},
  };
  for (const Case& c : cases) {
    // The third argument is the cap on how many values a range may expand to. "1-11" has 11 values
    // against a cap of 10 and is refused, while "7-7" gives one value. A dash only makes a range
    // between two numbers, so "-3" and "1e-3" are single values.
    const auto list = degree_list("--graus", c.text, 10);
    ASSERT_TRUE(std::holds_alternative<std::vector<double>>(list)) << c.text;
    EXPECT_EQ(std::get<std::vector<double>>(list), c.degrees) << c.text;
  }
  // The checks run in this order: a range backwards, then a range over the cap, then malformed
  // ends. "1-2-3" counts as a malformed number, not a range.
  const std::pair<const char*, UsageError> refused[] = {
      {"5-1", {"--graus", "o intervalo \"5-1\" deve ir do menor ao maior"}},
      {"1-11", {"--graus", "o intervalo \"1-11\" passa de 10 valores"}},
      {"a-b", {"--graus", "\"a-b\" não é um número"}},
      {"1-", {"--graus", "\"1-\" não é um número"}},
      {"1-2-3", {"--graus", "\"1-2-3\" não é um número"}},
  };
  for (const auto& [text, error] : refused) {
    const auto list = degree_list("--graus", text, 10);
    ASSERT_TRUE(std::holds_alternative<UsageError>(list)) << text;
    EXPECT_EQ(std::get<UsageError>(list), error) << text;
  }
}

TEST(CommandOutputStyle, FormatMarkAndPlaces) {
  constexpr KnownOption style_options[] = {{"formato", Arity::single}, {"ponto", Arity::flag}, {"casas", Arity::single}};
  const auto style_of = [&](std::vector<std::string> words) {
    std::vector<std::string_view> views(words.begin(), words.end());
    // std::get assumes these words always parse, so only output_style's own refusals are
    // exercised. Positionals are off.
    return output_style(std::get<Arguments>(parse_arguments(views, style_options, false)));
  };
  // The defaults are text with a decimal comma and ';' as the CSV separator. precision(true) is
  // full and precision(false) is four decimals. The two precisions differ until --casas is given.
  const OutputStyle defaults = std::get<OutputStyle>(style_of({}));
  EXPECT_EQ(defaults.format, Format::text);
  EXPECT_FALSE(defaults.point);
  EXPECT_TRUE(defaults.precision(true).full);
  EXPECT_FALSE(defaults.precision(false).full);
  EXPECT_EQ(defaults.precision(false).decimals, 4);
  EXPECT_EQ(defaults.mark("3.25"), "3,25");
  EXPECT_EQ(defaults.csv_separator(), ';');

  // --ponto switches both the mark and the CSV separator, to '.' and ','. --casas=2 turns
  // precision(true) from full to two decimals.
  const OutputStyle csv = std::get<OutputStyle>(style_of({"--formato", "csv", "--ponto", "--casas=2"}));
  EXPECT_EQ(csv.format, Format::csv);
  EXPECT_EQ(csv.mark("3.25"), "3.25");
  EXPECT_EQ(csv.csv_separator(), ',');
  EXPECT_FALSE(csv.precision(true).full);
  EXPECT_EQ(csv.precision(true).decimals, 2);
  EXPECT_EQ(std::get<OutputStyle>(style_of({"--formato=json"})).format, Format::json);
  // "todas" asks for full precision. Numbers are taken only as whole values from 0 to 17, with 0
  // allowed.
  EXPECT_TRUE(std::get<OutputStyle>(style_of({"--casas", "todas"})).precision(false).full);
  EXPECT_EQ(std::get<OutputStyle>(style_of({"--casas", "17"})).precision(true).decimals, 17);
  EXPECT_EQ(std::get<OutputStyle>(style_of({"--casas", "0"})).precision(true).decimals, 0);

  const std::pair<std::vector<std::string>, UsageError> refused[] = {
      {{"--formato", "xml"}, {"--formato", "\"xml\" não é texto, csv nem json"}},
      {{"--formato", "TEXTO"}, {"--formato", "\"TEXTO\" não é texto, csv nem json"}},
      {{"--casas", "18"}, {"--casas", "\"18\" não é um número inteiro de 0 a 17 nem todas"}},
      {{"--casas", "-1"}, {"--casas", "\"-1\" não é um número inteiro de 0 a 17 nem todas"}},
      {{"--casas", "4,0"}, {"--casas", "\"4,0\" não é um número inteiro de 0 a 17 nem todas"}},
      {{"--casas", ""}, {"--casas", "\"\" não é um número inteiro de 0 a 17 nem todas"}},
  };
  for (const auto& [words, error] : refused) {
    const auto style = style_of(words);
    // words[1] is the refused value, printed to tell the cases apart.
    ASSERT_TRUE(std::holds_alternative<UsageError>(style)) << words[1];
    EXPECT_EQ(std::get<UsageError>(style), error);
  }
}

}  // namespace
}  // namespace quiquadrado::commands
