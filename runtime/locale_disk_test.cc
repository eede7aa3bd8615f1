#include "runtime/locale_disk.h"

#include <gtest/gtest.h>

#include "runtime/runtime.h"
#include "runtime/testkit/legacy_charset.h"
#include "runtime/testkit/testing.h"

namespace rt {
namespace {

const char* const kFilter = "3Dデータ(*.csv);そのほか(*.*)";

// The character set of a legacy locale (as ja_JP.eucJP), there before the run that uses it.
struct EucJp {
  LegacyCharset euc;
};

// A folder whose names are in that set, as in that locale, and a terminal in
// that locale.
struct EucDesk : EucJp, InMemoryRun {
  explicit EucDesk(bool screen = false) : InMemoryRun("hullsect", {.screen = screen, .charset = &euc}) {
    disk.files[to_terminal(euc, "測定/船体.csv")] = "1,2,3\n";
    disk.files["a.csv"] = "4,5,6\n";
  }
};

// Typed names were held in UTF-8 and given to the disk so: an existing name
// was not found and a new file got a UTF-8 name.
TEST(LocaleDisk, TypedNamesReachTheDiskInTheLocalesBytes) {
  EucDesk d;
  d.term.answers = {to_terminal(d.euc, "測定/船体.csv"), to_terminal(d.euc, "新規.csv")};
  const std::string name = d.rt.open_dialog("ファイルのオープン", "*.csv", kFilter);
  EXPECT_EQ(name, "測定/船体.csv");  // held in UTF-8, as it is shown
  d.rt.open_read(name, {100, "テスト"});
  EXPECT_EQ(d.rt.read_field(), 1.0f);
  d.rt.close();
  d.rt.open_write(d.rt.save_dialog("ファイルの保存", "save.csv", kFilter));
  d.rt.write_record({7.0f});
  d.rt.close();
  EXPECT_EQ(d.disk.files[to_terminal(d.euc, "新規.csv")], "7\n");
  EXPECT_EQ(d.disk.files.count("新規.csv"), 0u);
}

// Names picked by number came from the folder undecoded: the list showed
// them garbled and the program held bytes that were no UTF-8.
TEST(LocaleDisk, PickedNamesAreShownDecodedAndReachTheDiskInTheLocalesBytes) {
  EucDesk d(true);
  d.term.keyboard = true;
  d.term.cols = 80;
  d.term.rows = 25;
  d.editor.keys = {"2", "2"};  // the folder 測定/, then 船体.csv in it
  const std::string name = d.rt.open_dialog("ファイルのオープン", "*.csv", kFilter);
  EXPECT_EQ(name, "/work/測定/船体.csv");
  d.rt.open_read(name, {100, "テスト"});
  EXPECT_EQ(d.rt.read_field(), 1.0f);
  d.rt.close();
  VirtualScreen view(80, 25);
  view.feed(from_terminal(d.euc, d.term.out.substr(0, d.editor.asked_at.at(0))));
  EXPECT_EQ(view.row(1), "フォルダ: /work");
  EXPECT_NE(view.row(4).find("2) 測定/"), std::string::npos) << view.row(4);
  VirtualScreen inside(80, 25);
  inside.feed(from_terminal(d.euc, d.term.out.substr(0, d.editor.asked_at.at(1))));
  EXPECT_EQ(inside.row(1), "フォルダ: /work/測定");
  EXPECT_NE(inside.row(4).find("2) 船体.csv"), std::string::npos) << inside.row(4);
}

// A name the disk cannot take as it is is refused, with the reason: a NUL
// would cut it short, and a character the locale has no code for would
// name some other file.
TEST(LocaleDisk, NamesTheDiskCannotTakeAreRefused) {
  struct Case {
    bool euc;
    std::string name, reason;
  } cases[] = {
      {false, std::string("a.csv\0.txt", 10), "ファイル名にNUL文字が含まれています"},
      {true, std::string("a.csv\0.txt", 10), "ファイル名にNUL文字が含まれています"},
      {true, "한.csv", "ファイル名に端末の文字コードで表せない文字が含まれています"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    LegacyCharset euc;
    ScriptedTerminal term;
    if (c.euc) term.charset = &euc;
    MemoryDisk memory;
    memory.files["a.csv"] = "1\n";
    memory.files["한.csv"] = "1\n";
    LocaleDisk disk(memory, term.charset);
    std::string contents, error;
    EXPECT_EQ(disk.read(c.name, 100, contents, error), ReadEnd::not_opened);
    EXPECT_EQ(error, c.reason);
    error.clear();
    EXPECT_FALSE(disk.write(c.name, "2\n", error));
    EXPECT_EQ(error, c.reason);
    EXPECT_EQ(disk.kind(c.name), PathKind::none);
    std::vector<FolderEntry> entries;
    error.clear();
    EXPECT_FALSE(disk.list(c.name, entries, error));
    EXPECT_EQ(error, c.reason);
    EXPECT_EQ(memory.files.size(), 2u);
  }
}

}  // namespace
}  // namespace rt
