// The commands' command line: options in any order, "--name value" or "--name=value", flags,
// positional words; numbers with a decimal comma or point. Errors are values that name the option
// and say why, in Portuguese (UTF-8), for the one line on standard error.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "commands/output.hpp"

namespace quiquadrado::commands {

// Why the command cannot run: the option (with its dashes, a positional word's name such as ALFA,
// or empty) and the reason, a Portuguese sentence or phrase.
struct UsageError {
  std::string option;
  std::string reason;

  friend bool operator==(const UsageError&, const UsageError&) = default;
};

enum class Arity {
  flag,      // --ponto: no value
  single,    // --forma bilateral: a value, at most once
  repeated,  // --alfa 0,01 --alfa 0,05: a value, any number of times
};

struct KnownOption {
  std::string_view name;  // without the dashes
  Arity arity;
};

struct OptionValue {
  std::string_view name;   // without the dashes
  std::string_view value;  // empty for a flag
};

struct Arguments {
  std::vector<OptionValue> options;             // in the order given
  std::vector<std::string_view> positionals;    // the words that are not options, in order
  bool help = false;                            // --help was among the options

  bool has(std::string_view name) const;
  // The value of a single option, when given.
  std::optional<std::string_view> value(std::string_view name) const;
  // Every value of a repeated option, in order.
  std::vector<std::string_view> values(std::string_view name) const;
};

// The words after the command's own. Every command takes --help; a word that starts with "-" and
// a letter (or a second "-") is an option, the others are positional; after "--" every word is
// positional. Refused, in the order of the words: a word that is not UTF-8, an unknown option, a
// value given to a flag, an option without its value, a single option given twice, a positional
// word where the command takes none.
std::variant<Arguments, UsageError> parse_arguments(std::span<const std::string_view> words,
                                                    std::span<const KnownOption> known, bool takes_positionals);

// A number as typed: an optional '-', digits with at most one decimal mark ('.' or ','), an
// optional exponent (e or E, an optional sign, digits); nothing before or after it. Refused with
// the reason: empty, not such a number (NaN and infinity among them), or beyond the doubles
// (above about 1.8e308, or so small that it reads as 0).
std::variant<double, std::string> parse_number(std::string_view text);

// parse_number, the error naming option.
std::variant<double, UsageError> number_option(std::string_view option, std::string_view text);

// A whole number from first to last as "A-B" (A <= B, at most max_count of them), or a single
// number (which need not be whole: the library refuses it in its own words).
std::variant<std::vector<double>, UsageError> degree_list(std::string_view option, std::string_view text,
                                                          std::size_t max_count);

// The options every command shares: --formato texto|csv|json, --ponto, --casas N|todas.
std::variant<OutputStyle, UsageError> output_style(const Arguments& arguments);

// A word quoted for an error line: between quotes, control characters as '?', cut after 40
// characters.
std::string quoted(std::string_view word);

}  // namespace quiquadrado::commands
