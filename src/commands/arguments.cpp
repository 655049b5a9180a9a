/*
 * Turns a command's words into options and positional words, reads numbers and degree ranges from
 * option values, and picks the output style every command shares. parse_arguments fills an
 * Arguments whose names and values are views into the given words, so those words must outlive it.
 * has, value and values then search that list in order. Refusals come back as a UsageError or a
 * reason string rather than as exceptions.
 */
#include "commands/arguments.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "text/decimal_text.hpp"

namespace quiquadrado::commands {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The option's name as an error line shows it: control characters as '?', cut after 40
// characters.
std::string shown(std::string_view word) {
  constexpr std::size_t longest = 40;
  std::string text;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const auto byte = static_cast<unsigned char>(word[i]);
    // Only bytes that are not UTF-8 continuation bytes (10xxxxxx) start a character, so the cut
    // never splits one. With 45 ASCII bytes, the 41st byte arrives when 40 characters are counted,
    // giving the first 40 and "...". A word of exactly 40 characters comes back whole.
    if ((byte & 0xC0) != 0x80) {
      if (characters == longest) return text + "...";
      ++characters;
    }
    // Control bytes 0x00-0x1F and DEL become '?'. Continuation bytes are all 0x80 or above, so
    // they pass through unchanged.
    text += byte < 0x20 || byte == 0x7F ? '?' : word[i];
  }
  return text;
}

const KnownOption* find_known(std::span<const KnownOption> known, std::string_view name) {
  const auto found =
      std::find_if(known.begin(), known.end(), [&](const KnownOption& option) { return option.name == name; });
  return found == known.end() ? nullptr : &*found;
}

constexpr int most_decimals = 17;

}  // namespace

bool Arguments::has(std::string_view name) const {
  return std::any_of(options.begin(), options.end(), [&](const OptionValue& option) { return option.name == name; });
}

// This is the first match. parse_arguments refuses a second occurrence of any option that is not
// repeated, so for those options it is the only value.
std::optional<std::string_view> Arguments::value(std::string_view name) const {
  for (const OptionValue& option : options) {
    if (option.name == name) return option.value;
  }
  return std::nullopt;
}

std::vector<std::string_view> Arguments::values(std::string_view name) const {
  std::vector<std::string_view> found;
  for (const OptionValue& option : options) {
    if (option.name == name) found.push_back(option.value);
  }
  return found;
}

std::string quoted(std::string_view word) {
  std::string text(1, '"');
  text += shown(word);
  text += '"';
  return text;
}

std::variant<Arguments, UsageError> parse_arguments(std::span<const std::string_view> words,
                                                    std::span<const KnownOption> known, bool takes_positionals) {
  Arguments arguments;
  bool options_ended = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i];
    // Only the first "--" ends the options; a later "--" is kept as a positional word.
    if (!options_ended && word == "--") {
      options_ended = true;
      continue;
    }
    // A '-' followed by a digit, or a lone '-', is positional, so "-5" or "-0,5" can be given as a
    // word. "-a" counts as an option but is refused below as unknown, since only the two-dash form
    // is accepted.
    const bool option = !options_ended && word.size() >= 2 && word[0] == '-' && (word[1] == '-' || is_letter(word[1]));
    if (!option) {
      // The encoding check comes first, so a command that takes no positional words reports bad
      // UTF-8 rather than an unexpected argument.
      if (!valid_utf8(word)) return UsageError{"", "um argumento não é texto UTF-8 válido"};
      if (!takes_positionals) return UsageError{"", "argumento inesperado " + quoted(word)};
      arguments.positionals.push_back(word);
      continue;
    }
    // With no '=', equals is npos and name_part is the whole word. The label shows only the name
    // part, so a value never appears in an error line.
    const std::size_t equals = word.find('=');
    const std::string_view name_part = word.substr(0, equals);
    if (!valid_utf8(name_part)) return UsageError{"", "um argumento não é texto UTF-8 válido"};
    const std::string label = shown(name_part);
    if (name_part.size() < 3 || name_part[1] != '-') return UsageError{label, "opção desconhecida"};
    const std::string_view name = name_part.substr(2);
    // --help needs no entry in known and is not stored in options, so giving it twice is not
    // refused.
    if (name == "help") {
      if (equals != std::string_view::npos) return UsageError{label, "não leva valor"};
      arguments.help = true;
      continue;
    }
    const KnownOption* known_option = find_known(known, name);
    if (known_option == nullptr) return UsageError{label, "opção desconhecida"};
    std::string_view value;
    if (known_option->arity == Arity::flag) {
      if (equals != std::string_view::npos) return UsageError{label, "não leva valor"};
    } else if (equals != std::string_view::npos) {
      value = word.substr(equals + 1);
    } else if (i + 1 < words.size()) {
      value = words[++i];
    } else {
      return UsageError{label, "falta o valor"};
    }
    if (!valid_utf8(value)) return UsageError{label, "o valor não é texto UTF-8 válido"};
    // This check runs after the value is read, so "--casas x --casas" reports the missing value,
    // not the repetition.
    if (known_option->arity != Arity::repeated && arguments.has(name)) return UsageError{label, "dada mais de uma vez"};
    arguments.options.push_back({name, value});
  }
  return arguments;
}

