#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlith::bridge {

// Large messages cross the bridge as JSON text in parts. Converting a value
// between the page and the shell happens on the window's thread, all at once; a
// whole project takes it over a second. A part is plain text of bounded size,
// which crosses in a moment, so neither side converts a large value in one go:
// the page sends a large message as numbered parts and the shell puts them
// together (uploads); the shell keeps a large answer and the page takes it a part
// at a time (downloads). The page parses and serialises the text itself, off its
// own main thread.
class Transfers {
 public:
  struct Limits {
    std::size_t part_bytes = 1u << 20;        // the longest part handed to the page
    std::size_t max_upload_bytes = 1u << 30;  // the longest message put together
    std::size_t max_open = 8;                 // uploads, and downloads, under way at once
  };

  Transfers() = default;
  explicit Transfers(Limits limits) : limits_(limits) {}

  // Appends one part of upload `id` (the page numbers its uploads). Returns the
  // whole message text with the last part, nothing before. Throws CommandError
  // when there are too many uploads under way or the message grows too long
  // (the upload is then dropped).
  std::optional<std::string> add_part(std::uint32_t id, std::string_view part, bool last);

  // Keeps a large answer: the number the page takes it by, and how many parts
  // it will take.
  struct Kept {
    std::uint32_t id;
    std::size_t parts;
  };
  Kept keep(std::string text);
  // The next part of download `id`, never cutting a UTF-8 sequence; the last
  // part releases it. nullopt for an unknown or finished download.
  std::optional<std::string> take_part(std::uint32_t id);

  // The page went away: whatever it had under way goes too.
  void clear();

  std::size_t part_bytes() const { return limits_.part_bytes; }

 private:
  struct Download {
    std::string text;
    std::vector<std::size_t> ends;  // where each part ends
    std::size_t next = 0;
  };

  Limits limits_;
  std::map<std::uint32_t, std::string> uploads_;
  std::map<std::uint32_t, Download> downloads_;
  std::uint32_t next_download_ = 1;
};

// The length of the longest prefix of `text` no longer than `limit` that does
// not end inside a UTF-8 sequence (at least one whole character when `limit` is
// smaller than the first).
std::size_t utf8_prefix_length(std::string_view text, std::size_t limit);

}  // namespace vorlith::bridge
