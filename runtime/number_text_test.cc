#include "runtime/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "runtime/fault.h"

namespace rt {
namespace {

TEST(NumberText, PlainDecimalWithinRangeExponentOutside) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0"},         {-0.0f, "0"},         {100000.0f, "100000"}, {0.1255f, "0.1255"},
      {-0.25f, "-0.25"},   {1.001f, "1.001"},    {1e-4f, "0.0001"},     {9999999.0f, "9999999"},
      {1e7f, "1e+07"},     {1.5e-5f, "1.5e-05"}, {3.0f, "3"},           {-4.0f, "-4"},
      {123.456f, "123.456"}, {0.1f, "0.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(number_text(c.value), c.text);
  }
}

// What a file will hold: the float of the value, or a fault naming the
// quantity where there is no finite float.
TEST(NumberText, AFileValueIsItsFloatOrAFaultNamingTheQuantity) {
  EXPECT_EQ(file_value(0.1, "x"), 0.1f);
  EXPECT_EQ(file_value(3.4028234e38, "x"), std::numeric_limits<float>::max());
  EXPECT_EQ(file_value(1e-50, "x"), 0.0f);
  const struct {
    double value;
    const char* shown;
  } cases[] = {
      {3.5e38, "inf"},  // finite as a double, beyond the float range
      {-1e300, "-inf"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {std::nan(""), "nan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    try {
      file_value(c.value, "hull.csv: 喫水 0.2 m の KN ");
      ADD_FAILURE() << "no fault";
    } catch (const Fault& f) {
      EXPECT_EQ(std::string(f.what()),
                std::string("hull.csv: 喫水 0.2 m の KN が有限の数にならないため書き込めません (") + c.shown + ")");
    }
  }
}

TEST(NumberText, EveryTextReadsBackAsTheSameFloat) {
  std::mt19937 gen(7);
  std::uniform_int_distribution<uint32_t> bits;
  int checked = 0;
  while (checked < 200000) {
    float v = std::bit_cast<float>(bits(gen));
    if (!std::isfinite(v)) continue;
    ++checked;
    std::optional<float> back = parse_number(number_text(v));
    ASSERT_TRUE(back) << number_text(v);
    ASSERT_EQ(*back, v) << number_text(v);
  }
  for (float v : {std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
                  std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 0.0001f, 9999999.0f})
    EXPECT_EQ(parse_number(number_text(v)), v) << number_text(v);
}

TEST(NumberText, ParsesToTheNearestFloat) {
  EXPECT_EQ(parse_number("125.5"), 125.5f);
  EXPECT_EQ(parse_number(" -250 "), -250.0f);
  EXPECT_EQ(parse_number("+2.0"), 2.0f);
  EXPECT_EQ(parse_number("1e3"), 1000.0f);
  // Halfway between two floats in double but not in decimal: straight to
  // float, not through double.
  EXPECT_EQ(parse_number("1.00000005960464477539062500001"), std::nextafter(1.0f, 2.0f));
  EXPECT_EQ(parse_number("0.1"), 0.1f);
  // Below the smallest float the nearest float is zero, sign kept; just above
  // half of the smallest it is the smallest.
  for (const char* tiny : {"1e-50", "1e-400", "7e-46"}) {
    SCOPED_TRACE(tiny);
    EXPECT_EQ(parse_number(tiny), 0.0f);
  }
  EXPECT_TRUE(std::signbit(*parse_number("-1e-50")));
  EXPECT_EQ(parse_number("7.1e-46"), std::numeric_limits<float>::denorm_min());
}

TEST(NumberText, NaNAndInfinityAreNamedNotShownAsNumbers) {
  EXPECT_EQ(number_text(std::nanf("")), "nan");
  EXPECT_EQ(number_text(std::numeric_limits<float>::infinity()), "inf");
  EXPECT_EQ(number_text(-std::numeric_limits<float>::infinity()), "-inf");
}

TEST(NumberText, RejectsWhatIsNoFiniteNumber) {
  for (const char* text : {"", "  ", "abc", "1.2.3", "12abc", "nan", "inf", "-inf", "1e999", "-1e39", "+-1", "1,2", "0x10"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_number(text));
    EXPECT_FALSE(parse_typed_decimal(text));
  }
}

// The decimal as typed, where the float would lose it: 3.0000001 is the
// float 3.
TEST(NumberText, TypedDecimalsKeepTheirDigitsBeyondTheFloat) {
  EXPECT_EQ(parse_typed_number("3.0000001"), 3.0f);
  EXPECT_EQ(parse_typed_decimal("3.0000001"), 3.0000001);
  EXPECT_EQ(parse_typed_decimal(" +0.1 "), 0.1);
  EXPECT_EQ(parse_typed_decimal("\xEF\xBC\x90\xEF\xBC\x8E\xEF\xBC\x95"), 0.5);  // ０．５
  EXPECT_EQ(parse_typed_decimal("\xE2\x88\x92" "2"), -2.0);  // U+2212 minus
  EXPECT_EQ(parse_typed_decimal("1e-50"), 1e-50);
}

}  // namespace
}  // namespace rt
