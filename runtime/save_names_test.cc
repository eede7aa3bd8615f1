#include "runtime/save_names.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

// A temporary names its maker for its own target only; nothing else that
// looks like one is taken for one.
TEST(SaveNames, ATemporaryIsKnownForItsTargetAndItsMaker) {
  const std::string name = temporary_name("wigley-lines.dxf", 4242, 3);
  EXPECT_TRUE(name.starts_with(".hullsave-")) << name;
  EXPECT_TRUE(name.ends_with(".tmp")) << name;
  EXPECT_EQ(temporary_maker(name, "wigley-lines.dxf"), 4242u);
  EXPECT_EQ(temporary_maker(name, "wigley-lines.svg"), std::nullopt);
  EXPECT_NE(temporary_name("a", 1, 0), temporary_name("b", 1, 0));
  EXPECT_NE(temporary_name("a", 1, 0), temporary_name("a", 1, 1));
  // Short for a target of any length.
  EXPECT_LT(temporary_name(std::string(255, 'x'), ~0ull, ~0u).size(), 60u);
  const std::string start = name.substr(0, name.find('-', 10) + 1);
  for (const std::string& other : {start + "4242.tmp", start + "-3.tmp", start + "x-3.tmp", start + "4242-3.tmpx",
                                   start + "4242-3", start + "4242-3x.tmp", std::string("wigley-lines.dxf")})
    EXPECT_EQ(temporary_maker(other, "wigley-lines.dxf"), std::nullopt) << other;
}

}  // namespace
}  // namespace rt
