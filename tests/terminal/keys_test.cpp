// Typed bytes to keys: characters decoded to Windows-1252, the control keys, and escape
// sequences read whole.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/escaped.hpp"
#include "terminal/keys.hpp"

namespace quiquadrado::terminal {
namespace {

// The keys that bytes give, as a terminal would deliver them; a lone ESC at the end is ended by
// the wait running out.
std::vector<Key> keys_of(std::string_view bytes, text::Codeset codeset = text::Codeset::utf8) {
  KeyDecoder decoder(codeset);
  for (const char c : bytes) decoder.feed(static_cast<unsigned char>(c));
  if (decoder.in_escape()) decoder.escape_timeout();
  std::vector<Key> keys;
  while (std::optional<Key> key = decoder.next()) keys.push_back(*key);
  return keys;
}

// Keys written compactly: a character stands for itself; '{' starts a named key up to '}'.
std::vector<Key> keys(std::string_view text) {
  std::vector<Key> result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') {
      result.push_back(Key{KeyKind::character, text[i], 0, 0});
      continue;
    }
    const std::size_t end = text.find('}', i);
    const std::string_view name = text.substr(i + 1, end - i - 1);
    i = end;
    const KeyKind kind = name == "enter"   ? KeyKind::enter
                         : name == "bs"    ? KeyKind::backspace
                         : name == "tab"   ? KeyKind::tab
                         : name == "btab"  ? KeyKind::back_tab
                         : name == "left"  ? KeyKind::left
                         : name == "right" ? KeyKind::right
                         : name == "esc"   ? KeyKind::escape
                         : name == "intr"  ? KeyKind::interrupt
                         : name == "eof"   ? KeyKind::end_of_input
                         : name == "home"  ? KeyKind::home
                         : name == "end"   ? KeyKind::end
                         : name == "del"   ? KeyKind::delete_key
                         : name == "ku"    ? KeyKind::kill_to_start
                         : name == "kk"    ? KeyKind::kill_to_end
                         : name == "kw"    ? KeyKind::kill_word
                         : name == "redraw" ? KeyKind::repaint
                                           : KeyKind::ignored;
    result.push_back(Key{kind, 0, 0, 0});
  }
  return result;
}

TEST(KeyDecoder, BytesToKeys) {
  struct Case {
    std::string_view typed;
    std::string_view keys;
  };
  const Case cases[] = {
      {"0.05\r", "0.05{enter}"},
      {"1\n", "1{enter}"},
      {"1\r\n2\n\n", "1{enter}2{enter}{enter}"},  // CR LF is one Enter; LF LF two
      {"\x7f\x08\t", "{bs}{bs}{tab}"},
      {"\x03\x04", "{intr}{eof}"},
      {"12\r\x1b[C\x03" "3", "{intr}12{enter}{right}3"},  // Ctrl-C goes ahead of the keys not taken
      {"5\x1a", "5\x1a"},                        // Ctrl-Z is a character
      {"\x01\x02\x05\x06" "3", "{home}{left}{end}{right}3"},  // Ctrl-A, B, E, F move
      {"\x15\x0b\x17\x0c", "{ku}{kk}{kw}{redraw}"},            // Ctrl-U, K, W kill; Ctrl-L repaints
      {"\x1c\x1f\x07" "3", "{ign}{ign}{ign}3"},   // other control characters are not
      // Arrows, with and without modifiers, in normal and application mode.
      {"\x1b[D\x1b[C\x1bOD\x1bOC\x1b[1;5D", "{left}{right}{left}{right}{left}"},
      {"\x1b[A\x1bOB\x1b[Z", "{ign}{ign}{btab}"},
      // Function keys, Delete, paste markers, the Linux console's F1: whole, and ignored.
      {"\x1b[15~\x1bOP\x1b[[A" "7", "{ign}{ign}{ign}7"},
      // Home, End and Delete in their usual spellings.
      {"\x1b[H\x1bOH\x1b[1~\x1b[7~\x1b[1;5H", "{home}{home}{home}{home}{home}"},
      {"\x1b[F\x1bOF\x1b[4~\x1b[8~", "{end}{end}{end}{end}"},
      {"\x1b[3~\x1b[3;2~\x1b[2~\x1b[33~", "{del}{del}{ign}{ign}"},
      {"\x1b[200~12\x1b[201~", "{ign}12{ign}"},
      // Private parameters ('?', '<', '=', '>') belong to the sequence: nothing of it is typed.
      {"\x1b[?1;2c" "8", "{ign}8"},
      {"\x1b[>0;95;0c\x1b[<0;3;4m", "{ign}{ign}"},
      // '[' after ESC [ is the Linux console's: one more byte; after parameters it is a final byte.
      {"\x1b[1[x", "{ign}x"},
      {"\x1b[[Ax", "{ign}x"},
      {"\x1b[[5x", "{ign}x"},  // whatever that byte is: the key after it is typed
      // Alt with a key is one ignored key, also with a character beyond ASCII.
      {"\x1b" "a1", "{ign}1"},
      {"\x1b\xc3\xa7" "2", "2"},
      {"\x1b\x80" "3", "3"},                   // Alt with a stray byte: nothing typed
      {"\x1b\xc3\x01" "4", "{home}4"},         // Alt's character cut short: the next one stays
      {"\x1b\xe2\x82\r" "5", "{enter}5"},
      // A lone Escape, once the wait for the rest runs out; two ESCs start one sequence.
      {"\x1b", "{esc}"},
      {"\x1b\x1b[C", "{right}"},
      // A control character inside a sequence abandons it and acts: the Enter is not lost.
      {"\x1b[1\r", "{enter}"},
      {"\x1b\r", "{enter}"},
      // DEL inside a sequence is dropped; a byte that cannot belong ends it.
      {"\x1b[1\x7f" "C", "{right}"},
      // UTF-8 to Windows-1252, one key per character.
      {"\xc3\xa7\xc3\xa3o", "\xe7\xe3o"},
      {"\xe2\x82\xac", "\x80"},                  // the euro sign
      {"\xe2\x86\x92", "?"},                     // an arrow Windows-1252 lacks
      {"\xc3\r", "?{enter}"},                    // a character cut short by Enter
      {"\xc2\x80", "?"},                         // U+0080 is no Windows-1252 character
  };
  for (const Case& c : cases) EXPECT_EQ(keys_of(c.typed), keys(c.keys)) << quiquadrado::testing::escaped(c.typed);
}

