#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/common/error.h"

// JSON text in and out of the engine's document model (nlohmann::json, the same
// type the bridge carries). The parser behind it stays in json_text.cpp.
namespace vorlith::engine::project {

using Json = nlohmann::json;

// Containers nested deeper than this are refused: no project needs more than a
// handful of levels, and the limit keeps every later walk of the tree shallow.
inline constexpr std::size_t kMaxJsonDepth = 512;

// The text is not UTF-8 JSON, or is nested too deeply; the message says where
// and what.
class JsonSyntaxError : public std::runtime_error {
 public:
  enum class Cause { Syntax, TooDeep };
  explicit JsonSyntaxError(const std::string& message, Cause cause = Cause::Syntax)
      : std::runtime_error(message), cause_(cause) {}
  Cause cause() const { return cause_; }

 private:
  Cause cause_;
};

Json parse_json(std::string_view text);

// Whether containers in `value` nest deeper than kMaxJsonDepth. Documents that
// did not come through parse_json (the interface's project over the bridge) are
// checked with this before any recursive walk; it walks without recursion.
bool nested_too_deeply(const Json& value);
// Reads the file into memory (files::read_file: regular files only, size capped);
// throws engine::EngineError naming the file when it cannot be read.
Json parse_json_file(const std::filesystem::path& path);

// A project that cannot be written as it is (an InvalidInput error): "The
// project cannot be saved: <reason>."
EngineError unsavable(std::string_view reason);

// Where serialised text goes, a piece at a time.
class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void write(std::string_view text) = 0;
};

// Writes JSON with two-space indentation, members in the order given by the
// caller at the top level and in key order inside. Strings that are not UTF-8 are
// refused (unsavable) rather than written as a broken file.
class JsonWriter {
 public:
  explicit JsonWriter(TextSink& sink);
  ~JsonWriter();
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  void begin_object();
  void member(std::string_view key, const Json& value);
  void end_object();
  // Hands what is buffered to the sink; also done when the buffer grows large.
  void flush();

 private:
  void value(const Json& value, int depth);
  void string(std::string_view text);
  void newline(int depth);
  void spill();

  TextSink& sink_;
  std::string buffer_;
  bool first_member_ = true;
};

std::string to_json_text(const Json& value);

}  // namespace vorlith::engine::project
