// Runs the built program as a user would in a pipe: standard input from a file, standard output
// and standard error captured, the exit status read. One implementation per system
// (posix/piped_run.cpp, windows/piped_run.cpp), chosen by the build.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quiquadrado::test_support {

struct Outcome {
  std::string out;  // standard output
  std::string err;  // standard error
  int status = -1;  // exit status, or 128 + signal
};

// A scratch folder for one test's files, removed with the runner.
class PipedRunner {
 public:
  PipedRunner();
  ~PipedRunner();
  PipedRunner(const PipedRunner&) = delete;
  PipedRunner& operator=(const PipedRunner&) = delete;

  // Runs program with the arguments and typed as its standard input, in the locale given. With unwritable_output
  // its standard output refuses every write (a full device on POSIX; on Windows a file opened
  // for reading only), and out stays empty.
  Outcome run(const std::string& program, const std::string& typed, bool unwritable_output = false,
              const char* locale = "C.UTF-8", const std::vector<std::string>& arguments = {});

 private:
  std::string dir_;  // the scratch folder
};

// The whole of a file, as bytes.
inline std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace quiquadrado::test_support
