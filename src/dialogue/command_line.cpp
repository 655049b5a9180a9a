/*
 * Scans the arguments after the program's name for --help or --version, and the first of the two
 * it meets writes its text to out and decides the exit status. Any other argument is passed over.
 * When neither option appears, nothing is answered and the caller goes on with the run.
 */
#include "dialogue/command_line.hpp"

#include <string_view>

#include "dialogue/dialogue.hpp"
#include "dialogue/version.hpp"
#include "errors/output_error.hpp"

namespace quiquadrado::dialogue {

namespace {

// Windows-1252, like every text of the program: \xe1 a-acute, \xe2 a-circumflex, \xe7 c-cedilla,
// \xe9 e-acute, \xea e-circumflex, \xed i-acute, \xf3 o-acute, \xf5 o-tilde, \xfa u-acute,
// \xc7 C-cedilla, \xc3 A-tilde.
constexpr std::string_view usage_text =
    "Uso: quiquadrado [--help | --version]\n"
    "  ou: quiquadrado COMANDO [OP\xc7\xc3O]...\n"
    "\n"
    "D\xe1 os dois valores cr\xedticos da distribui\xe7\xe3o qui-quadrado com que se testa, no\n"
    "ajustamento de observa\xe7\xf5" "es, se o sigma zero a posteriori \xe9 estatisticamente\n"
    "igual ao sigma zero a priori. Digite o n\xedvel de signific\xe2ncia alfa na forma\n"
    "decimal (0.05 para 5%) e o n\xfamero de graus de liberdade; o programa escreve os\n"
    "valores cujas probabilidades na cauda inferior s\xe3o alfa/2 e 1 - alfa/2,\n"
    "explica o teste e termina.\n"
    "\n"
    "Num terminal, o programa desenha a sua pr\xf3pria janela. Com a entrada ou a sa\xed" "da\n"
    "redirecionada, l\xea os valores da entrada padr\xe3o e escreve a tela como texto:\n"
    "\n"
    "    printf '0.05\\n10\\n' | quiquadrado\n"
    "\n"
    "Para scripts e relat\xf3rios, os comandos escrevem texto, CSV ou JSON e\n"
    "terminam: valores (os dois valores cr\xedticos), teste (o teste global do\n"
    "ajustamento), tabela (uma tabela de valores cr\xedticos) e f (o teste F de dois\n"
    "ajustamentos); quiquadrado COMANDO --help mostra as op\xe7\xf5" "es de cada um.\n"
    "\n"
    "Op\xe7\xf5" "es:\n"
    "    --help     mostra este texto e termina\n"
    "    --version  mostra a vers\xe3o e termina\n"
    "\n"
    "Manual: man quiquadrado\n";

}  // namespace

std::optional<int> answer_command_line(std::span<const char* const> arguments, text::Codeset codeset,
                                       std::ostream& out, std::ostream& err) {
  // Index 0 is the program's name and is skipped. For "quiquadrado x --version --help", x is
  // passed over and --version answers before --help is reached.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    // A null entry is read as the empty argument, which matches neither option and is ignored.
    const std::string_view argument = arguments[i] == nullptr ? std::string_view() : arguments[i];
    if (argument == "--help") {
      // The usage text is held in Windows-1252 and converted here to the output's codeset.
      out << text::encode(usage_text, codeset);
    } else if (argument == "--version") {
      out << "quiquadrado " << program_version << '\n';
    } else {
      continue;
    }
    // Flushing before the test makes a write lost in the buffer show in the stream's state.
    out.flush();
    if (out) return 0;
    // The failure is told in the same one-line form a run ends with, and the answer becomes status
    // 1.
    report_output_error(err, OutputError(standard_output_error));
    return 1;
  }
  return std::nullopt;
}

}  // namespace quiquadrado::dialogue
