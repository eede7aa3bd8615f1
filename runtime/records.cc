#include "runtime/records.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "runtime/number_text.h"
#include "runtime/text.h"
#include "runtime/utf16.h"
#include "runtime/utf8.h"
#include "runtime/visible_text.h"

namespace rt {

namespace {

// Bytes that no text file holds: the operator picked some other file.
bool no_text(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char ch) {
    unsigned char c = static_cast<unsigned char>(ch);
    return (c < 0x20 && c != '\t') || c == 0x7F;
  });
}

// The full-width forms a Japanese keyboard types for a number: digits,
// point, minus, plus and comma, the minus sign and the ideographic space.
bool full_width_number_form(char32_t c) {
  return (c >= 0xFF10 && c <= 0xFF19) || c == 0xFF0E || c == 0xFF0D || c == 0xFF0B || c == 0xFF0C || c == 0x2212 ||
         c == 0x3000;
}

// What keeps a field that looks like a number to the eye from being read as
// one: a full-width digit, or a space that is no blank. Empty when neither.
std::string lookalike(std::string_view text, const std::string& shown) {
  bool full_width = false;
  for (size_t i = 0; i < text.size();) {
    const Utf8Char c = utf8_char(text, i);
    i += c.bytes;
    if (!c.valid) continue;
    if (odd_space(c.code)) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c.code));
      const std::string name = c.code == 0xA0    ? "ノーブレークスペース"
                               : c.code == 0x202F ? "幅の狭いノーブレークスペース"
                                                  : "特殊な空白";
      return name + " (" + code + ") を含む項目 " + shown + " (ふつうの半角の空白に直すか、消してください)";
    }
    full_width = full_width || (c.code >= 0xFF10 && c.code <= 0xFF19);
  }
  if (full_width) return "全角の数字を含む項目 " + shown + " (全角の数字は数値として読めません: 半角の数字で書いてください)";
  return "";
}

// The file's text: UTF-16 that starts with its byte-order mark as UTF-8.
std::string text_of(std::string contents) {
  if (std::optional<ByteOrder> order = utf16_mark(contents)) return utf8_from_utf16(contents.substr(2), *order);
  return contents;
}

}  // namespace

RecordReader::RecordReader(std::string name, std::string contents, Readable readable)
    : name_(std::move(name)),
      data_(text_of(std::move(contents))),
      readable_(std::move(readable)),
      binary_(data_.find('\0') != std::string::npos) {
  if (data_.starts_with(kByteOrderMark)) data_.erase(0, kByteOrderMark.size());
  // Without its mark the order of UTF-16 is a guess; the file is named for
  // what it is rather than shown as bytes that are no text.
  if (binary_ && looks_like_utf16(data_))
    fail("バイト順マーク (BOM) のないUTF-16のテキスト (UTF-8か、BOM付きのUTF-16で保存してください)");
}

void RecordReader::fail(std::string_view what) const {
  throw Fault(name_ + " " + std::to_string(line_no_) + "行目: " + std::string(what));
}

std::string RecordReader::quoted(std::string_view text) const {
  const std::optional<std::string> shown = readable_ ? readable_(text) : std::nullopt;
  return quoted_for_message(shown ? *shown : text);
}

std::string RecordReader::why_not(std::string_view text) const {
  return why_not_a_number(text, binary_, readable_ ? readable_(text) : std::nullopt);
}

// A line ends at LF, at CR LF, or at a CR alone, as in old Mac files.
bool RecordReader::ends_line(size_t i) const {
  return data_[i] == '\n' || (data_[i] == '\r' && (i + 1 == data_.size() || data_[i + 1] != '\n'));
}

void RecordReader::skip_blanks(bool lines_too) {
  while (pos_ < data_.size()) {
    char c = data_[pos_];
    if (c == ' ' || c == '\t') {
      ++pos_;
    } else if (lines_too && (c == '\r' || c == '\n')) {
      if (ends_line(pos_)) ++line_no_;
      ++pos_;
    } else {
      break;
    }
  }
}

