#pragma once

#include "vorlith/version.h"

namespace vorlith {

inline constexpr const char* kProductName = "Vorlith";
inline constexpr const char* kBundleId = "com.vorlith.app";
inline constexpr const char* kMainWindowLabel = "main";
inline constexpr const char* kAppOrigin = "app://main";
// The planner is the start page, loaded directly: no page in between to load,
// run and replace.
inline constexpr const char* kFirstPage = "app://main/planner";

inline constexpr int kInitialWidth = 1280;
inline constexpr int kInitialHeight = 800;
inline constexpr int kMinWidth = 900;
inline constexpr int kMinHeight = 600;

}  // namespace vorlith