// SGR mouse reports: a press of the first button is a key with its cell, counted from 0; a
// release, another button, a drag or the wheel is ignored, and nothing of a report is typed.
TEST(KeyDecoder, MousePressesWithTheirCells) {
  const auto press = [](std::uint16_t column, std::uint16_t row) { return Key{KeyKind::mouse_press, 0, column, row}; };
  EXPECT_EQ(keys_of("\x1b[<0;3;4M"), std::vector<Key>{press(2, 3)});
  EXPECT_EQ(keys_of("\x1b[<0;1;1M" "5"), (std::vector<Key>{press(0, 0), Key{KeyKind::character, '5', 0, 0}}));
  EXPECT_EQ(keys_of("\x1b[<0;120;45M\x1b[<0;120;45m"), (std::vector<Key>{press(119, 44), Key{KeyKind::ignored, 0, 0, 0}}));
  for (const std::string_view ignored : {"\x1b[<2;3;4M", "\x1b[<1;3;4M", "\x1b[<32;3;4M", "\x1b[<64;3;4M",
                                         "\x1b[<0;0;4M", "\x1b[<0;3M", "\x1b[0;3;4M"}) {
    EXPECT_EQ(keys_of(ignored), keys("{ign}")) << quiquadrado::testing::escaped(ignored);
  }
  // Huge coordinates saturate instead of wrapping around.
  EXPECT_EQ(keys_of("\x1b[<0;99999999999;2M"), std::vector<Key>{press(65535, 1)});
}

TEST(KeyDecoder, OneByteCodesets) {
  EXPECT_EQ(keys_of("\xe7\xe9", text::Codeset::latin1), keys("\xe7\xe9"));
  EXPECT_EQ(keys_of("\xa4", text::Codeset::latin9), keys("\x80"));  // the euro sign of Latin-9
}

TEST(KeyDecoder, EscapeWaitsForTheRestOfItsSequence) {
  KeyDecoder decoder(text::Codeset::utf8);
  decoder.feed(0x1b);
  EXPECT_TRUE(decoder.in_escape());
  EXPECT_FALSE(decoder.next());
  // The rest of the sequence arrives in a later read.
  decoder.feed('[');
  decoder.feed('C');
  EXPECT_FALSE(decoder.in_escape());
  EXPECT_EQ(decoder.next(), (Key{KeyKind::right, 0, 0, 0}));

  // A sequence cut short by the wait is dropped, not typed.
  decoder.feed(0x1b);
  decoder.feed('[');
  decoder.feed('1');
  decoder.escape_timeout();
  EXPECT_FALSE(decoder.next());
  decoder.feed('5');
  EXPECT_EQ(decoder.next(), (Key{KeyKind::character, '5', 0, 0}));
}

}  // namespace
}  // namespace quiquadrado::terminal
