// The bad inputs of the programs, run on the built binaries in a scratch
// folder. Each must end the run with status 2 and the error box naming the
// step and saying what was wrong (file, line, cause), on standard error and
// on the screen where the screen can be written, and must leave every
// earlier output of the same name as it was, with no temporary file beside it.
//
// Permissions do not stop root, so the cases about them run as an
// unprivileged user (setpriv, from util-linux), and each first proves, as
// that user, that the permission really bites.

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/testkit/test_binary.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

using rt::Output;

enum class Runner {
  kPlain,
  kUnprivileged,  // as user and group 65534
  kSmallFiles,    // no file may grow past 4096 bytes, as on a disk that fills up
};

struct Input {
  std::string path;  // in the run folder
  std::string contents;
};

struct Mode {
  std::string path;  // in the run folder; "." is the folder itself
  fs::perms perms;
};

struct Case {
  std::string name;
  std::string program;  // "hullsect", "ptmerge", "hullplot" or "hullstat"
  std::vector<Input> inputs;
  std::string answers;  // piped in; input ends after them
  int step;             // the stage the error box names
  std::string message;  // the line that says what went wrong
  std::set<std::string> replaced = {};  // earlier outputs the run rightly writes before its fault
  Runner runner = Runner::kPlain;
  std::vector<Mode> modes = {};
  std::string probe = {};  // shell test that holds for the runner when the permission bites
  Output output = Output::kept;
  std::string setup = {};  // shell command run in the run folder first: a pipe, a link
  std::vector<std::string> args = {};
};

// Outputs of an earlier run, present before every case.
const std::vector<std::string> kEarlier = {"TEST0.dat",      "TEST4.dat",      "TEST6.off",    "hull.OFF",
                                           "merged.csv",     "out/hull.OFF",   "out/merged.csv", "hull-hydro.csv",
                                           "hull-hydro.svg"};
const std::set<std::string> kCheckpoints = {"TEST0.dat", "TEST4.dat", "TEST6.off"};

std::string earlier(const std::string& name) { return "earlier " + name + "\n"; }

const std::string kPoints =
    "1000,0,0\n1000,100,50\n1000,200,80\n2000,0,0\n2000,100,60\n2000,200,90\n3000,0,0\n3000,150,70\n";

std::string view(const std::vector<std::string>& xyz) {
  std::string out = "sample hull, view, millimetres\nno,target,u,v,setup,X,Y,Z,sigma\n";
  int n = 0;
  for (const std::string& p : xyz) out += std::to_string(++n) + ",1,740,1505,1," + p + ",0.02\n";
  return out;
}
const std::vector<std::string> kTargets = {"1000,200,50", "2500,900,60", "3200,400,70", "1800,1100,400",
                                           "2000,500,300"};
const std::string kViewA = view(kTargets);
const std::string kViewB = view({"1010,220,80", "2510,920,90", "3210,420,100", "1810,1120,430", "2010,520,330"});

// A box barge 10 m long, 2 m broad and 1 m deep, in three sections.
const std::string kBox = "\"hull.OFF\"\n10,10,2,1,1\n3\n10\n3,\"Q\"\n0 0\n0 1\n1 1\n5\n3,\"M\"\n0 0\n0 1\n1 1\n"
                         "0\n3,\"Q\"\n0 0\n0 1\n1 1\n";

std::string repeated(const std::string& head, const std::string& record, int n) {
  std::string out = head;
  for (int i = 0; i < n; ++i) out += record;
  return out;
}

// Old Mac line ends: a CR alone ends each line.
std::string cr_only(std::string text) {
  std::replace(text.begin(), text.end(), '\n', '\r');
  return text;
}

const std::string kNotOffsets =
    "断面オフセットファイルではありません (1行目が二重引用符で囲まれたファイル名ではなく、"
    "CSVのような数値や項目の並びです: 点リストは hullsect で断面オフセットファイルにしてください)";

// ASCII text as UTF-16, little or big end first, with its byte-order mark or without.
std::string utf16(std::string_view ascii, bool big, bool mark = true) {
  std::string out = mark ? (big ? "\xFE\xFF" : "\xFF\xFE") : "";
  for (char c : ascii) out += big ? std::string{'\0', c} : std::string{c, '\0'};
  return out;
}

