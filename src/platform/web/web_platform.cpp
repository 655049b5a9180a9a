// The console's platform in a web page: UTF-8, the page's terminal for the run, told as plain
// text to the page as well (else the plain back end over the standard streams, as under node
// without a terminal), and the end of a run after Ctrl-C.
#include <emscripten.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string_view>
#include <utility>

#include "errors/interrupted.hpp"
#include "console/plain_backend.hpp"
#include "console/transcribed_backend.hpp"
#include "platform/open_backend.hpp"
#include "platform/web/web_terminal.hpp"
#include "terminal/terminal_console.hpp"

// The run as plain text, to the page's listener (web_terminal.js: qqTranscript).
// clang-format off
EM_JS(void, qq_transcript, (const char* text, int size), {
  Module["qqTranscript"](HEAPU8.subarray(text, text + size));
});
// clang-format on

namespace quiquadrado::platform {

// Browsers and xterm.js speak UTF-8 only.
text::Codeset locale_codeset() { return text::Codeset::utf8; }

std::unique_ptr<console::Backend> open_backend(text::Codeset codeset) {
  terminal::DeviceOpening opening = open_web_terminal();
  if (opening.device) {
    return std::make_unique<console::TranscribedBackend>(
        std::make_unique<terminal::TerminalConsole>(std::move(opening.device), text::Codeset::utf8,
                                                    web_terminal_capabilities()),
        [](std::string_view utf8) { qq_transcript(utf8.data(), static_cast<int>(utf8.size())); });
  }
  return std::make_unique<console::PlainBackend>(std::cin, std::cout, std::cerr, codeset);
}

// exit() ends the run from inside the wait for keys too: web_terminal.js takes it as the run's
// end with this status.
void end_interrupted() { std::exit(interrupted_status); }

}  // namespace quiquadrado::platform
