/*
 * Turns one subcommand's argument list into Options, following an OptionSpec. parse_options walks
 * the arguments once, left to right, and sorts each into a flag, a valued option or a file
 * operand. Only after the walk does it check the file count and the required options, throwing
 * UsageError with a message that names every requirement. split_list breaks up comma-separated
 * option values.
 */
#include "cli/options.h"

#include <algorithm>

#include "engine/common/text.h"

namespace vorlith::cli {

namespace {

bool listed(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// "FILE, --format and -o are required"
std::string missing_message(const OptionSpec& accepted) {
  std::vector<std::string> parts;
  // Parts are joined as "A", "A and B" or "A, B and C", and a single part takes "is".
  if (accepted.min_files > 0) parts.push_back(accepted.min_files == 1 ? "FILE" : "the files");
  parts.insert(parts.end(), accepted.required.begin(), accepted.required.end());
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text + (parts.size() == 1 ? " is required" : " are required");
}

}  // namespace

// True for a flag and for any valued option that was given, even with an empty value.
bool Options::has(std::string_view option) const { return values_.count(option) > 0 || flags_.count(option) > 0; }

std::string Options::value(std::string_view option, std::string_view fallback) const {
  const auto it = values_.find(option);
  return it == values_.end() ? std::string(fallback) : it->second;
}

// Flags are matched before valued options. The argument after a valued option is always taken as
// its value, even when it starts with "-". The "=" form works only for names starting with "--". A
// repeated option keeps its last value, and a lone "-" counts as a file.
Options parse_options(const std::vector<std::string>& args, const OptionSpec& accepted) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (listed(accepted.flags, arg)) {
      options.flags_.insert(arg);
      continue;
    }
    if (listed(accepted.with_value, arg)) {
      if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
      options.values_[arg] = args[++i];
      continue;
    }
    if (const auto equals = arg.find('='); arg.starts_with("--") && equals != std::string::npos &&
                                           listed(accepted.with_value, arg.substr(0, equals))) {
      options.values_[arg.substr(0, equals)] = arg.substr(equals + 1);
      continue;
    }
    if (arg.starts_with("-") && arg.size() > 1) throw UsageError("unknown option '" + arg + "'");
    if (options.files_.size() >= accepted.max_files) throw UsageError("unexpected argument '" + arg + "'");
    options.files_.push_back(arg);
  }
  const bool all_required = std::all_of(accepted.required.begin(), accepted.required.end(),
                                        [&](const std::string& name) { return options.values_.count(name) > 0; });
  if (options.files_.size() < accepted.min_files || !all_required) throw UsageError(missing_message(accepted));
  return options;
}

// The loop runs while start <= size, so the piece after the last comma is still read: "a,,b,"
// gives {"a", "b"}, and an empty list gives no parts.
std::vector<std::string> split_list(std::string_view list) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    std::string part = engine::trim(list.substr(start, end - start));
    if (!part.empty()) parts.push_back(std::move(part));
    start = end + 1;
  }
  return parts;
}

}  // namespace vorlith::cli