bool RecordReader::at_end() const {
  // Blank space already looked through is not looked through again: a file
  // read line by line would otherwise cost the square of a long blank run.
  if (!text_known_ || text_at_ < pos_) {
    text_at_ = pos_;
    while (text_at_ < data_.size()) {
      char c = data_[text_at_];
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
      ++text_at_;
    }
    text_known_ = true;
  }
  return text_at_ == data_.size();
}

float RecordReader::field() {
  started_ = true;
  skip_blanks(true);
  if (pos_ >= data_.size()) {
    // Named by the file's last line with text, where the record was cut off.
    line_no_ = last_text_line();
    fail("レコードの途中でファイルが終わっています");
  }
  size_t start = pos_;
  while (pos_ < data_.size() && data_[pos_] != ',' && data_[pos_] != '\r' && data_[pos_] != '\n') ++pos_;
  std::string_view text(data_.data() + start, pos_ - start);
  std::optional<float> value = parse_number(text);
  // A NUL byte anywhere means the file is no text, whatever this field holds.
  if (!value) fail(why_not(text));
  if (pos_ < data_.size() && data_[pos_] == ',') ++pos_;
  return *value;
}

void RecordReader::numbers(std::span<float> out) {
  const bool first = !started_;
  started_ = true;
  skip_blanks(true);
  if (pos_ >= data_.size()) {
    line_no_ = last_text_line();
    fail("レコードの途中でファイルが終わっています");
  }
  const int line = line_no_;
  const std::string_view text = take_line();
  std::vector<std::string_view> fields = split_fields(text);
  // A comma that ends the line, as some spreadsheets write, closes the last
  // field and opens none.
  if (fields.size() > 1 && fields.back().empty()) fields.pop_back();
  std::vector<std::optional<float>> values;
  for (std::string_view f : fields) values.push_back(parse_number(f));
  const auto named = [&](std::string_view what) {
    line_no_ = line;
    fail(what);
  };
  // The file is no text: said before anything about its shape.
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!values[i] && (binary_ || no_text(fields[i]))) named(why_not_a_number(fields[i], true));
  }
  // A header names its columns in words. A line of numbers in quotes or
  // apart by tabs is no header, and the faults below name what it is.
  const auto has_words = [](std::string_view f) {
    for (size_t i = 0; i < f.size();) {
      const Utf8Char c = utf8_char(f, i);
      i += c.bytes;
      if ((c.code >= 'A' && c.code <= 'Z') || (c.code >= 'a' && c.code <= 'z')) return true;
      if ((!c.valid || c.code >= 0x80) && !(c.valid && (full_width_number_form(c.code) || odd_space(c.code)))) return true;
    }
    return false;
  };
  // Full-width digits or a no-break space in what has no words: named
  // before the line's shape, since they are what is wrong with it.
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!values[i] && !has_words(fields[i]) && !lookalike(fields[i], "").empty()) named(why_not(fields[i]));
  }
  if (first && std::none_of(values.begin(), values.end(), [](const auto& v) { return v.has_value(); }) &&
      std::any_of(fields.begin(), fields.end(), has_words))
    named("見出しの行 " + quoted(text) + " です: このファイルは1行目から数値のレコードが並ぶ形なので、この行を削除してください");
  if (fields.size() != out.size())
    named("項目が " + std::to_string(fields.size()) + " 個あります (1行に " + std::to_string(out.size()) +
          " 個のはずです)");
  for (size_t i = 0; i < out.size(); ++i) {
    if (!values[i]) named(why_not(fields[i]));
    out[i] = *values[i];
  }
}

std::string_view RecordReader::take_line() {
  size_t end = pos_;
  while (end < data_.size() && !ends_line(end)) ++end;
  std::string_view text(data_.data() + pos_, end - pos_);
  // The CR of a CR LF belongs to the line end.
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  pos_ = end < data_.size() ? end + 1 : end;
  if (end < data_.size()) ++line_no_;
  return text;
}

