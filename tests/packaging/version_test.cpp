// The version of project() is the one the files written by hand carry too: the manual page's
// footer and the Debian changelog's latest entry. Changing one without the others shows here.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <string_view>

#include "dialogue/version.hpp"

namespace quiquadrado {
namespace {

struct VersionedFile {
  const char* path;
  const char* line;  // the line that names the version: a regular expression, the version its group
};

const VersionedFile versioned_files[] = {
    {QUIQUADRADO_SOURCE_DIR "/docs/quiquadrado.1", R"re(^\.TH QUIQUADRADO 1 "[^"]*" "quiquadrado ([^"]*)")re"},
    {QUIQUADRADO_SOURCE_DIR "/packaging/debian/changelog", R"re(^quiquadrado \(([^)]*)\) )re"},
};

// The version the first line that matches `line` names; empty when no line does.
std::string version_named_in(const VersionedFile& file) {
  std::ifstream stream(file.path);
  const std::regex line(file.line);
  std::smatch match;
  for (std::string text; std::getline(stream, text);) {
    if (std::regex_search(text, match, line)) {
      return match[1].str();
    }
  }
  return {};
}

TEST(Version, EveryFileNamesTheVersionOfTheBuild) {
  for (const VersionedFile& file : versioned_files) {
    EXPECT_EQ(version_named_in(file), dialogue::program_version) << file.path;
  }
}

}  // namespace
}  // namespace quiquadrado
