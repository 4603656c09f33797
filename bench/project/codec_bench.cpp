// Reads (parse + normalise) and writes (serialise + atomic save) one project file
// several times and prints the first and the median time of each. The first read
// runs in a fresh process, so it includes the cost of touching new memory.
//
//   bench_project_codec FILE.vlpf [ROUNDS]
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/project/project_file.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "Usage: bench_project_codec FILE.vlpf [ROUNDS]\n");
    return 2;
  }
  namespace project = vorlith::engine::project;
  const std::filesystem::path input = argv[1];
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  const auto output = input.parent_path() / (input.stem().string() + ".bench-out.vlpf");

  std::vector<double> reads;
  std::vector<double> writes;
  project::Json document;
  try {
    for (int i = 0; i < rounds; ++i) {
      auto start = Clock::now();
      document = project::read_project_file(input);
      reads.push_back(since(start));
      start = Clock::now();
      project::write_project_file(output, document);
      writes.push_back(since(start));
    }
  } catch (const project::ProjectFileError& error) {
    std::fprintf(stderr, "%s: %s (%s)\n", input.c_str(), error.what(), error.detail().c_str());
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  std::filesystem::remove(output);
  const double megabytes = static_cast<double>(std::filesystem::file_size(input)) / 1e6;
  std::printf("file: %s (%.1f MB), %d rounds\n", input.c_str(), megabytes, rounds);
  std::printf("read + normalise: first %.0f ms, median %.0f ms (goal 250 ms)\n", reads.front(), median(reads));
  std::printf("write (atomic):   first %.0f ms, median %.0f ms (goal 250 ms)\n", writes.front(), median(writes));
  return 0;
}
