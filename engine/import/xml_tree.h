#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vorlith::engine::import {

// An element of a parsed XML document, detached from the parser: the readers of
// OPML and .scrivx files walk this instead of the parser's own structures.
struct XmlElement {
  std::string name;  // local name, without a namespace prefix
  std::map<std::string, std::string, std::less<>> attributes;
  std::string text;  // the element's own character data, children left out
  std::vector<XmlElement> children;

  std::string attribute(std::string_view key) const;
  const XmlElement* child(std::string_view child_name) const;
  // The first element of that name at or below this one, in document order.
  const XmlElement* find(std::string_view element_name) const;
};

class XmlParseError : public std::runtime_error {
 public:
  enum class Cause { Malformed, TooDeep };
  explicit XmlParseError(const std::string& message, Cause cause = Cause::Malformed)
      : std::runtime_error(message), cause_(cause) {}
  Cause cause() const { return cause_; }

 private:
  Cause cause_;
};

// Parses a whole document without touching the network or any other file.
// Documents with a DOCTYPE (and so with entity declarations), documents larger
// than the size limit and documents nested deeper than the depth limit are
// refused, so neither entity expansion nor deep nesting can exhaust memory or the
// stack. Throws XmlParseError.
XmlElement parse_xml(std::string_view text);

inline constexpr std::size_t kMaxXmlBytes = 64u << 20;
inline constexpr std::size_t kMaxXmlDepth = 200;

}  // namespace vorlith::engine::import
