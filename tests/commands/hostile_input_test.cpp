// The commands given what no one means to type: numbers beyond the doubles or past the last whole
// double, NaN and infinity, minus zero, empty values, options given twice, unknown options, bytes
// that are not UTF-8, and words a megabyte long. Each is refused with status 2 and one short line
// on standard error that names the option (or, where the command line names none, says why), or
// gives the result the help text promises; never a success with a wrong value.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/commands.hpp"
#include "exact/global_test.hpp"
#include "run_words.hpp"
#include "support/escaped.hpp"

namespace quiquadrado::commands {
namespace {

using testing::escaped;

CommandOutcome run(std::vector<std::string> words) { return run_words(std::move(words)); }

std::string refusal(exact::Refusal r) { return std::string(exact::describe(r)); }

std::string megabyte(std::size_t fill_count, char fill) { return std::string(fill_count, fill); }
constexpr std::size_t one_megabyte = 1u << 20;

std::vector<std::string> teste(std::vector<std::string> words) {
  words.insert(words.begin(), "teste");
  return words;
}
std::vector<std::string> f_with(std::vector<std::string> words) {
  std::vector<std::string> all = {"f", "--s1-quadrado", "1", "--graus1", "5", "--s2-quadrado", "1", "--graus2", "5"};
  all.insert(all.end(), words.begin(), words.end());
  return all;
}
std::vector<std::string> f_without(std::string_view dropped, std::vector<std::string> words) {
  std::vector<std::string> all = {"f"};
  const std::vector<std::string> base = {"--s1-quadrado", "1", "--graus1", "5", "--s2-quadrado", "1", "--graus2", "5"};
  for (std::size_t i = 0; i < base.size(); i += 2) {
    if (base[i] == dropped) continue;
    all.push_back(base[i]);
    all.push_back(base[i + 1]);
  }
  all.insert(all.end(), words.begin(), words.end());
  return all;
}

struct Refused {
  std::vector<std::string> words;
  std::string named;   // what the line names after "quiquadrado COMMAND: ": the option and ": ", or the start of the reason
  std::string reason;  // a part of the reason
};

const std::string out_of_range = "está fora do alcance dos números de precisão dupla";
const std::string not_a_number = "não é um número";
const std::string empty_value = "o valor está vazio";
const std::string twice = "dada mais de uma vez";
const std::string unknown = "opção desconhecida";
const std::string not_utf8 = "não é texto UTF-8 válido";

TEST(HostileInput, RefusedWithOneLineNamingTheOption) {
  const std::vector<Refused> cases = {
      // Beyond the doubles either way, and past 2^53 where the whole doubles are two apart.
      {{"valores", "1e400", "10"}, "ALFA: ", out_of_range},
      {{"valores", "1e-400", "10"}, "ALFA: ", out_of_range},
      {{"valores", "0,05", "1e400"}, "GRAUS: ", out_of_range},
      {{"valores", "0,05", "9999999999999999999"}, "GRAUS: ", refusal(exact::Refusal::too_large)},
      {{"valores", "--alfa", "0,05", "--graus", "9999999999999999999"}, "--graus: ", refusal(exact::Refusal::too_large)},
      {teste({"--graus", "9999999999999999999", "--s0-quadrado", "1"}), "--graus: ", refusal(exact::Refusal::too_large)},
      {teste({"--graus", "10", "--s0-quadrado", "1e400"}), "--s0-quadrado: ", out_of_range},
      {teste({"--graus", "10", "--vtpv", "1e-400"}), "--vtpv: ", out_of_range},
      {teste({"--observacoes", "9999999999999999999", "--incognitas", "1", "--s0-quadrado", "1"}), "--observacoes: ", ""},
      {{"tabela", "--graus", "9999999999999999999"}, "--graus: ", refusal(exact::Refusal::too_large)},
      {{"tabela", "--graus", "9999999999999999998-9999999999999999999"}, "--graus: ", ""},
      {{"tabela", "--graus", "9007199254740993-9007199254740994"}, "--graus: ", ""},
      {{"valores", "--alfa", "0,05", "--graus", "9007199254740992-9007199254740994"}, "--graus: ", ""},
      {{"tabela", "--graus", "1-" + std::string(400, '9')}, "--graus: ", ""},
      {{"tabela", "--graus", std::string(400, '9') + "-" + std::string(401, '9')}, "--graus: ", ""},
      {{"valores", "--alfa", "0,05", "--graus", "0-" + std::string(400, '9')}, "--graus: ", ""},
      {f_without("--graus1", {"--graus1", "1e400"}), "--graus1: ", out_of_range},
      {f_without("--s2-quadrado", {"--s2-quadrado", "1e-400"}), "--s2-quadrado: ", out_of_range},
      // NaN and the infinities, in any spelling.
      {{"valores", "NaN", "10"}, "ALFA: ", not_a_number},
      {{"valores", "0,05", "-inf"}, "-inf: ", unknown},  // "-" and a letter start an option
      {{"valores", "0,05", "--", "-inf"}, "GRAUS: ", not_a_number},
      {{"valores", "0,05", "Infinity"}, "GRAUS: ", not_a_number},
      {teste({"--graus", "10", "--s0-quadrado", "nan"}), "--s0-quadrado: ", not_a_number},
      {teste({"--graus", "10", "--s0-quadrado", "1", "--potencia", "inf"}), "--potencia: ", not_a_number},
      {{"tabela", "--alfa", "nan"}, "--alfa: ", not_a_number},
      {{"tabela", "--graus", "inf"}, "--graus: ", not_a_number},
      {f_without("--s1-quadrado", {"--s1", "INF"}), "--s1: ", not_a_number},
      // Minus zero is zero: below every lower bound the commands take.
      {{"valores", "-0", "10"}, "ALFA: ", refusal(exact::Refusal::alpha)},
      {{"valores", "0,05", "-0"}, "GRAUS: ", refusal(exact::Refusal::degrees)},
      {{"tabela", "--graus", "-0"}, "--graus: ", refusal(exact::Refusal::degrees)},
      {{"tabela", "--alfa", "-0,0"}, "--alfa: ", refusal(exact::Refusal::alpha)},
      {teste({"--graus", "-0", "--s0-quadrado", "1"}), "--graus: ", refusal(exact::Refusal::degrees)},
      {teste({"--graus", "10", "--s0-quadrado", "-0"}), "--s0-quadrado: ", refusal(exact::Refusal::s0_posteriori)},
      {teste({"--graus", "10", "--s0-quadrado", "1", "--sigma0", "-0"}), "--sigma0: ", ""},
      {teste({"--graus", "10", "--s0-quadrado", "1", "--potencia", "-0"}), "--potencia: ", ""},
      {f_without("--s1-quadrado", {"--s1-quadrado", "-0"}), "--s1-quadrado: ", ""},
      {f_with({"--alfa", "-0"}), "--alfa: ", ""},
      {{"valores", "0,05", "10", "--casas", "-0"}, "--casas: ", ""},
      // Empty values.
      {{"valores", "--alfa=", "--graus", "10"}, "--alfa: ", empty_value},
      {{"valores", "--alfa", "0,05", "--graus="}, "--graus: ", empty_value},
      {{"valores", "", "10"}, "ALFA: ", empty_value},
      {teste({"--graus=", "--s0-quadrado", "1"}), "--graus: ", empty_value},
      {teste({"--graus", "10", "--s0-quadrado", "1", "--forma="}), "--forma: ", ""},
      {teste({"--graus", "10", "--s0-quadrado", "1", "--alfa", ""}), "--alfa: ", empty_value},
      {{"tabela", "--escala="}, "--escala: ", ""},
      {{"tabela", "--graus="}, "--graus: ", empty_value},
      {{"valores", "0,05", "10", "--formato="}, "--formato: ", ""},
      {{"valores", "0,05", "10", "--casas="}, "--casas: ", ""},
      {f_without("--s2-quadrado", {"--s2="}), "--s2: ", empty_value},
      // Only --alfa and --graus of valores and tabela may be repeated (the help texts say
      // "repetível" of them alone); any other option twice, even with the same value, is refused.
      {teste({"--graus", "10", "--s0-quadrado", "1", "--forma", "bilateral", "--forma", "bilateral"}), "--forma: ", twice},
      {teste({"--graus", "10", "--s0-quadrado", "1", "--alfa", "0,05", "--alfa=0,05"}), "--alfa: ", twice},
      {{"valores", "0,05", "10", "--formato", "json", "--formato", "json"}, "--formato: ", twice},
      {{"tabela", "--formato", "csv", "--formato=json"}, "--formato: ", twice},
      {{"valores", "0,05", "10", "--ponto", "--ponto"}, "--ponto: ", twice},
      {{"valores", "--legado", "--legado", "0,05", "10"}, "--legado: ", twice},
      {teste({"--graus", "10", "--s0-quadrado", "1", "--testes-locais", "--testes-locais"}), "--testes-locais: ", twice},
      {f_with({"--casas", "4", "--casas", "4"}), "--casas: ", twice},
      {f_with({"--graus1", "5"}), "--graus1: ", twice},
      // Unknown options, and options of another command.
      {{"valores", "--Alfa", "0,05", "--graus", "10"}, "--Alfa: ", unknown},
      {{"valores", "-a", "0,05", "10"}, "-a: ", unknown},
      {{"valores", "---alfa", "0,05", "--graus", "10"}, "---alfa: ", unknown},
      {{"valores", "--s0", "1", "0,05", "10"}, "--s0: ", unknown},
      {teste({"--graus", "10", "--s0-quadrado", "1", "--alfa0x", "1"}), "--alfa0x: ", unknown},
      {{"tabela", "--graus1", "5"}, "--graus1: ", unknown},
      {f_with({"--graus", "5"}), "--graus: ", unknown},
      {{"tabela", "--ponto=sim"}, "--ponto: ", "não leva valor"},
      {{"tabela", "--help=1"}, "--help: ", "não leva valor"},
      // Bytes that are not UTF-8: a stray byte, an overlong form, a surrogate, beyond U+10FFFF.
      {{"valores", "--alfa=\xff", "--graus", "10"}, "--alfa: ", not_utf8},
      {teste({"--graus", "\xc0\xaf", "--s0-quadrado", "1"}), "--graus: ", not_utf8},
      {{"tabela", "--escala", "\xed\xa0\x80"}, "--escala: ", not_utf8},
      {f_with({"--formato", "js\xf4\x90\x80\x80on"}), "--formato: ", not_utf8},
      {{"valores", "--\xff", "0,05", "10"}, "um argumento ", not_utf8},
      {{"valores", "0,05", "1\xfe"}, "um argumento ", not_utf8},
      {{"f", "\xe9"}, "um argumento ", not_utf8},
      // Words a megabyte long: the line quotes them cut short.
      {{"valores", "--alfa=" + megabyte(one_megabyte, 'x'), "--graus", "10"}, "--alfa: ", not_a_number},
      {{"valores", "0," + megabyte(one_megabyte, '0') + "5", "10"}, "ALFA: ", out_of_range},
      {{"valores", "0,05", megabyte(one_megabyte, '9')}, "GRAUS: ", out_of_range},
      {{"valores", "--" + megabyte(one_megabyte, 'a'), "0,05", "10"}, "--aaaa", unknown},
      {teste({"--graus", "10", "--s0-quadrado", "1", "--forma", megabyte(one_megabyte, 'b')}), "--forma: ", ""},
      {{"tabela", "--graus", "1-" + megabyte(one_megabyte, '9')}, "--graus: ", ""},
      {{"tabela", "--escala", megabyte(one_megabyte, '\x01')}, "--escala: ", ""},
      {{"valores", "0,05", "10", megabyte(one_megabyte, 'z')}, "GRAUS: ", ""},
  };
  for (const Refused& c : cases) {
    std::string shown_words;
    for (const std::string& word : c.words) {
      shown_words += ' ';
      shown_words += escaped(word.substr(0, 60));
    }
    SCOPED_TRACE(shown_words);
    const CommandOutcome outcome = run(c.words);
    EXPECT_EQ(outcome.status, status_error);
    EXPECT_EQ(outcome.out, "");
    std::string prefix = "quiquadrado ";
    prefix += c.words[0];
    prefix += ": ";
    prefix += c.named;
    EXPECT_TRUE(outcome.err.starts_with(prefix)) << escaped(outcome.err);
    EXPECT_NE(outcome.err.find(c.reason), std::string::npos) << escaped(outcome.err);
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << escaped(outcome.err);
    EXPECT_TRUE(outcome.err.ends_with("\n")) << escaped(outcome.err);
    EXPECT_LE(outcome.err.size(), 200u) << escaped(outcome.err.substr(0, 300));
    EXPECT_TRUE(std::none_of(outcome.err.begin(), outcome.err.end() - 1,
                             [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }))
        << escaped(outcome.err.substr(0, 300));
  }
}

// What the help texts promise for odd but well-formed words: the same result as the plain word.
struct SameAs {
  std::vector<std::string> odd;
  std::vector<std::string> plain;
};

TEST(HostileInput, OddButValidWordsGiveThePlainWordsResult) {
  const std::vector<SameAs> cases = {
      // Trailing zeros, however many, and leading zeros change nothing.
      {{"valores", "0,05" + megabyte(one_megabyte, '0'), "10"}, {"valores", "0,05", "10"}},
      {{"valores", "0,05", megabyte(one_megabyte, '0') + "10"}, {"valores", "0,05", "10"}},
      {{"tabela", "--graus", "0001-0003", "--alfa", "5e-2"}, {"tabela", "--graus", "1-3", "--alfa", "0,05"}},
      // A range of one value, and a range at the very top of what the library takes.
      {{"tabela", "--graus", "7-7"}, {"tabela", "--graus", "7"}},
      {{"tabela", "--graus", "9999999-10000000", "--formato", "json"},
       {"tabela", "--graus", "9999999", "--graus", "10000000", "--formato", "json"}},
      // --help wins over everything else on the line that parses.
      {{"teste", "--help", "--graus", "1e400"}, {"teste", "--help"}},
      {{"tabela", "--help", "--help"}, {"tabela", "--help"}},
      // After "--" a word is positional, even one that looks like an option.
      {{"valores", "--", "0,05", "10"}, {"valores", "0,05", "10"}},
      // The two spellings of an option's value.
      {{"teste", "--graus=10", "--s0-quadrado=1,8", "--forma=unilateral"},
       {"teste", "--graus", "10", "--s0-quadrado", "1,8", "--forma", "unilateral"}},
  };
  for (const SameAs& c : cases) {
    SCOPED_TRACE(c.plain.size() > 1 ? c.plain[0] + " " + c.plain[1] : c.plain[0]);
    const CommandOutcome odd = run(c.odd);
    const CommandOutcome plain = run(c.plain);
    EXPECT_NE(plain.status, status_error) << plain.err;
    EXPECT_EQ(odd.status, plain.status) << escaped(odd.err.substr(0, 300));
    EXPECT_EQ(odd.out, plain.out);
    EXPECT_EQ(odd.err, plain.err);
  }
}

}  // namespace
}  // namespace quiquadrado::commands
