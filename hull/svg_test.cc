#include "hull/svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/fault.h"

namespace svg {
namespace {

TEST(Svg, CoordinatesGoToAHundredthWithoutTrailingZeros) {
  const struct {
    double v;
    const char* shown;
  } cases[] = {
      {3, "3"},     {100, "100"},         {12.5, "12.5"},         {-1.25, "-1.25"}, {1234.567, "1234.57"},
      {0.004, "0"}, {-0.004, "0"},        {0.996, "1"},           {-7.999, "-8"},   {1e7, "10000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(px(c.v), c.shown) << c.v;
}

// A coordinate that no viewer can hold stops the picture; never "inf".
TEST(Svg, ACoordinateBeyondTheFloatRangeIsAFault) {
  for (double v : {1e39, -1e39, std::numeric_limits<double>::infinity(), std::nan("")})
    EXPECT_THROW(px(v), rt::Fault) << v;
}

// Whatever bytes a name holds, the text is well-formed XML character data.
TEST(Svg, OutsideTextBecomesCharacterDataThatShowsAsIs) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"hull.OFF", "hull.OFF"},
      {"<a&\"b'>", "&lt;a&amp;&quot;b&apos;&gt;"},
      {"正面 図", "正面 図"},
      {"a\tb\x01\x7f", "a\uFFFDb\uFFFD\uFFFD"},
      {"\xc2\x85\xc2\xa0", "\uFFFD\u00A0"},        // a C1 control code, a no-break space
      {"\x82\xa0", "\uFFFD\uFFFD"},                // Shift-JIS
      {"\xed\xa0\x80", "\uFFFD"},                  // a surrogate
      {"\xef\xbf\xbe\xef\xbf\xbd", "\uFFFD\uFFFD"},  // U+FFFE is no character
      {"\xf0\x9f\x9a\xa2", "\U0001F6A2"},
      {"\xf4\x90\x80\x80", "\uFFFD"},  // past U+10FFFF
      {"\xe6\xad", "\uFFFD\uFFFD"},    // cut short
  };
  for (const auto& c : cases) EXPECT_EQ(xml_text(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace svg