// The sample's offsets file, named hull.OFF, with one line of it replaced.
std::string sample_with(int line_number, const std::string& line) {
  std::ifstream in(fs::path(GOLDEN_DIR) / "sample" / "wigley.OFF");
  std::string out;
  int number = 0;
  for (std::string text; std::getline(in, text);) out += (++number == line_number ? line : text) + "\n";
  return out;
}

std::vector<Case> cases() {
  const std::string good = "points.csv\n2\ny\nhull.OFF\n";
  const std::string long_name(300, 'a');
  const std::string merge = "a.csv\nb.csv\nmerged.csv\n";
  const std::vector<Input> views = {{"a.csv", kViewA}, {"b.csv", kViewB}};
  const std::string zip("PK\x03\x04\x14\x00\x06\x00\x08\x00", 10);
  const std::string png("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16);
  const auto deny = fs::perms::none;
  const auto read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const auto no_write = read_only | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  return {
      // hullsect: the point list.
      {"field that is not a number", "hullsect", {{"points.csv", "1,2,3\n4,5x,6\n"}}, good, 1,
       "points.csv 2行目: 数値として読めない項目 \"5x\""},
      {"nan", "hullsect", {{"points.csv", "1,2,3\r\nnan,5,6\r\n"}}, good, 1,
       "points.csv 2行目: 有限の数ではない項目 \"nan\""},
      {"inf", "hullsect", {{"points.csv", "1,2,3\n4,5,-inf\n"}}, good, 1,
       "points.csv 2行目: 有限の数ではない項目 \"-inf\""},
      {"number beyond the float range", "hullsect", {{"points.csv", "1,2,3\n4,5,1e39\n"}}, good, 1,
       "points.csv 2行目: 単精度の数の範囲を超える数値 \"1e39\""},
      {"file that ends inside a record", "hullsect", {{"points.csv", "1,2,3\n4,5\n"}}, good, 1,
       "points.csv 2行目: 項目が 2 個あります (1行に 3 個のはずです)"},
      {"binary file", "hullsect", {{"points.csv", zip}}, good, 1,
       "points.csv 1行目: テキストではないデータ \"PK\\x03\\x04\\x14\\x00\\x06\\x00\\x08\\x00\" "
       "(テキストファイルではありません)"},
      {"file that does not exist", "hullsect", {}, "nosuch.csv\n2\ny\nhull.OFF\n", 1,
       "ファイルを開けません: nosuch.csv (ファイルがありません)"},
      {"name with escape sequences that retitle and colour the terminal", "hullsect", {},
       "no\x1b]0;owned\x07\x1b[41m.csv\n2\ny\nhull.OFF\n", 1,
       "ファイルを開けません: no\\x1B]0;owned\\x07\\x1B[41m.csv (ファイルがありません)"},
      // A NUL once cut the name short: points.csv was read.
      {"typed name with a NUL byte", "hullsect", {{"points.csv", kPoints}},
       std::string("points.csv\0.txt\n2\ny\nhull.OFF\n", 29), 1,
       "ファイルを開けません: points.csv\\x00.txt (ファイル名にNUL文字が含まれています)"},
      // One point a line: other lists were once read three fields at a time across the line ends.
      {"point list with a numbering column", "hullsect",
       {{"points.csv", "1,1000,0,0\n2,1000,100,50\n3,1000,200,80\n"}}, good, 1,
       "points.csv 1行目: 項目が 4 個あります (1行に 3 個のはずです)"},
      {"point list with a line of two fields", "hullsect", {{"points.csv", "1000,0,0\n1000,100\n50,1000,200\n80\n"}},
       good, 1, "points.csv 2行目: 項目が 2 個あります (1行に 3 個のはずです)"},
      {"point list with a header line", "hullsect", {{"points.csv", "X,Y,Z\r\n" + kPoints}}, good, 1,
       "points.csv 1行目: 見出しの行 \"X,Y,Z\" です: このファイルは1行目から数値のレコードが並ぶ形なので、"
       "この行を削除してください"},
      {"point list with a header line written in Shift-JIS", "hullsect",
       {{"points.csv", "\x94\xD4\x8D\x86,X,Y,Z\n" + kPoints}}, good, 1,
       "points.csv 1行目: 見出しの行 \"番号,X,Y,Z\" です: このファイルは1行目から数値のレコードが並ぶ形なので、"
       "この行を削除してください"},
      {"byte-order mark inside a point list", "hullsect", {{"points.csv", "1,2,3\n\xEF\xBB\xBF" + kPoints}}, good, 1,
       "points.csv 2行目: BOM (バイト順マーク) で始まる項目 \"\\uFEFF1000\" (BOMのないテキストとして保存してください)"},
      // PowerShell's Out-File without its mark; the order of the bytes cannot be known for sure.
      {"point list in UTF-16 without a byte-order mark", "hullsect", {{"points.csv", utf16(kPoints, false, false)}},
       good, 1,
       "points.csv 1行目: バイト順マーク (BOM) のないUTF-16のテキスト (UTF-8か、BOM付きのUTF-16で保存してください)"},
      {"quoted field", "hullsect", {{"points.csv", "1,2,3\n4,\"5\",6\n"}}, good, 1,
       "points.csv 2行目: 数値として読めない項目 \"\\\"5\\\"\""},
      {"folder chosen as the file", "hullsect", {}, "out\n2\ny\nhull.OFF\n", 1,
       "ファイルを開けません: out (フォルダです)"},
      {"file without read permission", "hullsect", {{"points.csv", kPoints}}, good, 1,
       "ファイルを開けません: points.csv (アクセスが許可されていません)", {}, Runner::kUnprivileged,
       {{"points.csv", deny}}, "! test -r points.csv"},
      {"point list over 100000 records", "hullsect", {{"points.csv", repeated("", "1,2,3\n", 100001)}}, good, 1,
       "points.csv: 点の数が上限の100000点を超えています"},
      {"point list with old Mac line ends", "hullsect", {{"points.csv", cr_only("1,2,3\n4,5x,6\n")}}, good, 1,
       "points.csv 2行目: 数値として読めない項目 \"5x\""},
      // hullsect: files that cannot be read whole.
      {"point list whose read fails", "hullsect", {}, "/proc/self/mem\n2\ny\nhull.OFF\n", 1,
       "ファイルを読めません: /proc/self/mem (入出力エラーです)"},
      {"device that never ends", "hullsect", {}, "/dev/zero\n2\ny\nhull.OFF\n", 1,
       "ファイルを開けません: /dev/zero (通常のファイルではなく、装置です)"},
      {"pipe without a writer", "hullsect", {}, good, 1,
       "ファイルを開けません: points.csv (通常のファイルではなく、パイプです)", {}, Runner::kPlain, {}, "", Output::kept,
       "mkfifo points.csv"},
      {"point list larger than 100000 points can take", "hullsect",
       {{"points.csv", "1" + std::string(9600000, '0') + ",2,3\n"}}, good, 1,
       "points.csv: ファイルが大きすぎます (100000点の点リストの上限の9600000バイトを超えています)"},
      {"path through a file", "hullsect", {{"points.csv", kPoints}}, "points.csv/x\n2\ny\nhull.OFF\n", 1,
       "ファイルを開けません: points.csv/x (途中にフォルダでないものがあるパスです)"},
      {"link that leads to itself", "hullsect", {}, good, 1,
       "ファイルを開けません: points.csv (シンボリックリンクをたどる回数が多すぎます)", {}, Runner::kPlain, {}, "", Output::kept,
       "ln -s points.csv points.csv"},
      {"file name too long", "hullsect", {}, long_name + "\n2\ny\nhull.OFF\n", 1,
       "ファイルを開けません: " + long_name + " (ファイル名が長すぎます)"},
      // hullsect: the files it writes.
      {"checkpoint folder without write permission", "hullsect", {{"points.csv", kPoints}}, good, 2,
       "ファイルに書き込めません: TEST0.dat (アクセスが許可されていません)", {}, Runner::kUnprivileged,
       {{".", no_write}}, "! test -w ."},
      {"output folder without write permission", "hullsect", {{"points.csv", kPoints}},
       "points.csv\n2\ny\nout/hull.OFF\n", 12,
       "ファイルに書き込めません: out/hull.OFF (アクセスが許可されていません)", kCheckpoints,
       Runner::kUnprivileged, {{"out", no_write}}, "! test -w out"},
      {"read-only earlier offsets file", "hullsect", {{"points.csv", kPoints}}, good, 12,
       "ファイルに書き込めません: hull.OFF (アクセスが許可されていません)", kCheckpoints, Runner::kUnprivileged,
       {{"hull.OFF", read_only}}, "! test -w hull.OFF"},
      // Root passes every access check: the file's own mode keeps it.
      {"read-only earlier offsets file, for whoever runs the tests", "hullsect", {{"points.csv", kPoints}}, good, 12,
       "ファイルに書き込めません: hull.OFF (アクセスが許可されていません)", kCheckpoints, Runner::kPlain,
       {{"hull.OFF", read_only}}},
      {"output folder that does not exist", "hullsect", {{"points.csv", kPoints}},
       "points.csv\n2\ny\nnodir/hull.OFF\n", 12, "ファイルに書き込めません: nodir/hull.OFF (フォルダがありません)",
       kCheckpoints},
      {"folder chosen as the offsets file", "hullsect", {{"points.csv", kPoints}}, "points.csv\n2\ny\nout\n", 12,
       "ファイルに書き込めません: out (フォルダです)", kCheckpoints},
      {"checkpoint that outgrows the space", "hullsect", {{"points.csv", repeated(kPoints, "5000,100,25\n", 400)}},
       good, 2, "ファイルに書き込めません: TEST0.dat (ファイルが大きすぎます)", {}, Runner::kSmallFiles},
      // hullstat: its two files are written together, so the table that
      // fits stays unwritten when the picture does not.
      {"hydrostatics picture that outgrows the space", "hullstat", {{"hull.OFF", kBox}}, "hull.OFF\n0.5\n", 14,
       "ファイルに書き込めません: hull-hydro.svg (ファイルが大きすぎます)", {}, Runner::kSmallFiles},
      // hullsect: standard output that takes nothing.
      {"standard output on a full device", "hullsect", {{"points.csv", kPoints}}, good, 1,
       "標準出力に書き込めません (ディスクに空きがありません)", {}, Runner::kPlain, {}, "", Output::full_device},
      {"standard output a pipe without a reader", "hullsect", {{"points.csv", kPoints}}, good, 1,
       "標準出力に書き込めません (読み手のいないパイプです)", {}, Runner::kPlain, {}, "", Output::closed_pipe},
      {"standard output closed", "hullsect", {{"points.csv", kPoints}}, good, 1,
       "標準出力に書き込めません (閉じられています)", {}, Runner::kPlain, {}, "", Output::closed},
      // hullsect: standard input closed at each prompt and dialog.
      {"closed input at the open dialog", "hullsect", {{"points.csv", kPoints}}, "", 1,
       "入力が終わったため、ファイル名を読めません"},
      {"closed input at the open dialog after a cancel", "hullsect", {{"points.csv", kPoints}}, "\n", 1,
       "入力が終わったため、ファイル名を読めません"},
      {"closed input at the bow-side prompt", "hullsect", {{"points.csv", kPoints}}, "points.csv\n", 1,
       "入力が終わったため、答えを読めません"},
      {"closed input at the bow-side prompt asked again", "hullsect", {{"points.csv", kPoints}}, "points.csv\n3\n",
       1, "入力が終わったため、答えを読めません"},
      {"closed input at the save question", "hullsect", {{"points.csv", kPoints}}, "points.csv\n2\n", 12,
       "入力が終わったため、答えを読めません", kCheckpoints},
      {"closed input at the save dialog", "hullsect", {{"points.csv", kPoints}}, "points.csv\n2\ny\n", 12,
       "入力が終わったため、ファイル名を読めません", kCheckpoints},
      {"closed input at the save question after a cancel", "hullsect", {{"points.csv", kPoints}},
       "points.csv\n2\ny\n\n", 12, "入力が終わったため、答えを読めません", kCheckpoints},

      // ptmerge: the two views.
      {"view field that is not a number", "ptmerge",
       {{"a.csv", view({kTargets[0], "2500,x900,60"})}, {"b.csv", kViewB}}, merge, 1,
       "a.csv 4行目: 数値として読めない項目 \"x900\""},
      {"nan in view B", "ptmerge", {{"a.csv", kViewA}, {"b.csv", view({"1,2,NaN"})}}, merge, 2,
       "b.csv 3行目: 有限の数ではない項目 \"NaN\""},
      {"inf in view A", "ptmerge", {{"a.csv", view({"1,inf,3"})}, {"b.csv", kViewB}}, merge, 1,
       "a.csv 3行目: 有限の数ではない項目 \"inf\""},
      {"view that ends inside a record", "ptmerge", {{"a.csv", kViewA + "6,1,740,1505,1,7\n"}, {"b.csv", kViewB}},
       merge, 1, "a.csv 8行目: 項目が 6 個あります (1行に 9 個のはずです)"},
      {"binary view", "ptmerge", {{"a.csv", png}, {"b.csv", kViewB}}, merge, 1,
       "a.csv 3行目: テキストではないデータ \"\\x00\\x00\\x00\" (テキストファイルではありません)"},
      {"view that does not exist", "ptmerge", views, "a.csv\nnosuch.csv\nmerged.csv\n", 2,
       "ファイルを開けません: nosuch.csv (ファイルがありません)"},
      {"folder chosen as a view", "ptmerge", views, "out\nb.csv\nmerged.csv\n", 1,
       "ファイルを開けません: out (フォルダです)"},
      {"view without read permission", "ptmerge", views, merge, 2,
       "ファイルを開けません: b.csv (アクセスが許可されていません)", {}, Runner::kUnprivileged,
       {{"b.csv", deny}}, "! test -r b.csv"},
      {"view over 1001 records", "ptmerge",
       {{"a.csv", repeated(kViewA, "9,0,0,0,1,1,2,3,0\n", 1002 - 5)}, {"b.csv", kViewB}}, merge, 1,
       "a.csv: 点の数が上限の1001点を超えています"},
      {"view with fewer than four records", "ptmerge",
       {{"a.csv", kViewA}, {"b.csv", view({"1,2,3", "4,5,6", "7,8,9"})}}, merge, 3,
       "ビューBの点が3点しかありません: 先頭の4点が基準点なので、4点以上が要ります"},
      {"targets so far apart that a cross product passes the float range", "ptmerge",
       {{"a.csv", view({"1e20,2e19,5e18", "2.5e20,9e19,6e18", "3.2e20,4e19,7e18", "1.8e20,1.1e20,4e19"})},
        {"b.csv", view({"1e20,2e19,5e18", "2.5e20,9e19,9e19", "3.2e20,4e19,7e18", "1.8e20,1.1e20,4e19"})}},
       merge, 5,
       "X軸まわりの回転角を求められません: 基準点1の座標が大きすぎて、途中の計算が単精度の数の範囲を超えます"},
      {"view with one header line", "ptmerge", {{"a.csv", kViewA.substr(kViewA.find('\n') + 1)}, {"b.csv", kViewB}},
       merge, 1,
       "a.csv 2行目: 見出しの行のはずが数値のレコードです (ビューは見出しの2行のあとに点のレコードが続く形です: "
       "見出しの行が足りません)"},
      {"view record of ten fields", "ptmerge", {{"a.csv", kViewA}, {"b.csv", view({"1,2,3", "4,5,6,7"})}}, merge, 2,
       "b.csv 4行目: 項目が 10 個あります (1行に 9 個のはずです)"},
      {"empty view", "ptmerge", {{"a.csv", ""}, {"b.csv", kViewB}}, merge, 1,
       "a.csv 1行目: ファイルの終わりを越えて読もうとしました"},
      {"view with old Mac line ends", "ptmerge",
       {{"a.csv", cr_only(view({kTargets[0], "2500,x900,60"}))}, {"b.csv", kViewB}}, merge, 1,
       "a.csv 4行目: 数値として読めない項目 \"x900\""},
      {"view whose read fails", "ptmerge", views, "a.csv\n/proc/self/mem\nmerged.csv\n", 2,
       "ファイルを読めません: /proc/self/mem (入出力エラーです)"},
      {"view larger than 1001 points can take", "ptmerge",
       {{"a.csv", kViewA}, {"b.csv", std::string(300000, 'h') + "\n" + kViewB}}, merge, 2,
       "b.csv: ファイルが大きすぎます (1001点のビューの上限の296480バイトを超えています)"},
      {"pipe chosen as a view", "ptmerge", {{"a.csv", kViewA}}, merge, 2,
       "ファイルを開けません: b.csv (通常のファイルではなく、パイプです)", {}, Runner::kPlain, {}, "", Output::kept,
       "mkfifo b.csv"},
      // ptmerge: views whose targets are not the same: with piped answers nothing is written.
      {"views with two targets in another order", "ptmerge",
       {{"a.csv", kViewA},
        {"b.csv", view({"1010,220,80", "3210,420,100", "2510,920,90", "1810,1120,430", "2010,520,330"})}},
       merge, 13,
       "ビューの基準点が合わないため、合成した点リストを書き出しません (端末で実行して確かめるか、--max-rms "
       "で上限を変えてください)"},
      {"view B mirrored", "ptmerge",
       {{"a.csv", kViewA},
        {"b.csv", view({"-1000,200,50", "-2500,900,60", "-3200,400,70", "-1800,1100,400", "-2000,500,300"})}},
       merge, 13, "ビューBがビューAの鏡像のため、合成した点リストを書き出しません (座標軸の向きを確かめてください)"},
      // ptmerge: the merged list.
      {"merged list in a folder without write permission", "ptmerge", views, "a.csv\nb.csv\nout/merged.csv\n", 14,
       "ファイルに書き込めません: out/merged.csv (アクセスが許可されていません)", {}, Runner::kUnprivileged,
       {{"out", no_write}}, "! test -w out"},
      // ptmerge: standard output that takes nothing.
      {"merger's standard output on a full device", "ptmerge", views, merge, 1,
       "標準出力に書き込めません (ディスクに空きがありません)", {}, Runner::kPlain, {}, "", Output::full_device},
      {"merger's standard output a pipe without a reader", "ptmerge", views, merge, 1,
       "標準出力に書き込めません (読み手のいないパイプです)", {}, Runner::kPlain, {}, "", Output::closed_pipe},
      // ptmerge: standard input closed at each dialog. (The stops read
      // nothing when the answers come from a pipe.)
      {"closed input at view A's dialog", "ptmerge", views, "", 1, "入力が終わったため、ファイル名を読めません"},
      {"closed input at view B's dialog", "ptmerge", views, "a.csv\n", 2,
       "入力が終わったため、ファイル名を読めません"},
      {"closed input at the save dialog of the merger", "ptmerge", views, "a.csv\nb.csv\n", 14,
       "入力が終わったため、ファイル名を読めません"},

      // The offsets file's readers given what the converter reads.
      {"point list given to hullplot", "hullplot", {{"points.csv", kPoints}}, "points.csv\n", 2,
       "points.csv 1行目: " + kNotOffsets},
      {"view given to hullstat", "hullstat", views, "a.csv\n0.1\n", 2, "a.csv 1行目: " + kNotOffsets},
      // A section that ends below its top: no deck closes it for heeling.
      {"offsets section open at its end", "hullstat",
       {{"open.OFF", "\"open.OFF\"\n10,10,2,1,1\n2\n10\n3,\"Q\"\n0 0\n0 1\n1 1\n0\n3,\"Q\"\n0 0\n1 1\n0.8 0.9\n"}},
       "open.OFF\n0.5\n", 4,
       "open.OFF: 断面 2 (断面位置 0) は最も高い点 (高さ 1 m) で終わらず、高さ 0.8 m の端で開いています: "
       "端から中心線への甲板では閉じられないため、傾いた断面を計算できません"},
      // One half-breadth typed in millimetres: heeled a degree, the volume
      // jumps past the table's lowest displacement, and KN was once 0/0.
      {"offsets point far out of its section", "hullstat", {{"hull.OFF", sample_with(44, "0.237317 37.812")}}, "", 8,
       "hull.OFF: 横傾斜 1度で排水容積 0.0015662338 m3 になる水線がありません: 水線が上がると水面下の体積が 0 m3 から "
       "0.00641683 m3 へ飛び、その差の多くは断面 1 (断面位置 9.998258) のものです。この断面の点を確かめてください",
       {}, Runner::kPlain, {}, "", Output::kept, "", {"hull.OFF", "--draught", "0.2", "--heel-step", "1"}},
  };
}

const bool kRoot = ::geteuid() == 0;

// Shell words that run a program as the case's runner.
std::string wrapper(Runner runner) {
  switch (runner) {
    case Runner::kPlain: return "";
    case Runner::kUnprivileged: return kRoot ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
    // As an operator's shell sets it, signal and all.
    case Runner::kSmallFiles: return "prlimit --fsize=4096";
  }
  return "";
}

TEST(BadInput, EveryCaseEndsWithStatusTwoAClearMessageAndTheEarlierFilesAsTheyWere) {
  {
    rt::Scratch tools;
    if (kRoot) {
      ASSERT_EQ(tools.shell("command -v setpriv >/dev/null"), 0) << "setpriv (util-linux) is needed as root";
    }
    ASSERT_EQ(tools.shell("command -v prlimit >/dev/null"), 0) << "prlimit (util-linux) is needed";
  }
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // Beside the run folder, bin/ with copies of the programs that any user may run.
    rt::Scratch scratch;
    const fs::path bin = scratch.root() / "bin", run = scratch.folder();
    fs::create_directories(bin);
    fs::copy_file(HULLSECT_BIN, bin / "hullsect");
    fs::copy_file(PTMERGE_BIN, bin / "ptmerge");
    fs::copy_file(HULLPLOT_BIN, bin / "hullplot");
    fs::copy_file(HULLSTAT_BIN, bin / "hullstat");
    fs::create_directories(run / "out");
    for (const std::string& name : kEarlier) scratch.write(name, earlier(name));
    for (const Input& in : c.inputs) scratch.write(in.path, in.contents);
    if (!c.setup.empty()) {
      ASSERT_EQ(scratch.shell(c.setup), 0) << c.setup;
    }
    const auto before = scratch.files();
    if (c.runner == Runner::kUnprivileged && kRoot) {
      // The scratch folder becomes the runner's own, as a user's folder is.
      ASSERT_EQ(::chown(scratch.root().c_str(), kNobody, kNobody), 0);
      for (const auto& entry : fs::recursive_directory_iterator(scratch.root())) {
        ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
      }
    }
    for (const Mode& m : c.modes) fs::permissions(run / m.path, m.perms);

    const std::string runner = wrapper(c.runner);
    if (!c.probe.empty()) {
      // The case only means something when the runner is refused.
      ASSERT_EQ(scratch.shell(runner + " sh -c " + rt::shell_quoted("test \"$(id -u)\" != 0 && " + c.probe)), 0)
          << "the permission does not stop the runner: " << c.probe;
    }
    // A program that waits (at a pipe, say) ends with 124 instead of holding the test.
    const rt::Finished done =
        scratch.run((bin / c.program).string(), {.args = c.args, .answers = c.answers, .wrapper = runner, .output = c.output});
    for (const Mode& m : c.modes) fs::permissions(run / m.path, fs::perms::owner_all, fs::perm_options::add);

    EXPECT_EQ(done.status, 2);
    const std::string box = "続行不可能なエラーが発生しました " + c.program + " [" + std::to_string(c.step) + "行]\n";
    EXPECT_EQ(done.err, box + c.message + "\n");
    if (c.output == Output::kept) {
      EXPECT_NE(done.out.find(box + c.message + "\n"), std::string::npos) << "not on the screen";
    }
    // A log is plain text: an escape byte in it would act on whatever shows it.
    EXPECT_EQ(done.out.find('\x1b'), std::string::npos) << "an escape byte in the log";

    // Inputs and earlier outputs as they were, the checkpoints a run rightly
    // writes before its fault complete, nothing else left behind.
    const auto after = scratch.files();
    for (const auto& [name, text] : before) {
      ASSERT_TRUE(after.count(name)) << name << " is gone";
      if (c.replaced.count(name)) {
        EXPECT_NE(after.at(name), text) << name << " was not written";
        EXPECT_EQ(after.at(name).back(), '\n') << name << " is cut off";
      } else {
        EXPECT_EQ(after.at(name), text) << name << " was changed";
      }
    }
    for (const auto& [name, text] : after) EXPECT_TRUE(before.count(name)) << name << " was left behind";
  }
}

