// vorlith-cli: the document engine from a terminal.
#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "cli/options.h"
#include "engine/common/error.h"
#include "vorlith/version.h"

namespace vorlith::cli {

// A function-local static, so the list exists on first use no matter in which order other
// translation units are initialised.
std::vector<CliCommand>& cli_commands() {
  static std::vector<CliCommand> commands;
  return commands;
}

namespace {

// Sorts a copy by name, so the registry's own order is left unchanged. Names are padded to 10
// columns: "spell" gets 5 spaces, and a name of 10 or more characters gets one.
void print_overview(std::ostream& out) {
  auto commands = cli_commands();
  std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  out << "Usage: vorlith-cli COMMAND [ARGS...]\n"
         "       vorlith-cli COMMAND --help\n\n"
         "Commands:\n";
  for (const auto& command : commands) {
    out << "  " << command.name << std::string(command.name.size() < 10 ? 10 - command.name.size() : 1, ' ')
        << command.summary << "\n";
  }
  out << "\nExit codes:\n"
         "  0  success\n"
         "  1  the input is invalid, or the check found problems\n"
         "  2  wrong arguments\n"
         "  3  a file could not be read or written\n";
}

// The one mapping of engine failures to exit codes.
int exit_code_for(engine::ErrorKind kind) {
  // Covers every listed kind; the return after the switch handles any other value of the enum.
  switch (kind) {
    case engine::ErrorKind::InvalidInput:
      return kProblemFound;
    case engine::ErrorKind::InvalidRequest:
      return kUsage;
    case engine::ErrorKind::FileAccess:
      return kIoError;
  }
  return kIoError;
}

// "vorlith-cli check: story.vlpf: Invalid .vlpf file.", then the exact problem
// indented on the next line. The file is named once (a file error's own message
// names it already).
void report(std::ostream& err, const std::string& command, const engine::EngineError& error) {
  err << "vorlith-cli " << command << ": ";
  const std::string file = error.file().string();
  // The file is printed only when the engine's message does not already contain its path.
  if (!file.empty() && std::string_view(error.what()).find(file) == std::string_view::npos) err << file << ": ";
  err << error.what() << "\n";
  if (!error.detail().empty()) err << "  " << error.detail() << "\n";
}

}  // namespace

// args excludes the program name. Checks run in this order: no arguments prints the overview to
// err and returns kUsage; help and --version need no command; then the command is looked up by
// exact name.
int main_with(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    print_overview(err);
    return kUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    print_overview(out);
    return kOk;
  }
  if (args[0] == "--version") {
    out << "vorlith-cli " << vorlith::kVersion << "\n";
    return kOk;
  }
  const auto& commands = cli_commands();
  const auto it = std::find_if(commands.begin(), commands.end(), [&](const auto& c) { return c.name == args[0]; });
  if (it == commands.end()) {
    err << "vorlith-cli: unknown command '" << args[0] << "'. Run 'vorlith-cli --help' for the list.\n";
    return kUsage;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  // A --help or -h anywhere after the command prints its usage and exits 0 without parsing the
  // other arguments, even wrong ones.
  if (std::find_if(rest.begin(), rest.end(), [](const auto& a) { return a == "--help" || a == "-h"; }) != rest.end()) {
    out << it->usage;
    return kOk;
  }
  // UsageError must be caught before std::exception, which it derives from, or a wrong argument
  // would exit with kIoError instead of kUsage.
  try {
    return it->run(rest, out, err);
  } catch (const UsageError& error) {
    err << "vorlith-cli " << it->name << ": " << error.what() << "\n" << it->usage;
    return kUsage;
  } catch (const engine::EngineError& error) {
    report(err, it->name, error);
    return exit_code_for(error.kind());
  } catch (const std::exception& error) {
    // Not the engine's own failure (out of memory, a fault): nothing was written.
    err << "vorlith-cli " << it->name << ": " << error.what() << "\n";
    return kIoError;
  }
}

}  // namespace vorlith::cli

int main(int argc, char** argv) {
  // Skips argv[0], the program name.
  return vorlith::cli::main_with(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
