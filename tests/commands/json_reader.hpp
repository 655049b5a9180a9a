// A strict reader of the JSON the commands write (RFC 8259's grammar), for the tests: the document
// as a flat map from each value's path ("estatistica.t", "linhas[0].graus") to its value, or
// nothing when the text is not one well-formed JSON value.
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quiquadrado::testing {

// One parsed value; kind says which field holds it. An object or array keeps only its kind here,
// and its members appear as separate entries under longer paths.
struct JsonValue {
  enum Kind { number, string, boolean, null, object, array } kind = null;
  double number_value = 0.0;
  std::string text;  // a string's characters; a number's text as written
  bool boolean_value = false;
};

using JsonPaths = std::map<std::string, JsonValue>;

class JsonReader {
 public:
  // The root value sits at the empty path. After it, only blanks may remain, so "1 2" or "{}x"
  // gives nothing rather than a partial map.
  static std::optional<JsonPaths> read(std::string_view text) {
    JsonReader reader(text);
    JsonPaths paths;
    if (!reader.value("", paths)) return std::nullopt;
    reader.blanks();
    if (reader.at_ != text.size()) return std::nullopt;
    return paths;
  }

 private:
  explicit JsonReader(std::string_view text) : text_(text) {}

  void blanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\t' || text_[at_] == '\r')) {
      ++at_;
    }
  }
  bool take(char c) {
    blanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // Skips no blanks, relying on value() to have skipped them. Near the end of the text, substr
  // returns a shorter view, so the comparison fails instead of reading past the end.
  bool literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  // Accepts no escapes or control characters and copies the bytes between the quotes unchanged.
  // take() lets blanks come before the opening quote.
  bool string(std::string& out) {
    if (!take('"')) return false;
    while (at_ < text_.size() && text_[at_] != '"') {
      if (text_[at_] == '\\' || static_cast<unsigned char>(text_[at_]) < 0x20) return false;  // none written
      out += text_[at_++];
    }
    return take('"');
  }
  static bool digit(char c) { return c >= '0' && c <= '9'; }
  // Follows the JSON number grammar: no leading '+', and a lone leading 0. For "01", only "0" is
  // read; the '1' is then left over and fails the caller. "-0.5e+3" keeps its text and gives -500.
  bool number(JsonValue& v) {
    const std::size_t begin = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    if (at_ < text_.size() && text_[at_] == '0') {
      ++at_;
    } else {
      if (at_ >= text_.size() || !digit(text_[at_]) ) return false;
      while (at_ < text_.size() && digit(text_[at_])) ++at_;
    }
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (at_ >= text_.size() || !digit(text_[at_])) return false;
      while (at_ < text_.size() && digit(text_[at_])) ++at_;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (at_ >= text_.size() || !digit(text_[at_])) return false;
      while (at_ < text_.size() && digit(text_[at_])) ++at_;
    }
    v.kind = JsonValue::number;
    v.text = std::string(text_.substr(begin, at_ - begin));
    v.number_value = std::strtod(v.text.c_str(), nullptr);
    return true;
  }
  bool value(const std::string& path, JsonPaths& paths) {
    blanks();
    if (at_ >= text_.size()) return false;
    JsonValue v;
    const char c = text_[at_];
    if (c == '{') {
      ++at_;
      v.kind = JsonValue::object;
      // The container's own path is recorded before its members, so an empty object or array still
      // appears in the map.
      paths[path] = v;
      if (take('}')) return true;
      do {
        std::string key;
        if (!string(key) || !take(':')) return false;
        const std::string member = path.empty() ? key : path + "." + key;
        // A repeated key is caught because the first occurrence already wrote its path.
        if (paths.count(member) != 0) return false;  // a key twice
        if (!value(member, paths)) return false;
      } while (take(','));
      return take('}');
    }
    if (c == '[') {
      ++at_;
      v.kind = JsonValue::array;
      paths[path] = v;
      if (take(']')) return true;
      std::size_t index = 0;
      do {
        // Index paths attach without a dot, giving names such as "linhas[0].graus".
        if (!value(path + "[" + std::to_string(index++) + "]", paths)) return false;
      } while (take(','));
      return take(']');
    }
    if (c == '"') {
      v.kind = JsonValue::string;
      if (!string(v.text)) return false;
    } else if (literal("true")) {
      v.kind = JsonValue::boolean;
      v.boolean_value = true;
    } else if (literal("false")) {
      v.kind = JsonValue::boolean;
    } else if (literal("null")) {
      v.kind = JsonValue::null;
    } else if (!number(v)) {
      return false;
    }
    paths[path] = v;
    return true;
  }

  // A view into the caller's text, which read() keeps alive for the reader's whole life.
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace quiquadrado::testing