// Ordinary files and answers that differ from the plain ones only in what
// editors and keyboards put in them: each run must end as the plain run does
// and write the same files.
struct Ordinary {
  std::string name;
  std::string program;
  std::vector<Input> inputs, plain_inputs;
  std::string answers, plain_answers;
  std::vector<std::string> args = {}, plain_args = {};
};

const std::string kBom = "\xEF\xBB\xBF";
const std::string kOffsets =
    "\"hull.OFF\"\n4,4,1.2,0.8,0.8\n2\n0\n2,\"M\"\n0 0\n0.8 0.6\n10\n2,\"Q\"\n0 0\n0.8 0.5\n";

std::vector<Ordinary> ordinary() {
  const std::string good = "points.csv\n2\ny\nhull.OFF\n";
  const std::string merge = "a.csv\nb.csv\nmerged.csv\n";
  const std::vector<Input> points = {{"points.csv", kPoints}};
  const std::vector<Input> views = {{"a.csv", kViewA}, {"b.csv", kViewB}};
  return {
      // A spreadsheet's "CSV UTF-8" and Notepad's "UTF-8 (BOM付き)" start with a byte-order mark.
      {"point list saved as CSV UTF-8", "hullsect", {{"points.csv", kBom + kPoints}}, points, good, good},
      {"answers saved with a byte-order mark", "hullsect", points, points, kBom + good, good},
      {"views saved as CSV UTF-8", "ptmerge", {{"a.csv", kBom + kViewA}, {"b.csv", kBom + kViewB}}, views, merge,
       merge},
      {"offsets file with a byte-order mark", "hullplot", {{"hull.OFF", kBom + kOffsets}}, {{"hull.OFF", kOffsets}},
       "hull.OFF\n", "hull.OFF\n"},
      // Notepad's "UTF-16 LE" and "UTF-16 BE", and what PowerShell 5.1's > writes, start with their mark.
      {"point list saved as UTF-16 LE", "hullsect", {{"points.csv", utf16(kPoints, false)}}, points, good, good},
      {"answers saved as UTF-16 LE with CR LF", "hullsect", points, points,
       utf16("points.csv\r\n2\r\ny\r\nhull.OFF\r\n", false), good},
      {"answers saved as UTF-16 BE", "hullsect", points, points, utf16(good, true), good},
      {"views saved as UTF-16 BE and LE", "ptmerge", {{"a.csv", utf16(kViewA, true)}, {"b.csv", utf16(kViewB, false)}},
       views, utf16(merge, false), merge},
      {"offsets file saved as UTF-16 LE", "hullplot", {{"hull.OFF", utf16(kOffsets, false)}}, {{"hull.OFF", kOffsets}},
       "hull.OFF\n", "hull.OFF\n"},
      // Numbers as a Japanese keyboard types them; Esc clears what was typed before it.
      {"bow side typed in full-width digits", "hullsect", points, points, "points.csv\n２\ny\nhull.OFF\n", good},
      {"bow side cleared with Esc and typed again", "hullsect", points, points,
       "points.csv\n1\x1b" "2\ny\nhull.OFF\n", good},
      {"save question cleared with Esc", "hullsect", points, points, "points.csv\n2\ny\x1bn\n", "points.csv\n2\nn\n"},
      {"draught given in full-width digits", "hullstat", {{"hull.OFF", kOffsets}}, {{"hull.OFF", kOffsets}}, "", "",
       {"hull.OFF", "--draught", "０．３"}, {"hull.OFF", "--draught", "0.3"}},
      {"draught typed in full-width digits", "hullstat", {{"hull.OFF", kOffsets}}, {{"hull.OFF", kOffsets}},
       "hull.OFF\n０．３\n", "hull.OFF\n0.3\n"},
  };
}

TEST(OrdinaryInput, RunsAsThePlainFilesAndAnswersDo) {
  for (const Ordinary& c : ordinary()) {
    SCOPED_TRACE(c.name);
    std::map<std::string, std::string> written[2];
    for (int plain = 0; plain < 2; ++plain) {
      rt::Scratch scratch;
      for (const Input& in : plain ? c.plain_inputs : c.inputs) scratch.write(in.path, in.contents);
      const std::string program = c.program == "hullsect"   ? HULLSECT_BIN
                                  : c.program == "ptmerge"  ? PTMERGE_BIN
                                  : c.program == "hullplot" ? HULLPLOT_BIN
                                                            : HULLSTAT_BIN;
      const rt::Finished done =
          scratch.run(program, {.args = plain ? c.plain_args : c.args, .answers = plain ? c.plain_answers : c.answers});
      EXPECT_EQ(done.status, 0) << done.err;
      written[plain] = scratch.files();
      for (const Input& in : plain ? c.plain_inputs : c.inputs) written[plain].erase(in.path);
    }
    EXPECT_FALSE(written[1].empty());
    EXPECT_EQ(written[0], written[1]);
  }
}

}  // namespace
