// Starting the built program on POSIX with an environment of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace quiquadrado::test_support {

// Starts program with the given file actions and attributes (either may be null) and the
// arguments given. Its environment holds only LC_ALL=locale and a PATH of the system's folders, so
// that nothing of the environment the tests run in reaches it. Returns its process id, or -1
// after a test failure when it cannot be started.
inline pid_t start_program(const std::string& program, const posix_spawn_file_actions_t* actions,
                           const posix_spawnattr_t* attributes, const std::string& locale = "C.UTF-8",
                           std::vector<std::string> arguments = {}) {
  std::vector<std::string> env_text = {"LC_ALL=" + locale, "PATH=/usr/bin:/bin"};
  std::vector<char*> env;
  for (std::string& entry : env_text) env.push_back(entry.data());
  env.push_back(nullptr);
  std::string path = program;
  std::vector<char*> argv{path.data()};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  if (posix_spawn(&pid, path.c_str(), actions, attributes, argv.data(), env.data()) != 0) {
    ADD_FAILURE() << "cannot start " << program;
    return -1;
  }
  return pid;
}

}  // namespace quiquadrado::test_support
