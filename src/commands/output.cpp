/*
 * Turns the commands' results into output text: UTF-8 checking and conversion to the device's
 * codeset, a JSON writer, CSV rows, and aligned text tables. JsonWriter holds the text built so
 * far and a stack of open containers, so its calls must come in document order, each begin matched
 * by an end before finish. TextTable measures and renders cells after the same optional ASCII
 * replacement, so the column widths match what is printed.
 */
#include "commands/output.hpp"

#include <algorithm>
#include <cmath>

namespace quiquadrado::commands {

// --casas todas wins over --casas N, and it keeps the given decimals in the result; with neither
// option, the command's own default applies (full digits or 4 places).
Precision OutputStyle::precision(bool default_full) const {
  if (all_digits) return {true, decimals};
  if (decimals_given) return {false, decimals};
  return {default_full, 4};
}

namespace {

// One code point of well-formed UTF-8 at text[i], and its length; length 0 when malformed.
struct Decoded {
  char32_t code_point = 0;
  std::size_t length = 0;
};

// Validates while it decodes: a byte that cannot lead a sequence (0x80 to 0xC1, 0xF5 and up), a
// cut-off sequence or a wrong continuation byte all give length 0. Example: C3 A9 gives (0x03 <<
// 6) | 0x29 = U+00E9 with length 2.
Decoded decode_one(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  // ASCII needs no continuation bytes.
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t code_point = 0;
  unsigned char lowest = 0x80;
  unsigned char highest = 0xBF;
  // 0xC0 and 0xC1 are left out because any two-byte form they start is overlong.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0Fu;
    if (lead == 0xE0) lowest = 0xA0;   // no overlong forms
    if (lead == 0xED) highest = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07u;
    // With lead 0xF0, a second byte below 0x90 would encode a code point that fits in three bytes.
    if (lead == 0xF0) lowest = 0x90;
    if (lead == 0xF4) highest = 0x8F;  // nothing above U+10FFFF
  } else {
    return {};
  }
  // Checked before any continuation byte is read, so a sequence cut off at the end of the text is
  // malformed rather than read past the end.
  if (i + length > text.size()) return {};
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char next = byte(i + k);
    // Only the second byte has the narrowed range set by the lead byte; every later byte must be
    // 0x80 to 0xBF.
    if (next < (k == 1 ? lowest : 0x80) || next > (k == 1 ? highest : 0xBF)) return {};
    code_point = (code_point << 6) | (next & 0x3Fu);
  }
  return {code_point, length};
}

// The plain character a superscript stands for, or 0 when the character is none.
char superscript_plain(char32_t c) {
  switch (c) {
    case U'\u2070': return '0';
    case U'\u00B9': return '1';
    case U'\u00B2': return '2';
    case U'\u00B3': return '3';
    case U'\u2074': return '4';
    case U'\u2075': return '5';
    case U'\u2076': return '6';
    case U'\u2077': return '7';
    case U'\u2078': return '8';
    case U'\u2079': return '9';
    case U'\u207B': return '-';
    default: return 0;
  }
}

// The C1 controls 0x80 to 0x9F are excluded, so they get the '?' replacement rather than being
// kept.
bool in_latin1(char32_t c) { return c < 0x80 || (c >= 0xA0 && c <= 0xFF); }

// Anything not listed here becomes '?'.
std::string_view stand_in(char32_t c) {
  switch (c) {
    case U'\u03C3': return "sigma";
    case U'\u03C4': return "tau";
    case U'\u03BB': return "lambda";
    case U'\u03C7': return "qui";
    case U'\u03B1': return "alfa";
    case U'\u03B2': return "beta";
    case U'\u2264': return "<=";
    case U'\u2265': return ">=";
    case U'\u2212': return "-";
    case U'\u2013': return "-";
    case U'\u2014': return "-";
    case U'\u2026': return "...";
    case U'\u2018': return "'";
    case U'\u2019': return "'";
    case U'\u201C': return "\"";
    case U'\u201D': return "\"";
    case U'\u221E': return "infinito";
    default: return "?";
  }
}

}  // namespace

