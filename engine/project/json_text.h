#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

// JSON text in and out of the engine's document model (nlohmann::json, the same
// type the bridge carries). The parser behind it stays in json_text.cpp.
namespace vorlith::engine::project {

using Json = nlohmann::json;

// The text is not UTF-8 JSON; the message says where and what.
class JsonSyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Json parse_json(std::string_view text);
// Maps the file instead of copying it; throws std::runtime_error naming the file
// when it cannot be read.
Json parse_json_file(const std::filesystem::path& path);

// Where serialised text goes, a piece at a time.
class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void write(std::string_view text) = 0;
};

// Writes JSON with two-space indentation, members in the order given by the
// caller at the top level and in key order inside. Strings that are not UTF-8 are
// refused (std::invalid_argument) rather than written as a broken file.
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
