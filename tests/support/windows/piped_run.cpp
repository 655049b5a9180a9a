/*
 * Runs a program as a child process for end-to-end tests, giving it a typed string as standard
 * input and collecting its exit status, standard output and standard error through files in a
 * per-process temporary directory. The constructor creates that directory and the destructor
 * removes it, ignoring errors. run writes the input file, opens the three files as inheritable
 * handles, starts the child with them as its standard handles, waits for it, then reads the files
 * back. With unwritable_output the child's standard output is a read-only handle and the output
 * file is not read back. If the child cannot start, a GoogleTest failure is recorded and a default
 * Outcome returned.
 */
#include "support/piped_run.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace quiquadrado::test_support {

namespace {

HANDLE open_for_child(const std::string& path, DWORD access, DWORD disposition) {
  // The handle is marked inheritable, and CreateProcessA below passes TRUE for inheritance, so the
  // child receives it as a standard handle.
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

PipedRunner::PipedRunner() {
  // Naming the directory after the process id keeps test processes that run at the same time from
  // sharing files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("quiquadrado-e2e-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(dir);
  dir_ = dir.string();
}

PipedRunner::~PipedRunner() {
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

// The locale is the POSIX program's concern: the Windows program's pipes carry UTF-8 whatever it
// is.
Outcome PipedRunner::run(const std::string& program, const std::string& typed, bool unwritable_output,
                         const char*, const std::vector<std::string>& arguments) {
  const std::string in = dir_ + "/in";
  const std::string out = dir_ + "/out";
  const std::string err = dir_ + "/err";
  std::ofstream(in, std::ios::binary) << typed;
  // Creates or empties the output file, so the read-only open with OPEN_EXISTING finds it when
  // output is unwritable.
  std::ofstream(out, std::ios::binary).flush();

  Outcome outcome;
  const HANDLE input = open_for_child(in, GENERIC_READ, OPEN_EXISTING);
  const HANDLE output = unwritable_output ? open_for_child(out, GENERIC_READ, OPEN_EXISTING)
                                          : open_for_child(out, GENERIC_WRITE, CREATE_ALWAYS);
  const HANDLE error = open_for_child(err, GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = error;
  PROCESS_INFORMATION process{};
  // Quoting the program keeps a path with blanks as one word; arguments are appended unquoted.
  std::string command_line = "\"" + program + "\"";
  for (const std::string& argument : arguments) command_line += " " + argument;  // plain words only
  // Short-circuits, so CreateProcessA is tried only when all three handles opened.
  const bool started = input != INVALID_HANDLE_VALUE && output != INVALID_HANDLE_VALUE &&
                       error != INVALID_HANDLE_VALUE &&
                       CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                      nullptr, nullptr, &startup, &process) != 0;
  // The child holds its own inherited copies, so the parent's go now; any that opened are closed
  // even when the start failed.
  for (HANDLE handle : {input, output, error}) {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
  if (!started) {
    ADD_FAILURE() << "cannot start " << program;
    return outcome;
  }
  // No time limit: a child that never exits stalls the test.
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  outcome.status = static_cast<int>(status);
  if (!unwritable_output) outcome.out = read_file(out);
  outcome.err = read_file(err);
  return outcome;
}

}  // namespace quiquadrado::test_support
