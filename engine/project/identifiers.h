#pragma once

#include <string>

namespace vorlith::engine::project {

// A random version-4 UUID in lower-case hex, as boards are identified.
std::string random_uuid();

}  // namespace vorlith::engine::project
