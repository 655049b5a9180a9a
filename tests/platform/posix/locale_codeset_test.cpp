// The locale's codeset on POSIX: LC_CTYPE as the environment sets it, named by nl_langinfo. The
// one-byte locales are made for the test by localedef, in a folder of its own named by LOCPATH.
#include <gtest/gtest.h>
#include <langinfo.h>
#include <stdlib.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/open_backend.hpp"
#include "text/encoding.hpp"

namespace quiquadrado::platform {
namespace {

using text::Codeset;
using text::codeset_from_name;
using text::codeset_name;

// The variables a test sets, put back however it ends, with LC_CTYPE back to "C"; the locales it
// made, removed.
class EncodingLocale : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name, value->c_str(), 1);
      } else {
        ::unsetenv(name);
      }
    }
    std::setlocale(LC_CTYPE, "C");
  }

  void set(const char* name, const std::string& value) {
    for (const auto& [saved, old] : saved_) {
      if (std::string(saved) == name) return void(::setenv(name, value.c_str(), 1));
    }
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old == nullptr ? std::nullopt : std::optional<std::string>(old));
    ::setenv(name, value.c_str(), 1);
  }

  // A folder of its own for the one-byte locales, made by localedef, removed with the test.
  std::string make_locales() {
    char pattern[] = "/tmp/quiquadrado-locales-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return {};
    folder_ = pattern;
    for (const char* charmap : {"ISO-8859-1", "ISO-8859-15", "CP1252"}) {
      const std::string command =
          std::string("localedef -c -i pt_BR -f ") + charmap + " " + folder_ + "/pt_BR." + charmap + " >/dev/null 2>&1";
      // Warnings make its status 1: the files tell whether the locale was made.
      [[maybe_unused]] const int status = std::system(command.c_str());
    }
    return folder_;
  }
  ~EncodingLocale() override {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

 private:
  std::string folder_;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// The codeset comes from LC_CTYPE as the environment sets it.
TEST_F(EncodingLocale, TakesLcCtypeFromTheEnvironment) {
  for (const char* const locale : {"C.UTF-8", "C"}) {
    if (std::setlocale(LC_CTYPE, locale) == nullptr) continue;  // not installed here
    std::setlocale(LC_CTYPE, "C");
    set("LC_ALL", locale);
    const Codeset codeset = locale_codeset();
    const char* const now = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(std::string(now), locale);
    EXPECT_EQ(codeset_name(codeset), codeset_name(codeset_from_name(nl_langinfo(CODESET))));
  }
}

// A one-byte locale gives its own codeset, so that accents are written as that locale's bytes.
TEST_F(EncodingLocale, OneByteLocalesGiveTheirCodeset) {
  struct Case {
    const char* charmap;
    Codeset codeset;
  };
  const Case cases[] = {
      {"ISO-8859-1", Codeset::latin1},
      {"ISO-8859-15", Codeset::latin9},
      {"CP1252", Codeset::cp1252},
  };
  const std::string folder = make_locales();
  set("LOCPATH", folder);
  for (const Case& c : cases) {
    const std::string locale = std::string("pt_BR.") + c.charmap;
    ASSERT_TRUE(std::filesystem::exists(folder + "/" + locale + "/LC_CTYPE"))
        << "localedef (Debian's locales package) made no " << locale;
    set("LC_ALL", locale);
    EXPECT_EQ(codeset_name(locale_codeset()), codeset_name(c.codeset)) << locale;
    EXPECT_STREQ(nl_langinfo(CODESET), c.charmap);
    // Windows-1252 text as the locale's bytes: the same bytes for these accents, not UTF-8's.
    EXPECT_EQ(text::encode("Observa\xe7\xf5" "es", locale_codeset()), "Observa\xe7\xf5" "es") << locale;
  }
}

}  // namespace
}  // namespace quiquadrado::platform
