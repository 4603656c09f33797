#pragma once

#include <string>

namespace vorlith::engine {

// A random version-4 UUID in lower-case hex ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx"),
// as boards and EPUB books are identified.
std::string random_uuid();

}  // namespace vorlith::engine
