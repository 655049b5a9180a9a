// A command run in-process from its words, as the shell would pass them after the program's name;
// a first word that names no command fails the test.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/commands.hpp"

namespace quiquadrado::commands {

inline CommandOutcome run_words(std::vector<std::string> words) {
  words.insert(words.begin(), "quiquadrado");
  const std::vector<std::string_view> views(words.begin(), words.end());
  const std::optional<CommandOutcome> outcome = command_outcome(views);
  if (!outcome) {
    ADD_FAILURE() << "not a command: " << words[1];
    return {};
  }
  return *outcome;
}

}  // namespace quiquadrado::commands
