// Fuzz target for the commands (valores, teste, tabela, f): any bytes as a command line, split
// into words at the NUL bytes (the first word names the command), run in memory through
// run_command with string streams for standard output and standard error.
//
// What must hold for every command line:
// - a first word that names no command is left to main (no outcome); otherwise the exit status
//   is 0, 1 or 2, and 1 only for teste and f (the hypothesis rejected);
// - status 2: nothing on standard output, and on standard error exactly one line, valid UTF-8
//   without control characters, that starts "quiquadrado COMMAND: " and is at most a few hundred
//   bytes however long the words were (quoted words are cut after 40 characters);
// - status 0 or 1: nothing on standard error, and standard output non-empty, valid UTF-8, without
//   control characters but the newline, ending in a newline, and without a number written as
//   nan or inf (a value that is not a finite number is null in JSON and an empty CSV field);
// - when --formato=json is asked (and --help is not), standard output is one well-formed JSON
//   value (tests/commands/json_reader.hpp).
//
// The work of one input is bounded here: valores and tabela run the whole two-sided test for each
// alpha and row (some 1 ms under the sanitizers at -O1), up to 10000 rows, and tabela takes any
// number of alphas; a command line whose alphas times rows exceed most_values is skipped (a rough
// count from the words, on the high side), so that one input runs in under 100 ms. tabela's
// default of 3 alphas by 37 rows is among those skipped; the tests run it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "check.hpp"
#include "commands/commands.hpp"
#include "commands/json_reader.hpp"
#include "commands/output.hpp"

namespace quiquadrado::fuzz {
namespace {

// Alphas times rows one input may ask valores or tabela for.
constexpr double most_values = 80.0;

// The command line's words: the program's name, then the input split at each NUL byte.
std::vector<std::string> words_of(std::string_view input) {
  std::vector<std::string> words{"quiquadrado"};
  std::size_t start = 0;
  for (;;) {
    const std::size_t nul = input.find('\0', start);
    words.emplace_back(input.substr(start, nul == std::string_view::npos ? std::string_view::npos : nul - start));
    if (nul == std::string_view::npos) break;
    start = nul + 1;
  }
  return words;
}

bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// How many rows a --graus value can give: the width of a range A-B, else 1.
double rows_of(std::string_view value) {
  const std::size_t dash = value.find('-');
  if (dash == std::string_view::npos || !all_digits(value.substr(0, dash)) || !all_digits(value.substr(dash + 1))) {
    return 1.0;
  }
  const double first = std::strtod(std::string(value.substr(0, dash)).c_str(), nullptr);
  const double last = std::strtod(std::string(value.substr(dash + 1)).c_str(), nullptr);
  // A range of more than 10000 is refused before any computation.
  const double width = last - first + 1.0;
  return width >= 1.0 && width <= 10000.0 ? width : 1.0;
}

// The value of an option word "--name=value", or of "--name" from the next word.
std::optional<std::string_view> value_of(std::span<const std::string> words, std::size_t& i, std::string_view name) {
  const std::string_view word = words[i];
  const std::string plain = "--" + std::string(name);
  if (word == plain) {
    if (i + 1 < words.size()) return std::string_view(words[++i]);
    return std::nullopt;
  }
  if (word.starts_with(plain + "=")) return word.substr(plain.size() + 1);
  return std::nullopt;
}

// What the words ask for, read roughly (every option word counted, wherever it stands).
struct Asked {
  bool json = false;
  bool help = false;
  double alphas = 0.0;
  double rows = 0.0;
};

Asked asked_by(std::span<const std::string> words) {
  Asked asked;
  for (std::size_t i = 2; i < words.size(); ++i) {
    if (words[i] == "--") break;
    if (words[i] == "--help") asked.help = true;
    std::size_t at = i;
    if (const auto format = value_of(words, at, "formato")) {
      asked.json = asked.json || *format == "json";
      continue;
    }
    at = i;
    if (value_of(words, at, "alfa")) asked.alphas += 1.0;
    at = i;
    if (const auto degrees = value_of(words, at, "graus")) asked.rows += rows_of(*degrees);
  }
  return asked;
}

// Whether the text is UTF-8 without control characters (but the newline, where allowed).
bool clean_text(std::string_view text, bool newlines) {
  if (!commands::valid_utf8(text)) return false;
  return std::none_of(text.begin(), text.end(), [&](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && !(newlines && c == '\n')) || byte == 0x7F;
  });
}

// Whether a number is written as nan or inf anywhere: a token of letters that is one of those.
bool shows_non_finite(std::string_view text) {
  std::string token;
  const auto bad = [&] {
    std::string lower = token;
    for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return lower == "nan" || lower == "-nan" || lower == "inf" || lower == "-inf" || lower == "infinity";
  };
  for (const char c : text) {
    const bool part = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    if (part) {
      token += c;
      continue;
    }
    if (bad()) return true;
    token.clear();
  }
  return bad();
}

void check_run(std::string_view input) {
  const std::vector<std::string> words = words_of(input);
  const Asked asked = asked_by(words);
  if (words.size() > 1 && (words[1] == "tabela" || words[1] == "valores")) {
    const double alphas = asked.alphas == 0.0 ? 3.0 : asked.alphas;
    const double rows = asked.rows == 0.0 ? 37.0 : asked.rows;
    if (alphas * rows > most_values) return;
  }

  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  std::ostringstream out;
  std::ostringstream err;
  const std::optional<int> status = commands::run_command(argv, text::Codeset::utf8, out, err);
  const std::string command = words[1];
  const bool is_command = commands::is_command(command);
  require(status.has_value() == is_command, "an outcome exactly for a command word", input);
  if (!status) {
    require(out.str().empty() && err.str().empty(), "nothing written for a word that is no command", input);
    return;
  }
  const std::string stdout_text = out.str();
  const std::string stderr_text = err.str();
  const auto detail = [&] {
    return "status " + std::to_string(*status) + "\nstdout: \"" + shown(stdout_text) + "\"\nstderr: \"" +
           shown(stderr_text) + "\"";
  };
  const bool decides = command == "teste" || command == "f";
  require(*status == 0 || *status == 2 || (*status == 1 && decides), "the exit status is 0, 1 (a decision) or 2",
          input, detail);

  if (*status == 2) {
    require(stdout_text.empty(), "an error writes nothing on standard output", input, detail);
    const std::string prefix = "quiquadrado " + command + ": ";
    require(stderr_text.size() > prefix.size() + 1 && stderr_text.starts_with(prefix) && stderr_text.back() == '\n' &&
                std::count(stderr_text.begin(), stderr_text.end(), '\n') == 1,
            "an error is one line on standard error, naming the command", input, detail);
    require(clean_text(std::string_view(stderr_text).substr(0, stderr_text.size() - 1), false),
            "the error line is UTF-8 without control characters", input, detail);
    require(stderr_text.size() <= 400, "the error line is short, whatever the words", input, detail);
    return;
  }

  require(stderr_text.empty(), "a result writes nothing on standard error", input, detail);
  require(!stdout_text.empty() && stdout_text.back() == '\n', "a result is text ending in a newline", input, detail);
  require(clean_text(stdout_text, true), "a result is UTF-8 without control characters", input, detail);
  if (!asked.help) {
    require(!shows_non_finite(stdout_text), "no number written as nan or inf", input, detail);
  }
  if (asked.json && !asked.help) {
    require(testing::JsonReader::read(stdout_text).has_value(), "the JSON asked for is well-formed", input, detail);
  }
}

}  // namespace
}  // namespace quiquadrado::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  quiquadrado::fuzz::check_run(input);
  return 0;
}
