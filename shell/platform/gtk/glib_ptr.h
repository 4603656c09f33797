/*
 * Small RAII helpers for GLib ownership: unique_ptr deleters for object references, g_free memory
 * and GError, plus GErrorOut for GError out-parameters.
 */
#pragma once

#include <glib-object.h>

#include <memory>

namespace vorlith::gtk {

struct GObjectUnref {
  void operator()(gpointer object) const {
    if (object != nullptr) g_object_unref(object);
  }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Takes a new reference, for objects the caller does not own yet.
template <typename T>
GObjectPtr<T> retain(T* object) {
  // A null pointer stays null and takes no reference.
  return GObjectPtr<T>(object != nullptr ? static_cast<T*>(g_object_ref(object)) : nullptr);
}

struct GFree {
  void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<char, GFree>;

struct GErrorFree {
  void operator()(GError* error) const {
    if (error != nullptr) g_error_free(error);
  }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

// For out-parameters: `GErrorOut error; call(..., error.out());`
class GErrorOut {
 public:
  // raw_ starts null, as GLib requires of a GError out-parameter, and the call sets it only on
  // failure.
  GError** out() { return &raw_; }
  ~GErrorOut() {
    if (raw_ != nullptr) g_error_free(raw_);
  }
  GErrorOut() = default;
  // Not copyable, so the error is freed exactly once.
  GErrorOut(const GErrorOut&) = delete;
  GErrorOut& operator=(const GErrorOut&) = delete;
  explicit operator bool() const { return raw_ != nullptr; }
  const char* message() const { return raw_ != nullptr ? raw_->message : ""; }

 private:
  GError* raw_ = nullptr;
};

}  // namespace vorlith::gtk
