#include "hullplot/offsets_file.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "runtime/number_text.h"
#include "runtime/records.h"

namespace hullplot {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// One item of a record as it stands in the line, blanks around it removed.
using Items = std::vector<std::string_view>;

class Reader {
 public:
  Reader(const std::string& name, const std::vector<std::string>& lines) : name_(name), lines_(lines) {}

  [[noreturn]] void fail(std::string_view what) const {
    throw rt::Fault(name_ + " " + std::to_string(line_no_) + "行目: " + std::string(what));
  }

  // The next line that holds a record; `record` says which one was due.
  std::string_view next(const std::string& record) {
    while (next_ < lines_.size()) {
      std::string_view line = trim(lines_[next_++]);
      if (!line.empty()) {
        line_no_ = static_cast<int>(next_);
        return line;
      }
    }
    // Named by the file's last line with text, where the records stop.
    line_no_ = 1;
    for (size_t i = lines_.size(); i > 0; --i)
      if (!trim(lines_[i - 1]).empty()) {
        line_no_ = static_cast<int>(i);
        break;
      }
    fail("ファイルが途中で終わっています (" + record + "がありません)");
  }

  bool at_end() const {
    for (size_t i = next_; i < lines_.size(); ++i)
      if (!trim(lines_[i]).empty()) return false;
    return true;
  }

  // A write record: items separated by commas, a text in double quotes
  // (which may hold commas, and a quote doubled).
  Items write_record(std::string_view line, const std::string& record, size_t want) const {
    Items items;
    size_t i = 0;
    for (;;) {
      size_t start = i;
      bool in_quotes = false;
      while (i < line.size() && (in_quotes || line[i] != ',')) {
        if (line[i] == '"') in_quotes = !in_quotes;
        ++i;
      }
      items.push_back(trim(line.substr(start, i - start)));
      if (i >= line.size()) break;
      ++i;  // the comma
    }
    check_count(items, record, want);
    return items;
  }

  // A print record: numbers separated by blank space.
  Items print_record(std::string_view line, const std::string& record, size_t want) const {
    Items items;
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && blank(line[i])) ++i;
      size_t start = i;
      while (i < line.size() && !blank(line[i])) ++i;
      if (i > start) items.push_back(line.substr(start, i - start));
    }
    check_count(items, record, want);
    return items;
  }

  float number(std::string_view item) const {
    std::optional<float> value = rt::parse_number(item);
    if (!value) fail(rt::why_not_a_number(item));
    return *value;
  }

  int count(std::string_view item) const {
    std::optional<float> value = rt::parse_number(item);
    if (!value || *value < 0 || *value != std::floor(double(*value)) || double(*value) >= 2147483648.0)
      fail("個数として読めない項目 " + rt::quoted_for_message(item));
    return static_cast<int>(*value);
  }

  std::string text(std::string_view item) const {
    bool ok = item.size() >= 2 && item.front() == '"' && item.back() == '"';
    std::string out;
    for (size_t i = 1; ok && i + 1 < item.size(); ++i) {
      if (item[i] == '"') {
        // Inside the quotes a quote stands doubled.
        if (i + 2 < item.size() && item[i + 1] == '"') {
          ++i;
        } else {
          ok = false;
        }
      }
      out += item[i];
    }
    if (!ok) fail("二重引用符で囲まれた文字列として読めない項目 " + rt::quoted_for_message(item));
    return out;
  }

 private:
  void check_count(const Items& items, const std::string& record, size_t want) const {
    if (items.size() != want)
      fail(record + "の項目は " + std::to_string(want) + " 個のはずですが " + std::to_string(items.size()) +
           " 個です");
  }

  const std::string& name_;
  const std::vector<std::string>& lines_;
  size_t next_ = 0;
  int line_no_ = 1;
};

}  // namespace

Offsets parse_offsets(const std::string& name, const std::vector<std::string>& lines) {
  Reader r(name, lines);
  Offsets off;

  const std::string name_record = "名前のレコード";
  off.SFN = r.text(r.write_record(r.next(name_record), name_record, 1)[0]);

  const std::string dims_record = "主要寸法のレコード";
  Items dims = r.write_record(r.next(dims_record), dims_record, 5);
  off.LALL = r.number(dims[0]);
  off.LPP = r.number(dims[1]);
  off.BRTH = r.number(dims[2]);
  off.DPTH = r.number(dims[3]);
  off.DRAFT = r.number(dims[4]);

  const std::string count_record = "断面数のレコード";
  int NUMCS = r.count(r.write_record(r.next(count_record), count_record, 1)[0]);

  // Grown record by record, so a count that the file does not hold costs
  // nothing before its fault.
  for (int II = 1; II <= NUMCS; ++II) {
    const std::string section = "断面 " + std::to_string(II) + " の";
    Section sec;
    const std::string station_record = section + "断面位置のレコード";
    sec.CSD = r.number(r.write_record(r.next(station_record), station_record, 1)[0]);

    const std::string header_record = section + "点数と区分のレコード";
    Items header = r.write_record(r.next(header_record), header_record, 2);
    int NUMPT = r.count(header[0]);
    sec.CSN = r.text(header[1]);
    if (sec.CSN != "M" && sec.CSN != "Q")
      r.fail("区分は \"M\" か \"Q\" のはずですが " + rt::quoted_for_message(sec.CSN) + " です");

    for (int J = 1; J <= NUMPT; ++J) {
      const std::string point_record = section + "点 " + std::to_string(J) + " のレコード";
      Items yz = r.print_record(r.next(point_record), point_record, 2);
      sec.Y3D.push_back(r.number(yz[0]));
      sec.Z3D.push_back(r.number(yz[1]));
    }
    off.sections.push_back(std::move(sec));
  }

  if (!r.at_end()) {
    r.next("");
    r.fail("最後の断面のあとに余分なレコードがあります");
  }
  return off;
}

}  // namespace hullplot
