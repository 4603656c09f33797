#include "shell/bridge/transfers.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/bridge/command_registry.h"

namespace vorlith::bridge {
namespace {

TEST(Transfers, UploadsArePutTogetherInOrderAndBounded) {
  Transfers transfers({.part_bytes = 4, .max_upload_bytes = 10, .max_open = 2});
  EXPECT_FALSE(transfers.add_part(7, R"({"cmd":)", false));
  EXPECT_FALSE(transfers.add_part(9, "[1,", false));  // another upload at the same time
  EXPECT_EQ(transfers.add_part(9, "2]", true), "[1,2]");
  EXPECT_EQ(transfers.add_part(7, "1}", true), R"({"cmd":1})");

  EXPECT_FALSE(transfers.add_part(1, "123456", false));
  EXPECT_THROW(transfers.add_part(1, "78901", false), CommandError);  // 11 bytes: over the limit
  EXPECT_EQ(transfers.add_part(1, "new", true), "new");               // the long one was dropped

  transfers.add_part(2, "a", false);
  transfers.add_part(3, "b", false);
  EXPECT_THROW(transfers.add_part(4, "c", false), CommandError);  // a third at once
  transfers.clear();
  EXPECT_EQ(transfers.add_part(4, "c", true), "c");
}

TEST(Transfers, DownloadsArePartsOfWholeCharacters) {
  Transfers transfers({.part_bytes = 4, .max_upload_bytes = 10, .max_open = 2});
  const std::string text = "ab\u00e9cd\u20ac!";  // é is two bytes, € three
  const auto kept = transfers.keep(text);
  std::string taken;
  std::size_t parts = 0;
  while (const auto part = transfers.take_part(kept.id)) {
    EXPECT_LE(part->size(), 4u);
    EXPECT_NE(static_cast<unsigned char>(part->front()) & 0xC0, 0x80) << "a part began inside a character";
    taken += *part;
    ++parts;
  }
  EXPECT_EQ(taken, text);
  EXPECT_EQ(parts, kept.parts);
  EXPECT_FALSE(transfers.take_part(kept.id));  // released with its last part

  EXPECT_EQ(transfers.keep("").parts, 1u);
  // Downloads never taken give way to new ones.
  const auto first = transfers.keep("one");
  transfers.keep("two");
  transfers.keep("three");
  EXPECT_FALSE(transfers.take_part(first.id));
}

TEST(Transfers, Utf8PrefixesEndOnCharacterBoundaries) {
  const struct {
    std::string text;
    std::size_t limit;
    std::size_t length;
  } cases[] = {
      {"abc", 5, 3},
      {"abc", 2, 2},
      {"a\u00e9", 2, 1},         // would cut é
      {"\u20ac", 1, 3},          // a limit inside the first character takes it whole
      {"\u20acx", 3, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_prefix_length(c.text, c.limit), c.length) << c.text << " " << c.limit;
}

}  // namespace
}  // namespace vorlith::bridge
