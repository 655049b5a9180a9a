/*
 * Finds the command named by the second word and parses the rest against that command's option
 * table. It then reads the shared output style and runs the command's steps: a request built from
 * the arguments, the computation, then the formatter and the exit status. Each stage can stop with
 * a UsageError, which becomes one error line for standard error with status 2 and no standard
 * output. run_command adapts argv to this and writes the outcome to the streams.
 */
#include "commands/commands.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <variant>
#include <vector>

#include "commands/arguments.hpp"
#include "commands/help_texts.hpp"
#include "commands/output.hpp"
#include "commands/ratio_command.hpp"
#include "commands/table_command.hpp"
#include "commands/test_command.hpp"
#include "commands/values_command.hpp"

namespace quiquadrado::commands {

namespace {

// What a command's steps give: the output and the exit status, or the error.
struct Written {
  std::string out;
  int status = status_done;
};
using Steps = std::variant<Written, UsageError>;

// request(arguments), then compute(request), then the formatter and the status of the result.
template <typename Request, typename Result>
Steps run_steps(const Arguments& arguments, const OutputStyle& style,
                std::variant<Request, UsageError> (*request)(const Arguments&),
                std::variant<Result, UsageError> (*compute)(const Request&),
                std::string (*format)(const Result&, const OutputStyle&), int (*status)(const Result&)) {
  // The first UsageError, from the request or from the computation, ends the steps. The formatter
  // and the status both read the same computed result.
  auto asked = request(arguments);
  if (UsageError* error = std::get_if<UsageError>(&asked)) return *error;
  auto computed = compute(std::get<Request>(asked));
  if (UsageError* error = std::get_if<UsageError>(&computed)) return *error;
  const Result& result = std::get<Result>(computed);
  return Written{format(result, style), status(result)};
}

// valores and tabela always end with status_done; only teste and f take their status from the
// test's decision.
template <typename Result>
int done(const Result&) {
  return status_done;
}
int test_status(const TestResult& result) { return decision_status(result.test.decision); }
int ratio_status(const RatioResult& result) { return decision_status(result.test.decision); }

Steps run_values(const Arguments& arguments, const OutputStyle& style) {
  return run_steps(arguments, style, values_request, compute_values, format_values, done<ValuesResult>);
}
Steps run_test(const Arguments& arguments, const OutputStyle& style) {
  return run_steps(arguments, style, test_request, compute_test, format_test, test_status);
}
Steps run_table(const Arguments& arguments, const OutputStyle& style) {
  return run_steps(arguments, style, table_request, compute_table, format_table, done<TableResult>);
}
Steps run_ratio(const Arguments& arguments, const OutputStyle& style) {
  return run_steps(arguments, style, ratio_request, compute_ratio, format_ratio, ratio_status);
}

// Every table lists formato, ponto and casas because output_style reads them for each command;
// parse_arguments would refuse any of them missing from a table as unknown. alfa and graus are
// repeated for valores and tabela but single for teste.
constexpr KnownOption values_options[] = {
    {"alfa", Arity::repeated}, {"graus", Arity::repeated}, {"legado", Arity::flag},
    {"formato", Arity::single}, {"ponto", Arity::flag},     {"casas", Arity::single},
};
constexpr KnownOption test_options[] = {
    {"alfa", Arity::single},           {"graus", Arity::single},          {"observacoes", Arity::single},
    {"incognitas", Arity::single},     {"defeito", Arity::single},        {"s0", Arity::single},
    {"s0-quadrado", Arity::single},    {"vtpv", Arity::single},           {"sigma0", Arity::single},
    {"sigma0-quadrado", Arity::single}, {"forma", Arity::single},         {"alfa0", Arity::single},
    {"beta0", Arity::single},          {"potencia", Arity::single},       {"testes-locais", Arity::flag},
    {"formato", Arity::single},        {"ponto", Arity::flag},            {"casas", Arity::single},
};
constexpr KnownOption table_options[] = {
    {"alfa", Arity::repeated}, {"graus", Arity::repeated}, {"escala", Arity::single},
    {"formato", Arity::single}, {"ponto", Arity::flag},    {"casas", Arity::single},
};
constexpr KnownOption ratio_options[] = {
    {"alfa", Arity::single},   {"s1", Arity::single},      {"s1-quadrado", Arity::single},
    {"graus1", Arity::single}, {"s2", Arity::single},      {"s2-quadrado", Arity::single},
    {"graus2", Arity::single}, {"formato", Arity::single}, {"ponto", Arity::flag},
    {"casas", Arity::single},
};

struct Command {
  std::string_view word;
  std::span<const KnownOption> options;
  bool takes_positionals;
  std::string_view help;
  Steps (*run)(const Arguments&, const OutputStyle&);
};

// Only valores takes positional words.
constexpr std::array<Command, 4> commands{{
    {"valores", values_options, true, values_help, run_values},
    {"teste", test_options, false, test_help, run_test},
    {"tabela", table_options, false, table_help, run_table},
    {"f", ratio_options, false, ratio_help, run_ratio},
}};

const Command* find_command(std::string_view word) {
  const auto found = std::find_if(commands.begin(), commands.end(), [&](const Command& c) { return c.word == word; });
  return found == commands.end() ? nullptr : &*found;
}

std::string error_line(std::string_view command, const UsageError& error) {
  std::string line = "quiquadrado " + std::string(command) + ": ";
  // For example, "quiquadrado teste: --alfa: falta o valor". With an empty option (bad encoding or
  // an unexpected positional word), the reason follows the command's name directly.
  if (!error.option.empty()) line += error.option + ": ";
  return line + error.reason + "\n";
}

}  // namespace

bool is_command(std::string_view word) { return find_command(word) != nullptr; }

std::optional<CommandOutcome> command_outcome(std::span<const std::string_view> arguments, text::Codeset codeset) {
  // arguments[0] is the program, so naming a command needs at least two words. Otherwise nothing
  // is returned and the caller handles the words.
  if (arguments.size() < 2) return std::nullopt;
  const Command* command = find_command(arguments[1]);
  if (command == nullptr) return std::nullopt;

  const auto failed = [&](const UsageError& error) {
    return CommandOutcome{status_error, "", error_line(command->word, error)};
  };
  auto parsed = parse_arguments(arguments.subspan(2), command->options, command->takes_positionals);
  if (const UsageError* error = std::get_if<UsageError>(&parsed)) return failed(*error);
  const Arguments& given = std::get<Arguments>(parsed);
  // --help is answered before the output style is read, so "--help --formato xml" still prints the
  // help. An error from parse_arguments, such as an unknown option after --help, is reported
  // instead.
  if (given.help) return CommandOutcome{status_done, std::string(command->help), ""};
  auto style = output_style(given);
  if (const UsageError* error = std::get_if<UsageError>(&style)) return failed(*error);
  std::get<OutputStyle>(style).stand_ins = codeset != text::Codeset::utf8;
  Steps steps = command->run(given, std::get<OutputStyle>(style));
  if (const UsageError* error = std::get_if<UsageError>(&steps)) return failed(*error);
  Written& written = std::get<Written>(steps);
  return CommandOutcome{written.status, std::move(written.out), ""};
}

std::optional<int> run_command(std::span<const char* const> arguments, text::Codeset codeset, std::ostream& out,
                               std::ostream& err) {
  std::vector<std::string_view> words;
  // A null entry reads as an empty word instead of being dereferenced.
  for (const char* argument : arguments) words.emplace_back(argument == nullptr ? "" : argument);
  std::optional<CommandOutcome> outcome = command_outcome(words, codeset);
  if (!outcome) return std::nullopt;
  // Standard output is written, flushed and its state checked before anything goes to err. A
  // failed write turns into status 2 with its own error line, and the outcome's err text is then
  // not written.
  if (!outcome->out.empty()) {
    out << for_codeset(outcome->out, codeset);
    out.flush();
    if (!out) {
      // words[1] exists, since an outcome is returned only when that word named a command.
      err << for_codeset("quiquadrado " + std::string(words[1]) + ": erro ao escrever na saída padrão\n", codeset)
          << std::flush;
      return status_error;
    }
  }
  if (!outcome->err.empty()) err << for_codeset(outcome->err, codeset) << std::flush;
  return outcome->status;
}

}  // namespace quiquadrado::commands
