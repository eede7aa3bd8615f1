#pragma once
// For the tests of pictures as a real browser draws them: a test with
// headless Chromium in a scratch folder of its own, skipped only when
// Chromium is not installed (and then failed under CI=true); the folder is
// removed when the test passes and kept, for a look, when it fails.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "hull/testkit/browser_shot.h"

namespace browser_shot {

class BrowserTest : public testing::Test {
 protected:
  void SetUp() override {
    std::optional<std::filesystem::path> chromium = find_chromium();
    if (!chromium) GTEST_SKIP() << "chromium is not installed";
    browser_.emplace(*chromium);
    ASSERT_EQ(browser_->error(), "");
  }
  void TearDown() override {
    if (browser_ && !HasFailure()) browser_->clean_up();
  }

  std::optional<Browser> browser_;
};

}  // namespace browser_shot
