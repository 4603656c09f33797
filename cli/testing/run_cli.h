#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vorlith::cli::testing {

// What one run of the real vorlith-cli printed and how it ended.
struct CliRun {
  int code;
  std::string out;
  std::string err;
  std::string output;  // out, then err: for checks that do not care which stream
};

// Runs `vorlith-cli ARGS` as a separate process, as a writer's shell would.
inline CliRun run_cli(const std::string& args) {
  static std::atomic<int> counter{0};
  const auto err_file = std::filesystem::temp_directory_path() /
                        ("vorlith-cli-err-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  const std::string command = std::string(VORLITH_CLI) + " " + args + " 2>" + err_file.string();
  CliRun run{};
  FILE* pipe = ::popen(command.c_str(), "r");
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(err_file);
  run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::filesystem::remove(err_file);
  run.output = run.out + run.err;
  return run;
}

}  // namespace vorlith::cli::testing
