#include "runtime/records.h"

#include <algorithm>
#include <cstdio>

#include "runtime/number_text.h"

namespace rt {

RecordReader::RecordReader(std::string name, std::string contents)
    : name_(std::move(name)), data_(std::move(contents)) {}

void RecordReader::fail(std::string_view what) const {
  throw Fault(name_ + " " + std::to_string(line_no_) + "行目: " + std::string(what));
}

void RecordReader::skip_blanks(bool lines_too) {
  while (pos_ < data_.size()) {
    char c = data_[pos_];
    if (c == ' ' || c == '\t') {
      ++pos_;
    } else if (lines_too && (c == '\r' || c == '\n')) {
      if (c == '\n') ++line_no_;
      ++pos_;
    } else {
      break;
    }
  }
}

bool RecordReader::at_end() const {
  for (size_t i = pos_; i < data_.size(); ++i) {
    char c = data_[i];
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  }
  return true;
}

float RecordReader::field() {
  skip_blanks(true);
  if (pos_ >= data_.size()) {
    // Named by the file's last line with text, where the record was cut off.
    size_t last = data_.find_last_not_of(" \t\r\n");
    line_no_ = last == std::string::npos ? 1 : 1 + static_cast<int>(std::count(data_.begin(), data_.begin() + last, '\n'));
    fail("レコードの途中でファイルが終わっています");
  }
  size_t start = pos_;
  while (pos_ < data_.size() && data_[pos_] != ',' && data_[pos_] != '\r' && data_[pos_] != '\n') ++pos_;
  std::string_view text(data_.data() + start, pos_ - start);
  std::optional<float> value = parse_number(text);
  if (!value) fail("数値として読めない項目 " + quoted_for_message(text));
  if (pos_ < data_.size() && data_[pos_] == ',') ++pos_;
  return *value;
}

std::string RecordReader::line() {
  if (pos_ >= data_.size()) fail("ファイルの終わりを越えて読もうとしました");
  size_t end = data_.find('\n', pos_);
  if (end == std::string::npos) end = data_.size();
  std::string text = data_.substr(pos_, end - pos_);
  if (!text.empty() && text.back() == '\r') text.pop_back();
  pos_ = end < data_.size() ? end + 1 : end;
  if (end < data_.size()) ++line_no_;
  return text;
}

void RecordWriter::write_record(std::initializer_list<Item> items) {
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
  bool first = true;
  for (float number : numbers) {
    if (!first) out_ += ' ';
    first = false;
    append_number_text(out_, number);
  }
  out_ += '\n';
}

std::string quoted_for_message(std::string_view text) {
  constexpr size_t kMax = 40;
  std::string out = "\"";
  for (size_t i = 0; i < text.size() && i < kMax; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > kMax) out += "…";
  return out + "\"";
}

}  // namespace rt
