#pragma once
// The text form of numbers in records, value lines and answers.

#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Shortest text that reads back as the same float. Plain decimal for
// magnitudes from 1e-4 up to 1e7 (so a count reads "100000" and a coordinate
// "0.1255"), exponent form outside that range. Both zeros read "0"; NaN and
// the infinities read "nan", "inf" and "-inf", which no field read takes.
std::string number_text(float value);
// The same text added to the end of `out`, for writers of many numbers.
void append_number_text(std::string& out, float value);

// The float a file will hold of a value worked out in double. One that is
// not finite as a float (a NaN, or a value beyond the float range once
// scaled to the file's unit) is a fault naming `quantity` ("hull.csv: 喫水
// 0.2 m の KN"), so that no file of ours holds "nan" or "inf": every writer
// passes what it writes through here.
float file_value(double value, std::string_view quantity);

// The nearest float to a decimal text (blanks around it allowed, a leading '+'
// too). Empty when the text is not a number or not finite.
std::optional<float> parse_number(std::string_view text);
// The same for a number typed by the operator (a prompt's answer, an
// option's value), as a Japanese keyboard types it too: full-width digits,
// point, minus and plus (０．２, －１), the minus sign U+2212 and
// ideographic blanks around it.
std::optional<float> parse_typed_number(std::string_view text);
// The double nearest the decimal typed, for a check of the decimal itself
// (whether it goes into 90), where the float nearest it may: 3.0000001
// reads as the float 3. Empty where parse_typed_number is.
std::optional<double> parse_typed_decimal(std::string_view text);

}  // namespace rt
