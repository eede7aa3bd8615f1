#include "hull/offsets_input.h"

#include <gtest/gtest.h>

namespace hull {
namespace {

// Windows folders come in offsets files written there, whatever platform
// reads them: both separators end a folder everywhere.
TEST(OwnName, IsTheNameAfterTheLastFolderOfEitherKind) {
  const struct {
    const char* path;
    const char* own;
  } cases[] = {
      {"kekka.off", "kekka.off"},
      {"C:\\Users\\taro\\Documents\\kekka.off", "kekka.off"},
      {"/home/hanako/船体/kekka.OFF", "kekka.OFF"},
      {"out/hull.OFF", "hull.OFF"},
      {"D:\\data/mixed\\船.OFF", "船.OFF"},
      {"\\\\server\\share\\hull.OFF", "hull.OFF"},
      {"folder/", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(own_name(c.path), c.own) << c.path;
}

}  // namespace
}  // namespace hull
