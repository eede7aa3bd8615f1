#include "hull/offsets_file.h"

#include <cmath>
#include <optional>

#include "runtime/number_text.h"
#include "runtime/records.h"
#include "runtime/runtime.h"
#include "runtime/text.h"

namespace hull {

namespace {

// `record` as the layout's `what`, of `items` items.
const rt::Record& shaped(const rt::Record& record, const std::string& what, size_t items) {
  if (record.ended()) record.fail("ファイルが途中で終わっています (" + what + "がありません)");
  if (record.size() != items)
    record.fail(what + "の項目は " + std::to_string(items) + " 個のはずですが " + std::to_string(record.size()) +
                " 個です");
  return record;
}

// The next record, which the layout says is `what` and holds `items` items.
rt::Record next(rt::Runtime& rt, const std::string& what, size_t items) {
  rt::Record record = rt.read_record();
  shaped(record, what, items);
  return record;
}

// A record read as a write record that is one of a section's point lines:
// two numbers separated by blanks.
bool point_line(const rt::Record& record) {
  if (record.ended() || record.size() != 1) return false;
  const std::string_view item = record.item(0);
  const size_t blank = item.find_first_of(rt::kBlanks);
  return blank != std::string_view::npos && rt::parse_number(item.substr(0, blank)) &&
         rt::parse_number(item.substr(blank));
}

// A point line where the next section or the end is due: the last section
// read has more point lines than its count says.
void check_not_a_point(const rt::Record& record, const std::vector<Section>& read) {
  if (!read.empty() && point_line(record))
    record.fail("断面 " + std::to_string(read.size()) + " の点数は " + std::to_string(read.back().Y3D.size()) +
                " ですが、点の行がそれより多くあります");
}

int count(const rt::Record& record, size_t i) {
  std::optional<float> value = rt::parse_number(record.item(i));
  if (!value || *value < 0 || *value != std::floor(double(*value)) || double(*value) >= 2147483648.0)
    record.fail("個数として読めない項目 " + rt::quoted_for_message(record.item(i)));
  return static_cast<int>(*value);
}

// Item `i` as a number of at most kLargestValue in magnitude; `what` names
// it in the fault, with its unit.
float bounded(const rt::Record& record, size_t i, const std::string& what, std::string_view unit = " m") {
  const float value = record.number(i);
  if (std::fabs(value) > kLargestValue)
    record.fail(what + " " + rt::number_text(value) + std::string(unit) +
                " は大きすぎます (オフセットファイルの長さ、高さ、半幅と断面位置は絶対値 " +
                rt::number_text(kLargestValue) + " までです)");
  return value;
}

}  // namespace

Offsets parse_offsets(rt::Runtime& rt) {
  Offsets off;
  const rt::Record name = rt.read_record();
  // Numbers or several fields where the file's name is due: a point list or
  // a view, which the converter turns into an offsets file first.
  if (!name.ended() && !name.item(0).starts_with('"') && (name.size() > 1 || rt::parse_number(name.item(0))))
    name.fail("断面オフセットファイルではありません (1行目が二重引用符で囲まれたファイル名ではなく、"
              "CSVのような数値や項目の並びです: 点リストは hullsect で断面オフセットファイルにしてください)");
  shaped(name, "名前のレコード", 1);
  off.SFN = name.text(0);

  const rt::Record dims = next(rt, "主要寸法のレコード", 5);
  off.LALL = bounded(dims, 0, "全長 LALL");
  off.LPP = bounded(dims, 1, "垂線間長 LPP");
  off.BRTH = bounded(dims, 2, "幅 BRTH");
  off.DPTH = bounded(dims, 3, "深さ DPTH");
  off.DRAFT = bounded(dims, 4, "喫水 DRAFT");

  const rt::Record counted = next(rt, "断面数のレコード", 1);
  const int NUMCS = count(counted, 0);
  if (size_t(NUMCS) > kMostPoints)
    counted.fail("断面数 " + std::to_string(NUMCS) + " が上限の" + std::to_string(kMostPoints) + "を超えています");
  size_t points = 0;

  // Grown record by record, so a count that the file does not hold costs
  // nothing before its fault.
  for (int II = 1; II <= NUMCS; ++II) {
    const std::string section = "断面 " + std::to_string(II) + " の";
    Section sec;
    const rt::Record station = rt.read_record();
    check_not_a_point(station, off.sections);
    shaped(station, section + "断面位置のレコード", 1);
    sec.CSD = bounded(station, 0, section + "断面位置", "");

    const rt::Record header = next(rt, section + "点数と区分のレコード", 2);
    const int NUMPT = count(header, 0);
    points += size_t(NUMPT);
    if (points > kMostPoints)
      header.fail("点の数が上限の" + std::to_string(kMostPoints) + "点を超えています (この断面までで " +
                  std::to_string(points) + "点)");
    sec.CSN = header.text(1);
    if (sec.CSN != "M" && sec.CSN != "Q")
      header.fail("区分は \"M\" か \"Q\" のはずですが " + rt::quoted_for_message(sec.CSN) + " です");

    for (int J = 1; J <= NUMPT; ++J) {
      const rt::Record yz = rt.read_printed_record();
      // The next section's station value or the end where a point is due.
      if (yz.ended() || (yz.size() == 1 && rt::parse_number(yz.item(0))))
        yz.fail(section + "点数は " + std::to_string(NUMPT) + " ですが、点の行は " + std::to_string(J - 1) +
                " 行しかありません");
      shaped(yz, section + "点 " + std::to_string(J) + " のレコード", 2);
      const std::string point = section + "点 " + std::to_string(J) + " の";
      sec.Y3D.push_back(bounded(yz, 0, point + "高さ"));
      sec.Z3D.push_back(bounded(yz, 1, point + "半幅"));
    }
    off.sections.push_back(std::move(sec));
  }

  const rt::Record extra = rt.read_record();
  check_not_a_point(extra, off.sections);
  if (!extra.ended()) extra.fail("最後の断面のあとに余分なレコードがあります");
  return off;
}

std::string offsets_text(const Offsets& off, const std::string& file_name) {
  rt::RecordWriter w(file_name);
  w.write_record({std::string_view(off.SFN)});
  w.write_record({off.LALL, off.LPP, off.BRTH, off.DPTH, off.DRAFT});
  w.write_record({float(off.sections.size())});
  for (const Section& sec : off.sections) {
    w.write_record({sec.CSD});
    w.write_record({float(sec.Y3D.size()), std::string_view(sec.CSN)});
    for (size_t j = 0; j < sec.Y3D.size(); ++j) w.print_record({sec.Y3D[j], sec.Z3D[j]});
  }
  return w.contents();
}

}  // namespace hull