// Stops at the first malformed sequence; empty input is valid.
bool valid_utf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const Decoded d = decode_one(bytes, i);
    if (d.length == 0) return false;
    i += d.length;
  }
  return true;
}

std::size_t display_width(std::string_view utf8) {
  std::size_t count = 0;
  // Counts every byte that is not a continuation byte (10xxxxxx), so "σ²" (4 bytes) is 2 wide; a
  // malformed byte still counts as one.
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

std::string with_stand_ins(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const Decoded d = decode_one(utf8, i);
    // Skip a single byte so that decoding can pick up again at the next lead byte.
    if (d.length == 0) {
      out += '?';
      ++i;
      continue;
    }
    if (superscript_plain(d.code_point) != 0) {
      // The whole run of superscripts: kept where each is a Latin-1 letter, else spelled out.
      std::vector<char32_t> run;
      // j advances past each superscript; decoding stops at the end of the text (an empty Decoded)
      // or at the first character that is not a superscript.
      std::size_t j = i;
      for (Decoded s = d; s.length != 0 && superscript_plain(s.code_point) != 0;
           s = j < utf8.size() ? decode_one(utf8, j) : Decoded{}) {
        run.push_back(s.code_point);
        j += s.length;
      }
      // Only ¹ ² ³ are in Latin-1, so "²" stays as it is, while "⁻³⁰⁸" becomes "^-308" and "²⁰"
      // becomes "^20": one non-Latin-1 character spells out the whole run.
      const bool all_latin1 = std::all_of(run.begin(), run.end(), in_latin1);
      if (!all_latin1) out += '^';
      for (const char32_t s : run) {
        if (all_latin1) {
          text::append_utf8(s, out);
        } else {
          out += superscript_plain(s);
        }
      }
      i = j;
      continue;
    }
    // The original bytes are copied, so Latin-1 letters stay as UTF-8 here.
    if (in_latin1(d.code_point)) {
      out.append(utf8.substr(i, d.length));
    } else {
      out += stand_in(d.code_point);
    }
    i += d.length;
  }
  return out;
}

// UTF-8 output passes through unchanged. For any other codeset, the replacements first bring every
// character into Latin-1; the text is then narrowed to one byte per character before text::encode
// converts it.
std::string for_codeset(std::string_view utf8, text::Codeset codeset) {
  if (codeset == text::Codeset::utf8) return std::string(utf8);
  const std::string latin = with_stand_ins(utf8);
  std::string cp1252;  // Latin-1 letters are the same bytes in Windows-1252
  for (std::size_t i = 0; i < latin.size();) {
    const Decoded d = decode_one(latin, i);  // well-formed, and at most U+00FF, by now
    if (d.length == 0 || d.code_point > 0xFF) {
      cp1252 += '?';
      i += d.length == 0 ? 1 : d.length;
      continue;
    }
    // The code point itself is the Latin-1 byte, so é (U+00E9) becomes 0xE9.
    cp1252 += static_cast<char>(static_cast<unsigned char>(d.code_point));
    i += d.length;
  }
  return text::encode(cp1252, codeset);
}

// Inside a container, the first member goes on a new line after the bracket and each later one
// after a comma; either way it is indented two blanks per open container. At top level nothing is
// written before the value. An empty key (array elements, the outer object) writes no key.
void JsonWriter::start_value(std::string_view key) {
  if (!first_.empty()) {
    text_ += first_.back() ? "\n" : ",\n";
    first_.back() = false;
    text_.append(2 * first_.size(), ' ');
  }
  if (!key.empty()) {
    text_ += '"';
    text_ += key;
    text_ += "\": ";
  }
}

void JsonWriter::begin_object(std::string_view key) {
  start_value(key);
  text_ += '{';
  first_.push_back(true);
}

