#include "engine/project/colors.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace vorlith::engine::project {

namespace {

constexpr std::array<const char*, 24> kCharacterPalette = {
    "#b5616a", "#c07850", "#b89840", "#a89438", "#7a9450", "#508060", "#458070", "#488880",
    "#488898", "#4a70a8", "#5a5ea0", "#7055a0", "#825098", "#924090", "#a84878", "#a84060",
    "#8898aa", "#607080", "#78706a", "#a09890", "#c09838", "#306860", "#2a5888", "#623098"};

constexpr std::array<const char*, 8> kOldCharacterPalette = {"#ef4444", "#f97316", "#eab308", "#22c55e",
                                                             "#06b6d4", "#6366f1", "#a855f7", "#ec4899"};

// Decodes UTF-8 into UTF-16 code units, calling emit for each. Input is valid
// UTF-8 (the parser checked it).
template <typename Emit>
void for_each_utf16_unit(std::string_view text, Emit emit) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::uint32_t code = b0;
    std::size_t length = 1;
    if (b0 >= 0xF0) {
      code = b0 & 0x07;
      length = 4;
    } else if (b0 >= 0xE0) {
      code = b0 & 0x0F;
      length = 3;
    } else if (b0 >= 0xC0) {
      code = b0 & 0x1F;
      length = 2;
    }
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    i += length;
    if (code >= 0x10000) {
      code -= 0x10000;
      emit(0xD800 + (code >> 10));
      emit(0xDC00 + (code & 0x3FF));
    } else {
      emit(code);
    }
  }
}

std::int32_t to_int32(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

}  // namespace

std::string default_character_color(std::string_view utf8_name) {
  // h stays exact; only the shifted term is taken as a 32-bit integer, as the
  // interface computes it. |h| grows by at most 2^32 per unit, far from overflow
  // for any name.
  std::int64_t h = 0;
  for_each_utf16_unit(utf8_name, [&h](std::uint32_t unit) {
    const std::int64_t shifted = to_int32(static_cast<std::int64_t>(static_cast<std::uint32_t>(to_int32(h)) << 5));
    h = static_cast<std::int64_t>(unit) + shifted - h;
  });
  const std::uint64_t magnitude = h < 0 ? static_cast<std::uint64_t>(-h) : static_cast<std::uint64_t>(h);
  return kCharacterPalette[magnitude % kCharacterPalette.size()];
}

bool is_old_character_color(std::string_view color) {
  std::string lower(color);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::find(kOldCharacterPalette.begin(), kOldCharacterPalette.end(), lower) != kOldCharacterPalette.end();
}

}  // namespace vorlith::engine::project
