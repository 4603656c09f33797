#pragma once

#include <ctime>
#include <string>

#include "engine/export/manuscript/manuscript.h"
#include "engine/export/package.h"

namespace vorlith::engine::exporting {

struct CoverImage {
  std::string bytes;       // JPEG or PNG
  std::string media_type;  // "image/jpeg" | "image/png"
};

struct EpubIdentity {
  std::string uuid;          // the book's identifier, without "urn:uuid:"
  std::time_t modified = 0;  // dcterms:modified
};

// Decodes a "data:image/jpeg;base64,..." (or PNG) URL and checks that the bytes are
// what they claim. Throws CompileError when they are not a JPEG or PNG image.
CoverImage cover_from_data_url(const std::string& data_url);
// Checks raw file bytes the same way.
CoverImage cover_from_bytes(std::string bytes);

// The EPUB 3 book of a manuscript. Parts in package order: mimetype (stored)
// first, container, package document, navigation, style sheet, images, then the
// XHTML documents in reading order.
Package epub_package(const Manuscript& manuscript, const CoverImage* cover, const EpubIdentity& identity);

}  // namespace vorlith::engine::exporting
