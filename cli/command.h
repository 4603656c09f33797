#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace vorlith::cli {

// Exit codes shared by every subcommand (listed in --help).
enum ExitCode : int {
  kOk = 0,
  kProblemFound = 1,  // the input was read and is invalid, or the check found problems
  kUsage = 2,         // wrong arguments
  kIoError = 3,       // a file could not be read or written
};

// A subcommand parses its arguments with parse_options (cli/options.h) and lets
// failures propagate: main turns a UsageError into kUsage with the usage text, and
// an engine::EngineError into the exit code of its kind with its message, so no
// command maps errors of its own.
struct CliCommand {
  std::string name;
  std::string summary;  // one line for the overview
  std::string usage;    // the full help of the subcommand
  std::function<int(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)> run;
};

// Subcommands register themselves from their own source file:
//   static const RegisterCliCommand kCheck{{"check", "…", "…", run_check}};
std::vector<CliCommand>& cli_commands();

struct RegisterCliCommand {
  explicit RegisterCliCommand(CliCommand command) { cli_commands().push_back(std::move(command)); }
};

}  // namespace vorlith::cli
