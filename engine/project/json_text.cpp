/*
 * Converts between JSON text and the nlohmann document model. Reading pads the text for simdjson's
 * on-demand parser, builds the tree with an explicit stack of open containers in TreeBuilder, and
 * turns every simdjson failure into a JsonSyntaxError, while the depth error keeps its TooDeep
 * cause; nested_too_deeply applies the same depth limit to trees built elsewhere. Writing goes
 * through JsonWriter, which gathers indented text in a buffer and hands it to a TextSink at about
 * a megabyte and on flush. The writer needs begin_object, members, end_object, then flush, because
 * destroying it flushes nothing.
 */
#include "engine/project/json_text.h"

#include <simdjson.h>

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/common/atomic_file.h"

namespace vorlith::engine::project {

namespace od = simdjson::ondemand;

namespace {

std::string string_of(od::value& node) {
  // Most text in a project (prose, data URLs) has no escapes; those strings are
  // copied straight from the input instead of through the parser's own buffer,
  // which halves the memory touched for a file full of photos.
  const std::string_view token = node.raw_json_token();
  const auto close = token.find_last_of('"');
  // The body ends at the last quote rather than at size() - 1, so anything the raw token carries
  // after the closing quote stays out of the text.
  if (token.size() >= 2 && token.front() == '"' && close != std::string_view::npos && close > 0) {
    const std::string_view body = token.substr(1, close - 1);
    // With no backslash the bytes between the quotes are already the decoded text.
    if (body.find('\\') == std::string_view::npos) return std::string(body);
  }
  return std::string(std::string_view(node.get_string()));
}

// Keeps the kind of each number: -3 stays signed, 18446744073709551615 fits only as unsigned, and
// 1e2 is read as the double 100.0, as the reader tests expect.
Json number_of(od::number number) {
  switch (number.get_number_type()) {
    case od::number_type::signed_integer:
      return number.get_int64();
    case od::number_type::unsigned_integer:
      return number.get_uint64();
    default:
      return number.get_double();
  }
}

// The tree is built with an explicit stack of open containers instead of by
// recursion, so no nesting in a file can exhaust the call stack; a file nested
// deeper than kMaxJsonDepth is refused.
class TreeBuilder {
 public:
  // Fills `slot` with a scalar, or opens the container for later members.
  template <typename Node>
  void place(Node& node, Json& slot) {
    // Containers are only opened here; their members are read later by finish, so this returns as
    // soon as the container is on the stack.
    switch (node.type()) {
      case od::json_type::object:
        slot = Json::object();
        open(slot, node.get_object());
        return;
      case od::json_type::array:
        slot = Json::array();
        open(slot, node.get_array());
        return;
      case od::json_type::string:
        // string_of needs an od::value's raw token; the top-level document takes the plain decoded
        // path.
        if constexpr (std::is_same_v<Node, od::value>)
          slot = string_of(node);
        else
          slot = std::string(std::string_view(node.get_string()));
        return;
      case od::json_type::number:
        slot = number_of(node.get_number());
        return;
      case od::json_type::boolean:
        slot = bool(node.get_bool());
        return;
      case od::json_type::null:
        // type() only classified the value as null; is_null checks the whole literal, and a
        // mismatch is an atom error.
        if (!node.is_null()) throw simdjson::simdjson_error(simdjson::N_ATOM_ERROR);
        slot = nullptr;
        return;
    }
    // Any type outside the switch becomes a simdjson error, which parse_padded reports as a syntax
    // error.
    throw simdjson::simdjson_error(simdjson::TAPE_ERROR);
  }

