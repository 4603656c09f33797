#pragma once

#include <initializer_list>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vorlith::cli {

// Wrong arguments: main prints the message and the command's usage and exits with
// kUsage.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a subcommand accepts besides --help.
struct OptionSpec {
  std::vector<std::string> with_value;  // "--format", "-o": the next argument (or "--format=…") is the value
  std::vector<std::string> flags;       // "--all": no value
  std::size_t min_files = 1;            // operands (files), in the order given
  std::size_t max_files = 1;
  std::vector<std::string> required;    // options that must be given
};

// The parsed arguments of one run.
class Options {
 public:
  const std::vector<std::string>& files() const { return files_; }
  const std::string& file(std::size_t index = 0) const { return files_.at(index); }
  bool has(std::string_view option) const;
  // The option's value, or `fallback` when it was not given.
  std::string value(std::string_view option, std::string_view fallback = {}) const;

 private:
  friend Options parse_options(const std::vector<std::string>& args, const OptionSpec& accepted);
  std::vector<std::string> files_;
  std::map<std::string, std::string, std::less<>> values_;
  std::set<std::string, std::less<>> flags_;
};

// Throws UsageError naming what is wrong: an unknown option, an option without its
// value, too few or too many files, a required option missing.
Options parse_options(const std::vector<std::string>& args, const OptionSpec& accepted);

// "a, b,c" -> {"a", "b", "c"}: comma-separated names, trimmed, empty ones dropped.
std::vector<std::string> split_list(std::string_view list);

}  // namespace vorlith::cli
