#include "engine/import/scrivener_package.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "engine/import/import_error.h"
#include "engine/import/rtf_reader.h"
#include "engine/common/text.h"

namespace vorlith::engine::import {

namespace fs = std::filesystem;

namespace {

// Reading failures inside the package; they all reach the writer as the one
// general message.
class PackageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PackageReader {
 public:
  PackageReader(const fs::path& package, const PackageLimits& limits) : limits_(limits) {
    std::error_code error;
    root_ = fs::canonical(package, error);
    if (error || !fs::is_directory(root_)) throw PackageError("not a folder");
  }

  const fs::path& root() const { return root_; }

  // The path with every link resolved, when it stays inside the package.
  fs::path inside(const fs::path& path) const {
    std::error_code error;
    const fs::path resolved = fs::canonical(path, error);
    if (error) throw PackageError("cannot resolve " + path.string());
    const auto [root_end, unused] = std::mismatch(root_.begin(), root_.end(), resolved.begin(), resolved.end());
    if (root_end != root_.end()) throw PackageError(path.string() + " leads outside the package");
    return resolved;
  }

  std::string read(const fs::path& path) {
    const fs::path file = inside(path);
    if (!fs::is_regular_file(file)) throw PackageError(path.string() + " is not a file");
    const auto size = fs::file_size(file);
    if (size > limits_.max_file_bytes || total_ + size > limits_.max_total_bytes) {
      throw PackageError(path.string() + " is too large");
    }
    total_ += size;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw PackageError("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  fs::path root_;
  PackageLimits limits_;
  std::uintmax_t total_ = 0;
};

fs::path find_scrivx(const fs::path& root) {
  fs::path found;
  for (const auto& entry : fs::directory_iterator(root)) {
    const std::string name = entry.path().filename().string();
    if (!lower_ascii(name).ends_with(".scrivx")) continue;
    if (found.empty() || name < found.filename().string()) found = entry.path();
  }
  if (found.empty()) throw ImportError(kNoScrivxMessage);
  return found;
}

// Directory name (the item's UUID) -> converted text.
std::map<std::string, std::string> read_texts(PackageReader& reader) {
  std::map<std::string, std::string> texts;
  const fs::path data = reader.root() / "Files" / "Data";
  std::error_code error;
  if (!fs::exists(fs::symlink_status(data, error))) return texts;
  const fs::path resolved = reader.inside(data);
  if (!fs::is_directory(resolved)) return texts;
  for (const auto& entry : fs::directory_iterator(resolved)) {
    const fs::path content = entry.path() / "content.rtf";
    if (!fs::exists(fs::symlink_status(content, error))) continue;
    // The folder itself may be a link; inside() judges where it really leads.
    texts[entry.path().filename().string()] = rtf_to_html(reader.read(content));
  }
  return texts;
}

void attach_texts(std::vector<BinderItem>& items, const std::map<std::string, std::string>& texts) {
  for (auto& item : items) {
    if (const auto it = texts.find(item.uuid); it != texts.end()) item.html = it->second;
    attach_texts(item.children, texts);
  }
}

std::string package_project_name(const fs::path& package) {
  std::string name = package.filename().string();
  if (name.empty()) name = package.parent_path().filename().string();
  if (lower_ascii(name).ends_with(".scriv")) name.erase(name.size() - 6);
  name = trim(name);
  return name.empty() ? "Imported Story" : name;
}

}  // namespace

ScrivenerPackage read_scrivener_package(const fs::path& package, const PackageLimits& limits) {
  try {
    PackageReader reader(package, limits);
    ScrivenerPackage result;
    result.project_name = package_project_name(package);
    result.binder = read_binder(reader.read(find_scrivx(reader.root())));
    attach_texts(result.binder, read_texts(reader));
    return result;
  } catch (const ImportError&) {
    throw;
  } catch (const std::exception&) {
    throw ImportError(kScrivenerUnreadableMessage);
  }
}

}  // namespace vorlith::engine::import