  // Reads members until every open container is closed.
  void finish() {
    // Each pass handles one member of the innermost open container. Trace for [[1]]: place opens
    // the outer list; pass 1 appends a slot and opens the inner list; pass 2 fills 1 into the
    // inner list; pass 3 finds the inner list at its end and pops it; pass 4 does the same for the
    // outer list.
    while (!open_.empty()) {
      const std::size_t index = open_.size() - 1;
      // This reference stays valid only until open_ grows, which place may do.
      Open& top = open_[index];
      // A member is passed only once it has been read to its end.
      if (top.started) {
        if (top.is_object)
          ++top.field;
        else
          ++top.item;
      }
      top.started = true;
      // A finished container is popped and the loop resumes its parent, whose iterator still
      // points at the member that held it.
      if (top.is_object ? top.field == top.fields_end : top.item == top.items_end) {
        open_.pop_back();
        continue;
      }
      if (top.is_object) {
        od::field field = *top.field;
        std::string key(std::string_view(field.unescaped_key()));
        // The last of duplicate keys wins, as in the interface's own parser.
        Json& slot = top.target->get_ref<Json::object_t&>()[std::move(key)];
        od::value value = field.value();
        place(value, slot);  // may grow open_: `top` is not used after this
      } else {
        auto& items = top.target->get_ref<Json::array_t&>();
        // The slot is appended before it is filled. A nested container's pointer into this list
        // stays valid because that container is on top of open_ and is finished and popped before
        // this list grows again.
        items.emplace_back();
        od::value value = *top.item;
        place(value, items.back());
      }
    }
  }

 private:
  // One open container: the Json slot it fills and the iterator pair of the kind is_object
  // selects. started tells finish that the current member has been read, so it must advance first.
  struct Open {
    Json* target = nullptr;
    bool is_object = false;
    bool started = false;
    od::object object;
    od::object_iterator field, fields_end;
    od::array array;
    od::array_iterator item, items_end;
  };

  void check_depth() {
    // open_ holds the containers already open, so at most 512 can be open at once: a top-level
    // object plus 512 nested levels is 513 and is refused.
    if (open_.size() >= kMaxJsonDepth) {
      throw JsonSyntaxError("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels",
                            JsonSyntaxError::Cause::TooDeep);
    }
  }
  // The object overload marks the entry as an object; the array overload below leaves is_object
  // false.
  void open(Json& target, od::object object) {
    check_depth();
    Open entry;
    entry.target = &target;
    entry.is_object = true;
    entry.object = object;
    entry.field = entry.object.begin();
    entry.fields_end = entry.object.end();
    open_.push_back(std::move(entry));
  }
  void open(Json& target, od::array array) {
    check_depth();
    Open entry;
    entry.target = &target;
    entry.array = array;
    entry.item = entry.array.begin();
    entry.items_end = entry.array.end();
    open_.push_back(std::move(entry));
  }

