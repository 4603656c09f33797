#include "engine/project/json_text.h"

#include <fcntl.h>
#include <simdjson.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace vorlith::engine::project {

namespace od = simdjson::ondemand;

namespace {

Json build(od::value node);

std::string string_of(od::value& node) {
  // Most text in a project (prose, data URLs) has no escapes; those strings are
  // copied straight from the input instead of through the parser's own buffer,
  // which halves the memory touched for a file full of photos.
  const std::string_view token = node.raw_json_token();
  const auto close = token.find_last_of('"');
  if (token.size() >= 2 && token.front() == '"' && close != std::string_view::npos && close > 0) {
    const std::string_view body = token.substr(1, close - 1);
    if (body.find('\\') == std::string_view::npos) return std::string(body);
  }
  return std::string(std::string_view(node.get_string()));
}

Json number_of(od::value& node) {
  od::number number = node.get_number();
  switch (number.get_number_type()) {
    case od::number_type::signed_integer:
      return number.get_int64();
    case od::number_type::unsigned_integer:
      return number.get_uint64();
    default:
      return number.get_double();
  }
}

Json build_object(od::object object) {
  Json result = Json::object();
  auto& members = result.get_ref<Json::object_t&>();
  for (auto field : object) {
    std::string key(std::string_view(field.unescaped_key()));
    // The last of duplicate keys wins, as in the interface's own parser.
    members[std::move(key)] = build(field.value());
  }
  return result;
}

Json build_array(od::array array) {
  Json result = Json::array();
  auto& items = result.get_ref<Json::array_t&>();
  for (auto item : array) items.push_back(build(item.value()));
  return result;
}

Json build(od::value node) {
  switch (node.type()) {
    case od::json_type::object:
      return build_object(node.get_object());
    case od::json_type::array:
      return build_array(node.get_array());
    case od::json_type::string:
      return string_of(node);
    case od::json_type::number:
      return number_of(node);
    case od::json_type::boolean:
      return bool(node.get_bool());
    case od::json_type::null:
      if (!node.is_null()) throw simdjson::simdjson_error(simdjson::N_ATOM_ERROR);
      return nullptr;
  }
  throw simdjson::simdjson_error(simdjson::TAPE_ERROR);
}

Json build_document(od::document& document) {
  Json result;
  switch (document.type()) {
    case od::json_type::object:
      result = build_object(document.get_object());
      break;
    case od::json_type::array:
      result = build_array(document.get_array());
      break;
    case od::json_type::string:
      result = std::string(std::string_view(document.get_string()));
      break;
    case od::json_type::number: {
      od::number number = document.get_number();
      result = number.is_int64() ? Json(number.get_int64()) : Json(number.get_double());
      break;
    }
    case od::json_type::boolean:
      result = bool(document.get_bool());
      break;
    case od::json_type::null:
      if (!document.is_null()) throw simdjson::simdjson_error(simdjson::N_ATOM_ERROR);
      break;
  }
  // Past the last token the iterator reports no location; anything else is more text.
  if (document.current_location().error() != simdjson::OUT_OF_BOUNDS) {
    throw simdjson::simdjson_error(simdjson::TRAILING_CONTENT);
  }
  return result;
}

Json parse_padded(simdjson::padded_string_view input) {
  try {
    od::parser parser;
    od::document document = parser.iterate(input);
    return build_document(document);
  } catch (const simdjson::simdjson_error& error) {
    throw JsonSyntaxError(std::string("not valid UTF-8 JSON: ") + simdjson::error_message(error.error()));
  }
}

class MappedFile {
 public:
  explicit MappedFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(path, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
      const int error = errno;
      ::close(fd);
      fail(path, error);
    }
    if (S_ISDIR(info.st_mode)) {
      ::close(fd);
      fail(path, EISDIR);
    }
    size_ = static_cast<std::size_t>(info.st_size);
    if (size_ > 0) {
      void* data = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
      if (data == MAP_FAILED) {
        const int error = errno;
        ::close(fd);
        fail(path, error);
      }
      data_ = static_cast<const char*>(data);
    }
    ::close(fd);
  }
  ~MappedFile() {
    if (data_) ::munmap(const_cast<char*>(data_), size_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::string_view text() const { return {data_ ? data_ : "", size_}; }

 private:
  [[noreturn]] static void fail(const std::filesystem::path& path, int error) {
    throw std::runtime_error("Could not read '" + path.string() + "': " + std::strerror(error));
  }
  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace

Json parse_json(std::string_view text) {
  const simdjson::padded_string copy(text);
  return parse_padded(copy);
}

Json parse_json_file(const std::filesystem::path& path) {
  const MappedFile file(path);
  const std::string_view text = file.text();
  // The parser reads a little past the end. The rest of the last mapped page is
  // readable and zero, so the mapping serves directly unless the file ends too
  // close to a page boundary.
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t spare = text.empty() ? 0 : (page - text.size() % page) % page;
  if (spare >= simdjson::SIMDJSON_PADDING) return parse_padded(simdjson::padded_string_view(text, text.size() + spare));
  return parse_json(text);
}

// ---- writing ----

namespace {

constexpr std::size_t kSpillAt = 1 << 20;

class StringSink : public TextSink {
 public:
  void write(std::string_view text) override { text_.append(text); }
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
};

}  // namespace

JsonWriter::JsonWriter(TextSink& sink) : sink_(sink) { buffer_.reserve(kSpillAt + 4096); }

JsonWriter::~JsonWriter() = default;

void JsonWriter::begin_object() {
  buffer_ += '{';
  first_member_ = true;
}

void JsonWriter::member(std::string_view key, const Json& item) {
  buffer_ += first_member_ ? "\n  " : ",\n  ";
  first_member_ = false;
  string(key);
  buffer_ += ": ";
  value(item, 1);
}

void JsonWriter::end_object() {
  buffer_ += first_member_ ? "}" : "\n}";
  buffer_ += '\n';
}

void JsonWriter::flush() {
  if (!buffer_.empty()) sink_.write(buffer_);
  buffer_.clear();
}

void JsonWriter::spill() {
  if (buffer_.size() >= kSpillAt) flush();
}

void JsonWriter::newline(int depth) {
  buffer_ += '\n';
  buffer_.append(static_cast<std::size_t>(depth) * 2, ' ');
}

void JsonWriter::value(const Json& item, int depth) {
  switch (item.type()) {
    case Json::value_t::object: {
      const auto& members = item.get_ref<const Json::object_t&>();
      if (members.empty()) {
        buffer_ += "{}";
        return;
      }
      buffer_ += '{';
      bool first = true;
      for (const auto& [key, child] : members) {
        if (!first) buffer_ += ',';
        first = false;
        newline(depth + 1);
        string(key);
        buffer_ += ": ";
        value(child, depth + 1);
      }
      newline(depth);
      buffer_ += '}';
      return;
    }
    case Json::value_t::array: {
      const auto& items = item.get_ref<const Json::array_t&>();
      if (items.empty()) {
        buffer_ += "[]";
        return;
      }
      buffer_ += '[';
      bool first = true;
      for (const auto& child : items) {
        if (!first) buffer_ += ',';
        first = false;
        newline(depth + 1);
        value(child, depth + 1);
      }
      newline(depth);
      buffer_ += ']';
      return;
    }
    case Json::value_t::string:
      string(item.get_ref<const std::string&>());
      return;
    case Json::value_t::boolean:
      buffer_ += item.get<bool>() ? "true" : "false";
      return;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: {
      char digits[32];
      std::to_chars_result end{};
      if (item.is_number_integer() && !item.is_number_unsigned()) {
        end = std::to_chars(digits, digits + sizeof digits, item.get<std::int64_t>());
      } else if (item.is_number_unsigned()) {
        end = std::to_chars(digits, digits + sizeof digits, item.get<std::uint64_t>());
      } else {
        const double number = item.get<double>();
        // Like the interface's own serialiser: no JSON form for these.
        if (!std::isfinite(number)) {
          buffer_ += "null";
          return;
        }
        end = std::to_chars(digits, digits + sizeof digits, number);
      }
      buffer_.append(digits, end.ptr);
      return;
    }
    case Json::value_t::null:
    case Json::value_t::discarded:
    case Json::value_t::binary:
      buffer_ += "null";
      return;
  }
}

void JsonWriter::string(std::string_view text) {
  if (!simdjson::validate_utf8(text.data(), text.size())) {
    throw std::invalid_argument("a text is not valid UTF-8");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  buffer_ += '"';
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    buffer_.append(text.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"':
        buffer_ += "\\\"";
        break;
      case '\\':
        buffer_ += "\\\\";
        break;
      case '\n':
        buffer_ += "\\n";
        break;
      case '\r':
        buffer_ += "\\r";
        break;
      case '\t':
        buffer_ += "\\t";
        break;
      case '\b':
        buffer_ += "\\b";
        break;
      case '\f':
        buffer_ += "\\f";
        break;
      default:
        buffer_ += "\\u00";
        buffer_ += kHex[c >> 4];
        buffer_ += kHex[c & 0xf];
    }
  }
  buffer_.append(text.data() + run, text.size() - run);
  buffer_ += '"';
  spill();
}

std::string to_json_text(const Json& value) {
  StringSink sink;
  {
    JsonWriter writer(sink);
    if (value.is_object()) {
      writer.begin_object();
      for (const auto& [key, child] : value.items()) writer.member(key, child);
      writer.end_object();
    } else {
      throw std::invalid_argument("only objects are written as documents");
    }
    writer.flush();
  }
  return sink.take();
}

}  // namespace vorlith::engine::project
