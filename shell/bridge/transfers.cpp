/*
 * Splits large bridge messages into parts in both directions. add_part collects an upload's parts
 * under an id the page chooses and returns the whole text with the last one. keep cuts an answer
 * at UTF-8 boundaries into parts of at most part_bytes and records where each part ends. take_part
 * hands those parts out in order and drops the download after the last one. Both maps hold at most
 * max_open entries: an upload past the cap is refused, while a new download evicts the
 * lowest-numbered one.
 */
#include "shell/bridge/transfers.h"

#include <utility>

#include "shell/bridge/command_registry.h"

namespace vorlith::bridge {

std::size_t utf8_prefix_length(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  const auto continuation = [&](std::size_t at) {
    return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
  };
  std::size_t end = limit;
  while (end > 0 && continuation(end)) --end;
  if (end > 0) return end;
  // A limit inside the first character: the whole character goes.
  end = 1;
  while (end < text.size() && continuation(end)) ++end;
  return end;
}

std::optional<std::string> Transfers::add_part(std::uint32_t id, std::string_view part, bool last) {
  auto it = uploads_.find(id);
  if (it == uploads_.end()) {
    // The cap applies only when a new id starts an upload; parts for an id already open are always
    // accepted.
    if (uploads_.size() >= limits_.max_open) {
      throw CommandError("Too many large messages under way at once.");
    }
    it = uploads_.emplace(id, std::string()).first;
  }
  // Written as a subtraction so the sum cannot overflow; the size held never exceeds the maximum.
  // With the default 1 GiB, the message reports 1024 MB.
  if (part.size() > limits_.max_upload_bytes - it->second.size()) {
    uploads_.erase(it);
    throw CommandError("The message is too large: it is longer than " +
                       std::to_string(limits_.max_upload_bytes >> 20) + " MB.");
  }
  it->second.append(part);
  if (!last) return std::nullopt;
  std::string whole = std::move(it->second);
  uploads_.erase(it);
  return whole;
}

Transfers::Kept Transfers::keep(std::string text) {
  // The oldest download gives way: a page that never takes its answers cannot
  // make the shell keep them all.
  if (downloads_.size() >= limits_.max_open) downloads_.erase(downloads_.begin());
  Download download{std::move(text), {}, 0};
  const std::string_view all = download.text;
  std::size_t at = 0;
  // A do-while loop, so an empty answer still gets one part, with ends {0}.
  do {
    at += utf8_prefix_length(all.substr(at), limits_.part_bytes);
    download.ends.push_back(at);
  } while (at < all.size());
  const std::uint32_t id = next_download_++;
  const std::size_t parts = download.ends.size();
  downloads_.emplace(id, std::move(download));
  return {id, parts};
}

std::optional<std::string> Transfers::take_part(std::uint32_t id) {
  const auto it = downloads_.find(id);
  if (it == downloads_.end()) return std::nullopt;
  Download& download = it->second;
  // Part k spans from ends[k-1] to ends[k]; the first part starts at 0.
  const std::size_t begin = download.next == 0 ? 0 : download.ends[download.next - 1];
  std::string part = download.text.substr(begin, download.ends[download.next] - begin);
  // Taking the last part erases the download, so a later take_part for this id returns nullopt.
  if (++download.next == download.ends.size()) downloads_.erase(it);
  return part;
}

void Transfers::clear() {
  uploads_.clear();
  downloads_.clear();
}

}  // namespace vorlith::bridge
