/*
 * Produces the text hash that project parts are compared by, and the compact JSON it is taken
 * over. compact_json walks a value recursively: objects come out in the library's key order,
 * strings have invalid UTF-8 replaced, and integral floats lose their fraction. comparison_hash
 * then mixes the UTF-16 units of a text into a 32-bit value and writes it in base 36.
 */
#include "engine/merge/comparison_hash.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/common/utf8.h"

namespace vorlith::engine::merge {

namespace {

void append_json(std::string& out, const Json& value) {
  switch (value.type()) {
    case Json::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& item : value) {
        if (!first) out += ',';
        first = false;
        append_json(out, item);
      }
      out += ']';
      return;
    }
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, item] : value.items()) {
        if (!first) out += ',';
        first = false;
        out += Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
        out += ':';
        append_json(out, item);
      }
      out += '}';
      return;
    }
    case Json::value_t::number_float: {
      const double number = value.get<double>();
      // Below 1e21 an integral double prints as plain digits, so 1.0 becomes "1". Larger and
      // non-finite values fall back to dump().
      if (std::isfinite(number) && std::floor(number) == number && std::fabs(number) < 1e21) {
        char buffer[32];
        // Mapping -0.0 to 0.0 prints "0" rather than "-0".
        std::snprintf(buffer, sizeof buffer, "%.0f", number == 0 ? 0.0 : number);
        out += buffer;
      } else {
        out += value.dump();
      }
      return;
    }
    default:
      out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

}  // namespace

std::string comparison_hash(std::string_view utf8) {
  std::uint32_t h = 5381;
  auto mix = [&h](std::uint32_t unit) { h = (h * 33u) ^ unit; };
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t cp = engine::next_code_point(utf8, pos);
    // A code point above the BMP is mixed as its surrogate pair, so the result matches a hash
    // taken over UTF-16 text.
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      mix(0xD800 + ((cp - 0x10000) >> 10));
      mix(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      mix(static_cast<std::uint32_t>(cp));
    }
  }
  std::string digits;
  do {
    // Digits are prepended, most significant first. The loop runs at least once, so a zero value
    // still gives "0".
    digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[h % 36]);
    h /= 36;
  } while (h != 0);
  return digits;
}

std::string compact_json(const Json& value) {
  std::string out;
  append_json(out, value);
  return out;
}

}  // namespace vorlith::engine::merge
