// The writing half of records.h: records of numbers and texts, one a line.

#include <cmath>

#include "runtime/number_text.h"
#include "runtime/records.h"

namespace rt {

void RecordWriter::check(float value) const {
  // NaN or infinity in a file would pass for data; the run stops instead
  // and the file is not written.
  file_value(value, name_ + ": 計算の結果");
}

void RecordWriter::write_record(std::initializer_list<Item> items) {
  for (const Item& item : items) {
    if (const float* number = std::get_if<float>(&item)) {
      check(*number);
    } else if (std::get<std::string_view>(item).find_first_of("\r\n") != std::string_view::npos) {
      // A record is one line: a text with a line break in it (a file name,
      // say) would split it, and the file would not read back.
      throw Fault(name_ + ": 改行を含む文字列は1行のレコードにならないため書き込めません " +
                  quoted_for_message(std::get<std::string_view>(item)));
    }
  }
  bool first = true;
  for (const Item& item : items) {
    if (!first) out_ += ',';
    first = false;
    if (const float* number = std::get_if<float>(&item)) {
      append_number_text(out_, *number);
    } else {
      out_ += '"';
      for (char c : std::get<std::string_view>(item)) {
        if (c == '"') out_ += '"';
        out_ += c;
      }
      out_ += '"';
    }
  }
  out_ += '\n';
}

void RecordWriter::print_record(std::initializer_list<float> numbers) {
  for (float number : numbers) check(number);
  bool first = true;
  for (float number : numbers) {
    if (!first) out_ += ' ';
    first = false;
    append_number_text(out_, number);
  }
  out_ += '\n';
}

}  // namespace rt
