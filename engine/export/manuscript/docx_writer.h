#pragma once

#include "engine/export/manuscript/manuscript.h"
#include "engine/export/package.h"

namespace vorlith::engine::exporting {

// The Word document (Office Open XML) of a manuscript: standard manuscript layout,
// US Letter, running header, optional DRAFT watermark. Parts in package order.
Package docx_package(const Manuscript& manuscript);

}  // namespace vorlith::engine::exporting