std::string RecordReader::line() {
  started_ = true;
  if (pos_ >= data_.size()) fail("ファイルの終わりを越えて読もうとしました");
  return std::string(take_line());
}

Record RecordReader::record() { return next_record(false); }

Record RecordReader::printed_record() { return next_record(true); }

Record RecordReader::next_record(bool printed) {
  started_ = true;
  skip_blanks(true);
  if (pos_ >= data_.size()) return Record(name_, last_text_line(), {}, true);
  const int line = line_no_;
  const std::string_view text = take_line();
  std::vector<std::string> items;
  if (printed) {
    for (size_t start = text.find_first_not_of(kBlanks); start != std::string_view::npos;) {
      const size_t end = std::min(text.find_first_of(kBlanks, start), text.size());
      items.emplace_back(text.substr(start, end - start));
      start = text.find_first_not_of(kBlanks, end);
    }
    return Record(name_, line, std::move(items));
  }
  for (size_t i = 0;;) {
    // A quote opens a text and the next one closes it: the commas between
    // are the text's (a doubled quote closes it and opens it again).
    const size_t start = i;
    bool in_quotes = false;
    while (i < text.size() && (in_quotes || text[i] != ',')) {
      if (text[i] == '"') in_quotes = !in_quotes;
      ++i;
    }
    items.emplace_back(trim(text.substr(start, i - start)));
    if (i >= text.size()) break;
    ++i;  // the comma
  }
  return Record(name_, line, std::move(items));
}

int RecordReader::last_text_line() const {
  const size_t last = data_.find_last_not_of(kBlankSpace);
  int line = 1;
  for (size_t i = 0; last != std::string::npos && i < last; ++i) line += ends_line(i);
  return line;
}

float Record::number(size_t i) const {
  std::optional<float> value = parse_number(items_[i]);
  if (!value) fail(why_not_a_number(items_[i]));
  return *value;
}

std::string Record::text(size_t i) const {
  const std::string& item = items_[i];
  bool ok = item.size() >= 2 && item.front() == '"' && item.back() == '"';
  std::string out;
  for (size_t k = 1; ok && k + 1 < item.size(); ++k) {
    if (item[k] == '"') {
      // Inside the quotes a quote stands doubled.
      if (k + 2 < item.size() && item[k + 1] == '"') {
        ++k;
      } else {
        ok = false;
      }
    }
    out += item[k];
  }
  if (!ok) fail("二重引用符で囲まれた文字列として読めない項目 " + quoted_for_message(item));
  return out;
}

void Record::fail(std::string_view what) const {
  throw Fault(file_ + " " + std::to_string(line_) + "行目: " + std::string(what));
}

std::string why_not_a_number(std::string_view text, bool binary, std::optional<std::string> readable) {
  std::string shown = quoted_for_message(readable ? *readable : text);
  if (binary || no_text(text))
    return "テキストではないデータ " + shown + " (テキストファイルではありません)";
  // A byte-order mark that an editor put at the start of the file: shown as
  // \uFEFF, and named, since it is what keeps the number from being read.
  if (text.starts_with(kByteOrderMark))
    return "BOM (バイト順マーク) で始まる項目 " + shown + " (BOMのないテキストとして保存してください)";
  if (std::string named = lookalike(text, shown); !named.empty()) return named;
  const std::string_view word = trim(text);
  // One sign, then what a double would take: NaN and infinity are words of
  // their own, and a number that is fine as a double is only out of range.
  const size_t sign = !word.empty() && (word[0] == '+' || word[0] == '-');
  if (sign < word.size() && word[sign] != '+' && word[sign] != '-') {
    double wide = 0;
    const char* end = word.data() + word.size();
    auto res = std::from_chars(word.data() + sign, end, wide);
    if (res.ptr == end && res.ec == std::errc() && !std::isfinite(wide)) return "有限の数ではない項目 " + shown;
    if (res.ptr == end) return "単精度の数の範囲を超える数値 " + shown;
  }
  return "数値として読めない項目 " + shown;
}

}  // namespace rt
