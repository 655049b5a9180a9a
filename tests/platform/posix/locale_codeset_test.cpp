// The locale's codeset on POSIX: LC_CTYPE as the environment sets it, named by nl_langinfo.
#include <gtest/gtest.h>
#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/open_backend.hpp"
#include "text/encoding.hpp"

namespace quiquadrado::platform {
namespace {

using text::Codeset;
using text::codeset_from_name;
using text::codeset_name;
using platform::locale_codeset;

// The codeset comes from LC_CTYPE as the environment sets it.
TEST(EncodingLocale, TakesLcCtypeFromTheEnvironment) {
  // LC_ALL and LC_CTYPE as they were, put back however the test ends.
  struct Restore {
    const char* previous = std::getenv("LC_ALL");
    std::string saved = previous == nullptr ? "" : previous;
    ~Restore() {
      if (previous == nullptr) {
        unsetenv("LC_ALL");
      } else {
        setenv("LC_ALL", saved.c_str(), 1);
      }
      std::setlocale(LC_CTYPE, "C");
    }
  } restore;

  for (const char* const locale : {"C.UTF-8", "C"}) {
    if (std::setlocale(LC_CTYPE, locale) == nullptr) continue;  // not installed here
    std::setlocale(LC_CTYPE, "C");
    ASSERT_EQ(setenv("LC_ALL", locale, 1), 0);
    const Codeset codeset = locale_codeset();
    const char* const now = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(std::string(now), locale);
    EXPECT_EQ(codeset_name(codeset), codeset_name(codeset_from_name(nl_langinfo(CODESET))));
  }
}

}  // namespace
}  // namespace quiquadrado::platform