void JsonWriter::end_object() {
  if (first_.empty()) return;  // nothing open: a caller's mistake, kept harmless
  // An empty container closes on its own line as "{}" or "[]"; otherwise the closing bracket goes
  // on a new line, indented at the parent's depth after the pop.
  const bool empty = first_.back();
  first_.pop_back();
  if (!empty) {
    text_ += '\n';
    text_.append(2 * first_.size(), ' ');
  }
  text_ += '}';
}

void JsonWriter::begin_array(std::string_view key) {
  start_value(key);
  text_ += '[';
  first_.push_back(true);
}

void JsonWriter::end_array() {
  if (first_.empty()) return;
  const bool empty = first_.back();
  first_.pop_back();
  if (!empty) {
    text_ += '\n';
    text_.append(2 * first_.size(), ' ');
  }
  text_ += ']';
}

// NaN and both infinities become null.
void JsonWriter::number(std::string_view key, double value) {
  start_value(key);
  text_ += std::isfinite(value) ? shortest_text(value) : "null";
}

// The array does not open a container on first_, so its elements stay on the key's line.
void JsonWriter::numbers(std::string_view key, std::span<const double> values) {
  start_value(key);
  text_ += '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text_ += ", ";
    text_ += std::isfinite(values[i]) ? shortest_text(values[i]) : "null";
  }
  text_ += ']';
}

void JsonWriter::string(std::string_view key, std::string_view value) {
  start_value(key);
  text_ += '"';
  text_ += value;
  text_ += '"';
}

void JsonWriter::boolean(std::string_view key, bool value) {
  start_value(key);
  text_ += value ? "true" : "false";
}

void JsonWriter::null(std::string_view key) {
  start_value(key);
  text_ += "null";
}

// Adds the final newline only; it does not check that every container is closed.
std::string JsonWriter::finish() { return text_ + '\n'; }

// Example with ';': the fields a and x"y give the row a;"x""y" followed by a newline.
std::string csv_row(const std::vector<std::string>& fields, char separator) {
  std::string row;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) row += separator;
    const std::string& field = fields[i];
    // A field is quoted only when it holds the separator, a quote, CR or LF.
    if (field.find_first_of(std::string{separator, '"', '\n', '\r'}) == std::string::npos) {
      row += field;
      continue;
    }
    row += '"';
    for (const char c : field) {
      // A quote inside a quoted field is doubled.
      if (c == '"') row += '"';
      row += c;
    }
    row += '"';
  }
  row += '\n';
  return row;
}

namespace {

// Without replacements the rows are returned as they are; with them, every cell is converted, so
// widths() and render() both measure the converted text.
std::vector<std::vector<std::string>> shown_rows(const TextTable& table) {
  if (!table.stand_ins) return table.rows;
  std::vector<std::vector<std::string>> shown;
  for (const std::vector<std::string>& row : table.rows) {
    std::vector<std::string> cells;
    for (const std::string& cell : row) cells.push_back(with_stand_ins(cell));
    shown.push_back(std::move(cells));
  }
  return shown;
}

}  // namespace

// The number of columns is that of the longest row; a shorter row leaves the rest of the widths to
// the other rows.
std::vector<std::size_t> TextTable::widths() const {
  std::vector<std::size_t> widths;
  for (const std::vector<std::string>& row : shown_rows(*this)) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], display_width(row[c]));
  }
  return widths;
}

std::string TextTable::render() const {
  const std::vector<std::size_t> column_widths = widths();
  std::string text;
  for (const std::vector<std::string>& row : shown_rows(*this)) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) {
        // The gap comes before column c, so an entry of 1 in wide_gap_before widens the space
        // between the first and second columns.
        const bool wide = std::find(wide_gap_before.begin(), wide_gap_before.end(), c) != wide_gap_before.end();
        line.append(wide ? wide_gap : gap, ' ');
      }
      // This never underflows, because column_widths came from these same converted cells.
      const std::size_t padding = column_widths[c] - display_width(row[c]);
      // A left-aligned cell's padding may end a line; the trailing blanks are trimmed just below.
      if (c < left_columns) {
        line += row[c];
        line.append(padding, ' ');
      } else {
        line.append(padding, ' ');
        line += row[c];
      }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace quiquadrado::commands
