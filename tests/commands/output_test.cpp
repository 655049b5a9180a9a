// What the formatters share: text for a codeset, UTF-8 checks, the JSON writer, CSV rows, text
// tables.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "commands/output.hpp"
#include "exact/global_test.hpp"
#include "json_reader.hpp"
#include "support/escaped.hpp"

namespace quiquadrado::commands {
namespace {

using testing::escaped;

TEST(ForCodeset, Utf8GoesAsItIs) {
  const std::string text = "σ0² ≤ χ²(p; r) · 10⁻³⁰⁸ ção\n";
  EXPECT_EQ(for_codeset(text, text::Codeset::utf8), text);
}

// In the one-byte codesets: the Latin-1 letters as their byte (² ³ · é ç ã are among them), the
// rest by stand-ins.
TEST(ForCodeset, OneByteCodesetsGetLatinLettersAndStandIns) {
  struct Case {
    const char* utf8;
    const char* one_byte;
  };
  const Case cases[] = {
      {"s0²/σ0²", "s0\xb2/sigma0\xb2"},
      {"χ²(p; r)", "qui\xb2(p; r)"},
      {"2,2·10⁻³⁰⁸", "2,2\xb7" "10^-308"},
      {"x¹²³", "x\xb9\xb2\xb3"},    // a run of Latin-1 superscripts stays
      {"x²⁴", "x^24"},               // a run with others is spelled out whole
      {"a ≤ b ≥ c − d", "a <= b >= c - d"},
      {"λ0 e τ", "lambda0 e tau"},
      {"Decisão: ação", "Decis\xe3o: a\xe7\xe3o"},
      {"∞", "infinito"},
      {"€", "?"},
      {"a\xff" "b", "a?b"},          // a malformed byte
      {"\xe2\x89", "??"},            // a sequence cut short
  };
  for (const text::Codeset codeset : {text::Codeset::latin1, text::Codeset::latin9, text::Codeset::cp1252}) {
    for (const Case& c : cases) {
      EXPECT_EQ(escaped(for_codeset(c.utf8, codeset)), escaped(c.one_byte)) << c.utf8;
    }
  }
}

// Every sentence of the library's refusals (the commands' error lines) reads whole in a one-byte
// codeset: each character it uses is a Latin-1 letter or has a stand-in.
TEST(ForCodeset, EveryRefusalSentenceHasNoUnknownCharacter) {
  for (int i = 0; i <= static_cast<int>(exact::Refusal::second_variance); ++i) {
    const std::string_view sentence = exact::describe(static_cast<exact::Refusal>(i));
    ASSERT_FALSE(sentence.empty()) << i;
    const std::string latin = for_codeset(sentence, text::Codeset::latin1);
    EXPECT_EQ(latin.find('?'), std::string::npos) << escaped(latin);
  }
}

// The stand-ins keep the text in UTF-8, so that a table is aligned by what the device will show.
TEST(ForCodeset, StandInsStayUtf8) {
  EXPECT_EQ(with_stand_ins("s0²/σ0² ≤ 10⁻³ · ção"), "s0²/sigma0² <= 10^-3 · ção");
  EXPECT_EQ(with_stand_ins("a\xff"), "a?");
  EXPECT_TRUE(valid_utf8(with_stand_ins("\xe2\x89 λ")));
}

TEST(CommandTextTable, AlignedByTheStandIns) {
  TextTable table;
  table.left_columns = 1;
  table.stand_ins = true;
  table.rows = {{"σ0²", "1"}, {"abcdefg", "2"}};
  EXPECT_EQ(table.render(), "sigma0²  1\nabcdefg  2\n");
}

TEST(ValidUtf8, RejectsEveryMalformedSequence) {
  struct Case {
    const char* bytes;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"0,05", true},
      {"ção σ €", true},
      {"\xf0\x9f\x98\x80", true},   // U+1F600
      {"\xf4\x8f\xbf\xbf", true},   // U+10FFFF
      {"\xc3", false},              // cut short
      {"\xc0\xaf", false},          // overlong '/'
      {"\xe0\x80\xaf", false},      // overlong
      {"\xed\xa0\x80", false},      // a surrogate
      {"\xf4\x90\x80\x80", false},  // above U+10FFFF
      {"\x80", false},              // a lone continuation byte
      {"\xe7\xe3o", false},         // Latin-1 "ção"
      {"\xff", false},
  };
  for (const Case& c : cases) EXPECT_EQ(valid_utf8(c.bytes), c.valid) << escaped(c.bytes);
}

TEST(DisplayWidth, CountsCharactersNotBytes) {
  EXPECT_EQ(display_width("s0²/σ0²"), 7u);
  EXPECT_EQ(display_width("estatística"), 11u);
  EXPECT_EQ(display_width(""), 0u);
}

TEST(CommandJsonWriter, NestedValuesIndentedAndNonFiniteAsNull) {
  JsonWriter json;
  json.begin_object();
  json.string("comando", "teste");
  json.number("alfa", 0.05);
  json.boolean("legado", false);
  json.begin_object("estatistica");
  json.number("t", 18.0);
  json.number("nan", std::numeric_limits<double>::quiet_NaN());
  json.end_object();
  json.null("critico_inferior");
  const std::vector<double> numbers{1.0, std::numeric_limits<double>::infinity(), 1e-7};
  json.numbers("alfas", numbers);
  json.begin_array("linhas");
  json.begin_object();
  json.number("graus", 1.0);
  json.end_object();
  json.begin_object();
  json.end_object();
  json.end_array();
  json.begin_array("vazia");
  json.end_array();
  json.end_object();
  const std::string text = json.finish();
  EXPECT_EQ(text,
            "{\n"
            "  \"comando\": \"teste\",\n"
            "  \"alfa\": 0.05,\n"
            "  \"legado\": false,\n"
            "  \"estatistica\": {\n"
            "    \"t\": 18,\n"
            "    \"nan\": null\n"
            "  },\n"
            "  \"critico_inferior\": null,\n"
            "  \"alfas\": [1, null, 1e-7],\n"
            "  \"linhas\": [\n"
            "    {\n"
            "      \"graus\": 1\n"
            "    },\n"
            "    {}\n"
            "  ],\n"
            "  \"vazia\": []\n"
            "}\n");
  EXPECT_TRUE(testing::JsonReader::read(text).has_value());
}

TEST(CommandCsvRow, SeparatorAndQuotes) {
  EXPECT_EQ(csv_row({"graus", "0,005", "0,995"}, ';'), "graus;0,005;0,995\n");
  EXPECT_EQ(csv_row({"0,005", "a\"b"}, ','), "\"0,005\",\"a\"\"b\"\n");
  EXPECT_EQ(csv_row({}, ';'), "\n");
}

TEST(CommandTextTable, RightAlignedByCharactersWithoutTrailingBlanks) {
  TextTable table;
  table.left_columns = 1;
  table.rows = {{"", "estatística", "x"}, {"s0²/σ0²", "1,8", ""}, {"T", "18,0000"}};
  table.wide_gap_before = {2};
  table.wide_gap = 3;
  EXPECT_EQ(table.render(),
            "         estatística   x\n"
            "s0²/σ0²          1,8\n"
            "T            18,0000\n");
}

}  // namespace
}  // namespace quiquadrado::commands
