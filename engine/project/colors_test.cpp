#include "engine/project/colors.h"

#include <gtest/gtest.h>

namespace vorlith::engine::project {
namespace {

TEST(CharacterColor, HashPicksFromTheTwentyFourColourPalette) {
  EXPECT_EQ(default_character_color("Anna"), "#8898aa");  // h = 2045632, entry 16
  EXPECT_EQ(default_character_color(""), "#b5616a");      // h = 0
  // Long names drive the shifted term past 32 bits; characters outside the basic
  // plane count as two code units. Both must stay deterministic.
  const std::string long_name(500, 'z');
  EXPECT_EQ(default_character_color(long_name), default_character_color(long_name));
  EXPECT_EQ(default_character_color("\xF0\x9F\x98\x80"), default_character_color("\xF0\x9F\x98\x80"));
}

TEST(CharacterColor, OldPaletteIsRecognisedInAnyCase) {
  EXPECT_TRUE(is_old_character_color("#ef4444"));
  EXPECT_TRUE(is_old_character_color("#EC4899"));
  EXPECT_FALSE(is_old_character_color("#8898aa"));
  EXPECT_FALSE(is_old_character_color("ef4444"));
}

}  // namespace
}  // namespace vorlith::engine::project
