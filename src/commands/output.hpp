// What the commands' formatters share: the chosen output (text, CSV, JSON), its decimal mark and
// precision; the text in the locale's codeset; a JSON document and CSV rows built as text; a text
// table with aligned columns. Pure functions: the text is written out by run_command alone.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/numbers.hpp"
#include "text/encoding.hpp"

namespace quiquadrado::commands {

enum class Format { text, csv, json };

struct OutputStyle {
  Format format = Format::text;
  bool point = false;     // --ponto: a decimal point (and commas between CSV fields)
  bool decimals_given = false;
  int decimals = 4;       // --casas N (when decimals_given)
  bool all_digits = false;  // --casas todas
  bool stand_ins = false;   // the output's codeset lacks σ and the like: aligned text uses their stand-ins

  // The precision of numbers for people and in CSV, where the command's own default is
  // default_full (full precision) or 4 places.
  Precision precision(bool default_full) const;
  // A number in this style's decimal mark.
  std::string mark(std::string text) const { return point ? text : decimal_comma(std::move(text)); }
  char csv_separator() const { return point ? ',' : ';'; }
};

// UTF-8 text with every character outside Latin-1 replaced by an ASCII stand-in: σ sigma, τ tau,
// λ lambda, χ qui, α alfa, β beta, ≤ <=, ≥ >=, − -, … ..., ∞ infinito, and a run of superscripts
// that are not all Latin-1 letters (¹ ² ³) by a caret and plain digits (10⁻³⁰⁸ is 10^-308).
// Anything else, and a malformed sequence, becomes '?'. Still UTF-8.
std::string with_stand_ins(std::string_view utf8);

// Text of the program (UTF-8) for a device with this codeset: UTF-8 as it is; for the one-byte
// codesets (which all hold the Latin-1 letters: é, ç, ², ·) the bytes of with_stand_ins.
std::string for_codeset(std::string_view utf8, text::Codeset codeset);

// Characters (code points) of UTF-8 text, for alignment.
std::size_t display_width(std::string_view utf8);

// Whether bytes are well-formed UTF-8 (no overlong forms, surrogates or code points above
// U+10FFFF).
bool valid_utf8(std::string_view bytes);

// A JSON document, built in order: objects and arrays opened and closed, each value with its key
// inside an object. Keys and strings are plain ASCII. Numbers are the shortest decimal that reads
// back to the same double; NaN and the infinities are null. Two-space indentation, a newline at
// the end.
class JsonWriter {
 public:
  void begin_object(std::string_view key = {});
  void end_object();
  void begin_array(std::string_view key = {});
  void end_array();
  void number(std::string_view key, double value);
  // An array of numbers, on one line: "key": [1, 2.5, null].
  void numbers(std::string_view key, std::span<const double> values);
  void string(std::string_view key, std::string_view value);
  void boolean(std::string_view key, bool value);
  void null(std::string_view key);
  // The document; call once every object and array is closed.
  std::string finish();

 private:
  void start_value(std::string_view key);
  std::string text_;
  std::vector<bool> first_;  // per open container: no member written yet
};

// One CSV row: the fields joined with the separator, ended with "\n". A field holding the
// separator, a quote or a line end is quoted (none of the commands' fields does).
std::string csv_row(const std::vector<std::string>& fields, char separator);

// A text table: the first left_columns columns left-aligned, the others right-aligned, each to
// its widest cell (in characters); gap blanks between columns, wide_gap before the columns listed
// in wide_gap_before; no blanks at a row's end. Rows may be shorter than others.
struct TextTable {
  std::vector<std::vector<std::string>> rows;
  std::size_t left_columns = 0;
  std::size_t gap = 2;
  std::vector<std::size_t> wide_gap_before;
  std::size_t wide_gap = 4;
  bool stand_ins = false;  // cells as with_stand_ins writes them, aligned as such

  std::string render() const;
  // The width of each column as rendered.
  std::vector<std::size_t> widths() const;
};

}  // namespace quiquadrado::commands
