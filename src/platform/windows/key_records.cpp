/*
 * Turns Windows console key records into the bytes a terminal sends for the same keys: editing
 * keys become fixed sequences, any other key its character in UTF-8. take keeps one piece of state
 * between calls, the waiting first half of a UTF-16 pair, so records must be given in the order
 * they arrive.
 */
#include "platform/windows/key_records.hpp"

#include <string_view>

#include "text/encoding.hpp"

namespace quiquadrado::platform {

namespace {

// The bytes of a key that has no character of its own, or nothing.
std::string_view key_sequence(const KeyRecord& record) {
  switch (record.virtual_key) {
    case virtual_key::back: return "\x7f";
    case virtual_key::tab: return record.shift ? "\x1b[Z" : "\t";
    case virtual_key::enter: return "\r";
    case virtual_key::escape: return "\x1b";
    case virtual_key::up: return "\x1b[A";
    case virtual_key::down: return "\x1b[B";
    case virtual_key::right: return "\x1b[C";
    case virtual_key::left: return "\x1b[D";
    case virtual_key::home: return "\x1b[H";
    case virtual_key::end: return "\x1b[F";
    case virtual_key::insert: return "\x1b[2~";
    case virtual_key::delete_key: return "\x1b[3~";
    case virtual_key::page_up: return "\x1b[5~";
    case virtual_key::page_down: return "\x1b[6~";
    default: return {};
  }
}

bool is_high_surrogate(char16_t unit) { return unit >= 0xd800 && unit <= 0xdbff; }
bool is_low_surrogate(char16_t unit) { return unit >= 0xdc00 && unit <= 0xdfff; }

}  // namespace

void KeyRecordReader::take(const KeyRecord& record, std::string& bytes) {
  // Releases are ignored except the Alt release that carries a unit, which is how an Alt+numpad
  // character arrives.
  const bool alt_code = !record.key_down && record.virtual_key == virtual_key::alt && record.unit != 0;
  if (!record.key_down && !alt_code) return;
  const unsigned repeat = record.repeat == 0 ? 1u : record.repeat;

  std::string key;
  if (const std::string_view sequence = key_sequence(record); !sequence.empty()) {
    key = sequence;
  } else if (is_high_surrogate(record.unit)) {
    high_surrogate_ = record.unit;
    return;
  } else if (is_low_surrogate(record.unit)) {
    if (high_surrogate_ == 0) return;
    // A pair joins as 0x10000 + (high << 10) + low: 0xd83d and 0xde00 give 0x3d and 0x200, so
    // 0x1f600.
    const char32_t high = high_surrogate_ - 0xd800u;
    const char32_t low = record.unit - 0xdc00u;
    text::append_utf8(0x10000 + (high << 10) + low, key);
  } else if (record.unit != 0) {
    text::append_utf8(record.unit, key);
  }
  // Any record that reaches here clears the waiting half, even one with no character, so a low
  // half that comes after it is dropped.
  high_surrogate_ = 0;
  for (unsigned i = 0; i < repeat; ++i) bytes += key;
}

}  // namespace quiquadrado::platform
