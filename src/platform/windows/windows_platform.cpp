// The console's platform on Windows: the codeset, the back end for the run (the Windows console,
// else the plain one over the standard streams) and the end of a run after Ctrl-C.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <clocale>
#include <cstdio>
#include <iostream>
#include <memory>
#include <utility>

#include "errors/interrupted.hpp"
#include "console/plain_backend.hpp"
#include "platform/open_backend.hpp"
#include "platform/windows/windows_console.hpp"
#include "terminal/terminal_console.hpp"

namespace quiquadrado::platform {

namespace {

// Standard input, output and error in binary mode, so that "\n" stays one byte on the way out,
// as on every other system (a CR typed before LF is dropped by the reader itself).
void use_binary_standard_streams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace

// The console takes UTF-16 whatever its code page, and pipes carry UTF-8.
text::Codeset locale_codeset() {
  std::setlocale(LC_CTYPE, "");
  use_binary_standard_streams();
  return text::Codeset::utf8;
}

std::unique_ptr<console::Backend> open_backend(text::Codeset codeset) {
  terminal::DeviceOpening opening = open_windows_console();
  if (opening.device) {
    return std::make_unique<terminal::TerminalConsole>(std::move(opening.device), text::Codeset::utf8,
                                                       windows_console_capabilities());
  }
  return std::make_unique<console::PlainBackend>(std::cin, std::cout, std::cerr, codeset);
}

void end_interrupted() {
  std::fflush(nullptr);
  ExitProcess(static_cast<UINT>(interrupted_status));
}

}  // namespace quiquadrado::platform