std::variant<double, std::string> parse_number(std::string_view text) {
  if (text.empty()) return std::string("o valor está vazio");
  std::string number(text);
  const auto commas = std::count(number.begin(), number.end(), ',');
  // A single comma with no point is the decimal mark, so "1,5e3" becomes "1.5e3". Two commas, or a
  // comma and a point, are refused before parse_decimal sees the text.
  if (commas > 0) {
    if (commas > 1 || number.find('.') != std::string::npos) return quoted(text) + " não é um número";
    number[number.find(',')] = '.';
  }
  const text::ParsedDecimal parsed = text::parse_decimal(number);
  // parse_decimal must consume every character, so trailing text such as "1.5x" makes the whole
  // value not a number.
  if (parsed.length != number.size() || parsed.status == text::DecimalStatus::invalid) {
    return quoted(text) + " não é um número";
  }
  if (parsed.status == text::DecimalStatus::out_of_range) {
    return quoted(text) + " está fora do alcance dos números de precisão dupla";
  }
  return parsed.value;
}

std::variant<double, UsageError> number_option(std::string_view option, std::string_view text) {
  auto parsed = parse_number(text);
  if (std::string* reason = std::get_if<std::string>(&parsed)) return UsageError{std::string(option), std::move(*reason)};
  return std::get<double>(parsed);
}

std::variant<std::vector<double>, UsageError> degree_list(std::string_view option, std::string_view text,
                                                          std::size_t max_count) {
  const std::size_t dash = text.find('-');
  // A range needs digits only, on both sides of a dash that is neither first nor last. "3-7" is a
  // range; "-5", "3-" and "1.5-3" fall to the single-number reading.
  const bool range = dash != std::string_view::npos && dash > 0 && dash + 1 < text.size() &&
                     std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(dash), is_digit) &&
                     std::all_of(text.begin() + static_cast<std::ptrdiff_t>(dash) + 1, text.end(), is_digit);
  if (!range) {
    auto single = number_option(option, text);
    if (UsageError* error = std::get_if<UsageError>(&single)) return *error;
    return std::vector<double>{std::get<double>(single)};
  }
  // Digits alone may still be beyond the doubles (400 nines).
  auto first_read = number_option(option, text.substr(0, dash));
  if (UsageError* error = std::get_if<UsageError>(&first_read)) return *error;
  auto last_read = number_option(option, text.substr(dash + 1));
  if (UsageError* error = std::get_if<UsageError>(&last_read)) return *error;
  const double first = std::get<double>(first_read);
  const double last = std::get<double>(last_read);
  if (first > last) return UsageError{std::string(option), "o intervalo " + quoted(text) + " deve ir do menor ao maior"};
  // last - first counts the gaps, one fewer than the values. With max_count 100, "1-100" passes
  // with 100 values, while "0-100" is refused for its 101.
  if (last - first >= static_cast<double>(max_count)) {
    return UsageError{std::string(option), "o intervalo " + quoted(text) + " passa de " + std::to_string(max_count) +
                                               " valores"};
  }
  // Counted rather than stepped: from 2^53 up, r + 1 may round back to r.
  const auto count = static_cast<std::size_t>(last - first) + 1;
  std::vector<double> list;
  for (std::size_t k = 0; k < count; ++k) list.push_back(first + static_cast<double>(k));
  return list;
}

std::variant<OutputStyle, UsageError> output_style(const Arguments& arguments) {
  OutputStyle style;
  if (const auto format = arguments.value("formato")) {
    if (*format == "texto") {
      style.format = Format::text;
    } else if (*format == "csv") {
      style.format = Format::csv;
    } else if (*format == "json") {
      style.format = Format::json;
    } else {
      return UsageError{"--formato", quoted(*format) + " não é texto, csv nem json"};
    }
  }
  style.point = arguments.has("ponto");
  if (const auto decimals = arguments.value("casas")) {
    if (*decimals == "todas") {
      style.all_digits = true;
    } else {
      // Only one or two digits are accepted, so "007" and "" are refused and std::stoi sees at
      // most 99. The value must then be at most 17.
      const bool digits = !decimals->empty() && decimals->size() <= 2 && std::all_of(decimals->begin(), decimals->end(), is_digit);
      const int count = digits ? std::stoi(std::string(*decimals)) : -1;
      if (count < 0 || count > most_decimals) {
        return UsageError{"--casas", quoted(*decimals) + " não é um número inteiro de 0 a 17 nem todas"};
      }
      style.decimals_given = true;
      style.decimals = count;
    }
  }
  return style;
}

}  // namespace quiquadrado::commands
