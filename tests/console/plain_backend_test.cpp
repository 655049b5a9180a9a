// The plain back end's rules for typed lines and what it writes, in memory: one table of cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "console/plain_backend.hpp"
#include "support/escaped.hpp"

namespace quiquadrado::console {
namespace {

// Typed bytes as a non-blocking descriptor delivers them: at each '|' the source has no byte
// yet (end of file with EAGAIN), then the bytes after it.
class NonBlockingInput final : public std::streambuf {
 public:
  explicit NonBlockingInput(std::string_view typed) {
    for (std::size_t start = 0;;) {
      const std::size_t bar = typed.find('|', start);
      chunks_.emplace_back(typed.substr(start, bar - start));
      if (bar == std::string_view::npos) break;
      start = bar + 1;
    }
  }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (next_ == chunks_.size()) {
      errno = 0;
      return traits_type::eof();
    }
    if (next_ > 0 && !gap_given_) {
      gap_given_ = true;
      errno = EAGAIN;
      return traits_type::eof();
    }
    gap_given_ = false;
    std::string& chunk = chunks_[next_++];
    if (chunk.empty()) return underflow();
    setg(chunk.data(), chunk.data(), chunk.data() + chunk.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::vector<std::string> chunks_;
  std::size_t next_ = 0;
  bool gap_given_ = false;
};

enum class Wait { none, waits, cannot };  // no wait given; a wait that sees a byte; one that cannot wait

struct Case {
  std::string_view typed;           // '|': no byte yet on a non-blocking input
  text::Codeset codeset;
  bool echo;                        // the back end echoes typed lines (not on a terminal too plain)
  Wait wait;
  std::vector<std::string> lines;   // the lines read, a prompt before each, until there is none
  std::string_view out;             // standard output, the error report's line break included
};

using text::Codeset;

const Case cases[] = {
    {"1\n2\n", Codeset::utf8, true, Wait::none, {"1", "2"}, "> 1\n> 2\n"},
    // A carriage return before the newline is dropped; anywhere else it is a character.
    {"1\r\n\r\n", Codeset::utf8, true, Wait::none, {"1", ""}, "> 1\n> \n"},
    {"1\r2\n", Codeset::utf8, true, Wait::none, {"1\r2"}, "> 1?2\n"},
    // Control characters go into the line and are echoed as '?'.
    {"a\x01\x1b[A\x7f\n", Codeset::utf8, true, Wait::none, {"a\x01\x1b[A\x7f"}, "> a??[A?\n"},
    // No bytes at all: no line. An empty line is a line; the last one needs no newline.
    {"", Codeset::utf8, true, Wait::none, {}, ""},
    {"\n", Codeset::utf8, true, Wait::none, {""}, "> \n"},
    {"7", Codeset::utf8, true, Wait::none, {"7"}, "> 7\n"},
    // A Tab is eight blanks.
    {"\t5\n", Codeset::utf8, true, Wait::none, {"        5"}, ">         5\n"},
    // The typed codeset in, the output codeset out; the line is Windows-1252.
    {"\xc3\xa7\xe2\x82\xac\n", Codeset::utf8, true, Wait::none, {"\xe7\x80"}, "> \xc3\xa7\xe2\x82\xac\n"},
    {"\xe7\n", Codeset::latin1, true, Wait::none, {"\xe7"}, "> \xe7\n"},
    {"\xa4\n", Codeset::latin9, true, Wait::none, {"\x80"}, "> \xa4\n"},
    // A non-blocking input with no byte yet is waited for, not taken for its end ...
    {"1|2\n|3\n", Codeset::utf8, true, Wait::waits, {"12", "3"}, "> 12\n> 3\n"},
    // ... but where nobody can wait, the line ends with what came.
    {"1|2\n", Codeset::utf8, true, Wait::cannot, {"1", "2"}, "> 1\n> 2\n"},
    {"1|2\n", Codeset::utf8, true, Wait::none, {"1", "2"}, "> 1\n> 2\n"},
    // A terminal too plain for the console echoes the typing and Enter itself: nothing echoed,
    // and the error report that follows a read starts no line of its own.
    {"1\n2\n", Codeset::utf8, false, Wait::none, {"1", "2"}, "> > "},
};

TEST(PlainBackend, TypedLinesEchoAndTheErrorReport) {
  for (const Case& c : cases) {
    const std::string name = quiquadrado::testing::escaped(c.typed);
    NonBlockingInput typed(c.typed);
    std::istream in(&typed);
    std::ostringstream out;
    std::ostringstream err;
    int waits = 0;
    InputWait wait;
    if (c.wait != Wait::none) {
      wait = [&waits, &c] {
        ++waits;
        return c.wait == Wait::waits;
      };
    }
    PlainBackend backend(in, out, err, c.codeset, wait);
    backend.echo_typed_lines(c.echo);

    std::vector<std::string> lines;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      backend.write_text("> ");
      const std::optional<std::string> line = backend.read_line();
      if (!line) break;
      lines.push_back(*line);
    }
    backend.report_error("run-time error ", "F6101");
    EXPECT_EQ(backend.read_line(), std::nullopt) << name;  // the input is at its end
    EXPECT_EQ(lines, c.lines) << name;
    EXPECT_EQ(quiquadrado::testing::escaped(out.str()), quiquadrado::testing::escaped(c.out)) << name;
    EXPECT_EQ(err.str(), "run-time error F6101\n") << name;
    const auto gaps = static_cast<int>(std::count(c.typed.begin(), c.typed.end(), '|'));
    EXPECT_EQ(waits, c.wait == Wait::none ? 0 : c.wait == Wait::cannot ? 1 : gaps) << name;
  }
}

}  // namespace
}  // namespace quiquadrado::console
