#include "hullstat/table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/records.h"

namespace hullstat {
namespace {

TEST(Table, FilesBesideTheOffsetsFileTakeItsNameLessTheExtension) {
  const struct {
    const char* offsets;
    const char* table;
  } cases[] = {
      {"hull.OFF", "hull-hydro.csv"},
      {"out/hull.OFF", "out/hull-hydro.csv"},
      {"a.b/hull", "a.b/hull-hydro.csv"},
      {"hull.v2.off", "hull.v2-hydro.csv"},
      {".OFF", ".OFF-hydro.csv"},
      {"dir\\hull.OFF", "dir\\hull-hydro.csv"},
      // Never the file read: a table read as offsets gets a name of its own.
      {"hull-hydro.csv", "hull-hydro-hydro.csv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offsets);
    EXPECT_EQ(beside(c.offsets, ".csv"), c.table);
  }
}

TEST(Table, AParticularBeyondTheFloatRangeIsAFault) {
  Particulars p;
  p.draught = 2;
  p.bml = 1e39;
  EXPECT_THAT([&] { check_finite(p, "huge.OFF"); },
              ::testing::ThrowsMessage<rt::Fault>("huge.OFF: 喫水 2 m の bml_m が有限の数にならないため書き込めません (inf)"));
}

}  // namespace
}  // namespace hullstat
