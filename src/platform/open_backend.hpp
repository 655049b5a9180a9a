// What the platform gives the console: the codeset of the user's locale, the back end for this
// run, and the way a run ended by Ctrl-C leaves the process. Declared here, defined once per
// platform (platform/posix, platform/windows, platform/web), so that main is the same everywhere.
#pragma once

#include <memory>

#include "console/backend.hpp"
#include "text/encoding.hpp"

namespace quiquadrado::platform {

// Sets the locale's character handling from the environment and answers its codeset. Where the
// C library translates line ends (Windows), the standard streams become bytes as they are, so
// that "\n" stays one byte on the way out, as on every other system.
text::Codeset locale_codeset();

// The back end for this run: the full-screen console where standard input and output are a
// terminal that can take it, else the plain back end over the standard streams. Never null.
std::unique_ptr<console::Backend> open_backend(text::Codeset codeset);

// Ends the process as Ctrl-C ends a program on this platform: by SIGINT with its default action
// on POSIX (status 130 in the shell), with status 130 on Windows. Called once the back end is
// gone, so the terminal has been given back.
[[noreturn]] void end_interrupted();

}  // namespace quiquadrado::platform
