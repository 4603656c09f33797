#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "shell/bridge/command_registry.h"

namespace vorlith::testing {

// Keeps what a bridge command answered, for tests that call commands directly.
class RecordedReply final : public bridge::Reply {
 public:
  ~RecordedReply() override { reject_if_unanswered(); }
  std::optional<bridge::Json> value;
  std::optional<std::string> error;
  int answers = 0;

 protected:
  void send_value(const bridge::Json& v) override {
    value = v;
    ++answers;
  }
  void send_error(const std::string& message) override {
    error = message;
    ++answers;
  }
};

}  // namespace vorlith::testing