  // Innermost container last; each pass of finish reads only its top.
  std::vector<Open> open_;
};

Json build_document(od::document& document) {
  Json result;
  TreeBuilder builder;
  // A scalar root is stored in result at once; a container root is opened and filled by finish.
  builder.place(document, result);
  builder.finish();
  // Past the last token the iterator reports no location; anything else is more text.
  if (document.current_location().error() != simdjson::OUT_OF_BOUNDS) {
    // Text such as {"version": 1} trailing ends here and is reported as unreadable.
    throw simdjson::simdjson_error(simdjson::TRAILING_CONTENT);
  }
  return result;
}

Json parse_padded(simdjson::padded_string_view input) {
  try {
    // A fresh parser for each call, so no state is shared between reads.
    od::parser parser;
    od::document document = parser.iterate(input);
    return build_document(document);
  } catch (const JsonSyntaxError&) {
    // Rethrown as it is, so a depth refusal keeps Cause::TooDeep instead of turning into a syntax
    // error.
    throw;
  } catch (const simdjson::simdjson_error& error) {
    // Every other simdjson failure, including bad UTF-8, truncation and trailing text, becomes a
    // syntax error carrying the library's message.
    throw JsonSyntaxError(std::string("not valid UTF-8 JSON: ") + simdjson::error_message(error.error()));
  }
}

}  // namespace

bool nested_too_deeply(const Json& value) {
  // The root counts as depth 1, matching the parser: a container at depth 513 is too deep, one at
  // depth 512 is not.
  std::vector<std::pair<const Json*, std::size_t>> pending{{&value, 1}};
  while (!pending.empty()) {
    const auto [next, depth] = pending.back();
    pending.pop_back();
    // Scalars add no depth and are skipped.
    if (!next->is_structured()) continue;
    if (depth > kMaxJsonDepth) return true;
    for (const auto& item : *next) {
      // Only containers are queued, so the stack holds at most the containers still waiting to be
      // visited.
      if (item.is_structured()) pending.emplace_back(&item, depth + 1);
    }
  }
  return false;
}

Json parse_json(std::string_view text) {
  // padded_string copies the text with the zeroed padding simdjson needs behind the input.
  const simdjson::padded_string copy(text);
  return parse_padded(copy);
}

Json parse_json_file(const std::filesystem::path& path) {
  // Copied into memory, never mapped: a file another program rewrites in place
  // while it is read must give "could not read" or a parse error, not SIGBUS.
  const std::string text = files::read_file(path, files::kMaxInputBytes, simdjson::SIMDJSON_PADDING);
  // read_file is asked to leave SIMDJSON_PADDING bytes of room, and the string's capacity is
  // passed as the padded length so the text is not copied again.
  return parse_padded(simdjson::padded_string_view(text.data(), text.size(), text.capacity()));
}

// ---- writing ----

EngineError unsavable(std::string_view reason) {
  return EngineError(ErrorKind::InvalidInput, "The project cannot be saved: " + std::string(reason) + ".");
}

namespace {

// The buffer is handed to the sink once it reaches 1 MiB.
constexpr std::size_t kSpillAt = 1 << 20;

// Keeps every piece in one string, for to_json_text.
class StringSink : public TextSink {
 public:
  void write(std::string_view text) override { text_.append(text); }
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
};

}  // namespace

// Reserved past the spill threshold so the usual pieces appended before a spill fit without
// reallocating.
JsonWriter::JsonWriter(TextSink& sink) : sink_(sink) { buffer_.reserve(kSpillAt + 4096); }

JsonWriter::~JsonWriter() = default;

// Only the document's top level goes through begin_object, member and end_object; members start at
// depth 1.
void JsonWriter::begin_object() {
  buffer_ += '{';
  first_member_ = true;
}

void JsonWriter::member(std::string_view key, const Json& item) {
  // Example: one member a = 1 gives {\n  "a": 1\n}\n in total.
  buffer_ += first_member_ ? "\n  " : ",\n  ";
  first_member_ = false;
  string(key);
  buffer_ += ": ";
  value(item, 1);
}

void JsonWriter::end_object() {
  // An object with no members is written as {} followed by a newline.
  buffer_ += first_member_ ? "}" : "\n}";
  buffer_ += '\n';
}

void JsonWriter::flush() {
  if (!buffer_.empty()) sink_.write(buffer_);
  buffer_.clear();
}

// Only string writes spill, so the buffer can pass the threshold by the length of one string, a
// whole data URL included.
void JsonWriter::spill() {
  if (buffer_.size() >= kSpillAt) flush();
}

void JsonWriter::newline(int depth) {
  buffer_ += '\n';
  buffer_.append(static_cast<std::size_t>(depth) * 2, ' ');
}

// Recurses once per nesting level, so its stack use follows the depth of the document.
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
      // Objects inside the document come out in the order of the object's own map, which is key
      // order.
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
      // Both 64-bit integers and the shortest round-trip form of a double fit in 32 characters.
      char digits[32];
      std::to_chars_result end{};
      // is_number_integer is also true for unsigned values, so those are excluded here and written
      // as uint64.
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
        // to_chars writes the shortest text that reads back as the same double, so 100.0 is
        // written as 100.
        end = std::to_chars(digits, digits + sizeof digits, number);
      }
      buffer_.append(digits, end.ptr);
      return;
    }
    case Json::value_t::null:
    // Discarded and binary values have no JSON text and are written as null too.
    case Json::value_t::discarded:
    case Json::value_t::binary:
      buffer_ += "null";
      return;
  }
}

void JsonWriter::string(std::string_view text) {
  // The check runs before anything is appended, so a refused string leaves the buffer as it was.
  if (!simdjson::validate_utf8(text.data(), text.size())) {
    throw unsavable("a text is not valid UTF-8");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  buffer_ += '"';
  // Start of the bytes not yet copied; plain runs are appended in one piece when an escape is
  // needed or at the end.
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Bytes from 0x80 up pass unchanged, so multi-byte UTF-8 characters are copied as they are.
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
      // Here the top-level members follow the object's own key order.
      for (const auto& [key, child] : value.items()) writer.member(key, child);
      writer.end_object();
    } else {
      throw unsavable("only objects are written as documents");
    }
    writer.flush();
  }
  return sink.take();
}

}  // namespace vorlith::engine::project
