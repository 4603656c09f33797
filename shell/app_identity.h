#pragma once

namespace vorlith {

inline constexpr const char* kProductName = "Vorlith";
inline constexpr const char* kVersion = "1.6.4";
inline constexpr const char* kBundleId = "com.vorlith.app";
inline constexpr const char* kMainWindowLabel = "main";
inline constexpr const char* kAppOrigin = "app://main";
inline constexpr const char* kFirstPage = "app://main/index.html";

inline constexpr int kInitialWidth = 1280;
inline constexpr int kInitialHeight = 800;
inline constexpr int kMinWidth = 900;
inline constexpr int kMinHeight = 600;

}  // namespace vorlith
