#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shell/bridge/command_registry.h"
#include "shell/files/file_scope.h"
#include "shell/testing/recorded_reply.h"
#include "shell/testing/temp_folder.h"

namespace vorlith::testing {

// A registry with a file scope, a folder the scope may grant and one it never
// does, for tests that call bridge commands as the page would. Each test's
// SetUp grants what it needs and registers its commands.
class CommandTest : public ::testing::Test {
 protected:
  std::shared_ptr<RecordedReply> call(const std::string& cmd, const bridge::Json& args) {
    auto answer = std::make_shared<RecordedReply>();
    registry_.dispatch(bridge::Json{{"cmd", cmd}, {"args", args}}, answer);
    return answer;
  }

  TempFolder folder_;
  TempFolder outside_;
  files::FileScope scope_;
  bridge::CommandRegistry registry_;
};

}  // namespace vorlith::testing
