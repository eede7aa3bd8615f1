#include "hullsect/driver.h"

#include <gtest/gtest.h>

#include "runtime/testing.h"

namespace hullsect {
namespace {

TEST(Driver, SetsConstantsAndSizesTheArrays) {
  rt::ScriptedTerminal term;
  rt::MemoryDisk disk;
  rt::Runtime rt("hullsect", term, disk);
  State s;
  set_up(s, rt);
  EXPECT_EQ(s.PI, 3.14159274f);
  EXPECT_EQ(s.DN, 100000);
  EXPECT_EQ(s.SC, 100);
  EXPECT_EQ(s.X3D.size(), 100001u);
  EXPECT_EQ(s.SHTA.size(), 100001u);
  EXPECT_EQ(s.CSN.size(), 101u);
  EXPECT_EQ(s.X3D[100000], 0.0f);
  EXPECT_EQ(s.CSN[100], "");
}

}  // namespace
}  // namespace hullsect
