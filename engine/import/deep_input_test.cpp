// Imported files are outside input: however deep the tree in them, reading it
// must not go deeper into the call stack. The deepest files the readers accept are
// read here on a thread with a small stack, which a reader that recursed once per
// level of the file overflows.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pthread.h>

#include <exception>
#include <functional>
#include <string>

#include "engine/import/import_error.h"
#include "engine/import/opml_outline.h"
#include "engine/import/scrivener_routing.h"
#include "engine/import/xml_tree.h"

namespace vorlith::engine::import {
namespace {

// Runs `work` on a thread whose whole stack is `bytes`; rethrows what it threw.
void run_with_stack(std::size_t bytes, const std::function<void()>& work) {
  struct Call {
    const std::function<void()>* work;
    std::exception_ptr failure;
  } call{&work, nullptr};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, bytes), 0);
  pthread_t thread;
  const auto body = [](void* data) -> void* {
    auto* call = static_cast<Call*>(data);
    try {
      (*call->work)();
    } catch (...) {
      call->failure = std::current_exception();
    }
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, body, &call), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  if (call.failure) std::rethrow_exception(call.failure);
}

// Enough for the readers' own work, far too little for a frame per level.
constexpr std::size_t kSmallStack = 64 * 1024;

// Folders inside folders, `levels` deep, a document at the bottom: each binder
// level is two XML levels (<BinderItem><Children>).
std::string nested_binder(std::size_t levels) {
  std::string xml = R"(<?xml version="1.0"?><ScrivenerProject><Binder>)";
  for (std::size_t i = 0; i < levels; ++i) {
    xml += R"(<BinderItem UUID="F)" + std::to_string(i) + R"(" Type="Folder"><Title>F</Title><Children>)";
  }
  xml += R"(<BinderItem UUID="D" Type="Text"><Title>Deepest</Title></BinderItem>)";
  for (std::size_t i = 0; i < levels; ++i) xml += "</Children></BinderItem>";
  return xml + "</Binder></ScrivenerProject>";
}

std::string nested_opml(std::size_t levels) {
  std::string xml = "<opml><body>";
  for (std::size_t i = 0; i < levels; ++i) xml += R"(<outline text="level">)";
  for (std::size_t i = 0; i < levels; ++i) xml += "</outline>";
  return xml + "</body></opml>";
}

std::size_t outline_depth(const nlohmann::json& item) {
  std::size_t depth = 1;
  for (const nlohmann::json* at = &item; !(*at)["children"].empty(); at = &(*at)["children"][0]) ++depth;
  return depth;
}

TEST(DeepInput, TheDeepestAcceptedFilesAreReadWithoutRecursion) {
  // The binder sits three XML levels down; the rest of the allowed depth is items.
  const std::size_t binder_levels = (kMaxXmlDepth - 3) / 2;
  run_with_stack(kSmallStack, [&] {
    const auto binder = read_binder(nested_binder(binder_levels));
    ASSERT_EQ(binder.size(), 1u);
    EXPECT_EQ(folder_depth(binder[0]), binder_levels);
    EXPECT_EQ(outline_depth(binder_outline(binder)["binder"][0]), binder_levels + 1);
    const auto project = scrivener_project(binder, automatic_routing(binder), "Deep");
    EXPECT_NE(project.dump().find("Deepest"), std::string::npos);
    EXPECT_EQ(parse_xml(nested_binder(binder_levels)).find("Title")->text, "F");

    EXPECT_EQ(read_opml_outline(nested_opml(kMaxXmlDepth - 3)).chapters.size(), 1u);
  });
}

TEST(DeepInput, DeeperFilesKeepTheirTooDeepMessages) {
  run_with_stack(kSmallStack, [&] {
    try {
      read_opml_outline(nested_opml(kMaxXmlDepth));
      ADD_FAILURE() << "read";
    } catch (const ImportError& error) {
      EXPECT_STREQ(error.what(), kOpmlTooDeepMessage);
    }
    try {
      parse_xml(nested_binder(kMaxXmlDepth));
      ADD_FAILURE() << "read";
    } catch (const XmlParseError& error) {
      EXPECT_EQ(error.cause(), XmlParseError::Cause::TooDeep);
      EXPECT_STREQ(error.what(), "the document is nested too deeply");
    }
  });
}

}  // namespace
}  // namespace vorlith::engine::import
