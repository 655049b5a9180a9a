/*
 * POSIX implementation of PipedRunner. The constructor makes a unique scratch folder under /tmp;
 * run writes the typed text to a file there, starts the program with its three standard streams
 * redirected to files, waits for it and reads back what it wrote. Each run overwrites the previous
 * run's files, and the destructor removes them and the folder.
 */
#include "support/piped_run.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/posix/start_program.hpp"

namespace quiquadrado::test_support {

namespace {
constexpr const char* unwritable_device = "/dev/full";  // every write fails: no space left
}  // namespace

PipedRunner::PipedRunner() {
  // mkdtemp replaces the XXXXXX in place, so pattern then holds the created folder's name.
  char pattern[] = "/tmp/quiquadrado-e2e-XXXXXX";
  if (mkdtemp(pattern) == nullptr) ADD_FAILURE() << "no scratch folder";
  dir_ = pattern;
}

PipedRunner::~PipedRunner() {
  for (const char* name : {"/in", "/out", "/err"}) std::remove((dir_ + name).c_str());
  // rmdir removes only an empty folder, which is why the three files go first.
  rmdir(dir_.c_str());
}

Outcome PipedRunner::run(const std::string& program, const std::string& typed, bool unwritable_output,
                         const char* locale, const std::vector<std::string>& arguments) {
  const std::string in = dir_ + "/in";
  const std::string out = unwritable_output ? unwritable_device : dir_ + "/out";
  const std::string err = dir_ + "/err";
  // The temporary stream is closed at the end of this statement, before the child opens the file.
  std::ofstream(in, std::ios::binary) << typed;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  // O_TRUNC keeps a longer earlier output from showing through; on /dev/full the open succeeds but
  // every write fails.
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

  Outcome outcome;
  const pid_t pid = start_program(program, &actions, nullptr, locale, arguments);
  posix_spawn_file_actions_destroy(&actions);
  // start_program has already recorded the failure; the outcome keeps status -1 and empty texts.
  if (pid < 0) return outcome;
  int wait_status = 0;
  waitpid(pid, &wait_status, 0);
  // A process killed by signal 11 gives 128 + 11 = 139.
  outcome.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  // With unwritable output, out names the device, and there is nothing to read.
  if (!unwritable_output) outcome.out = read_file(out);
  outcome.err = read_file(err);
  return outcome;
}

}  // namespace quiquadrado::test_support
