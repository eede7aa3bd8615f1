#include "runtime/windows/paths.h"

#include <gtest/gtest.h>

#include <string>

namespace rt {
namespace {

// The file picker knows paths only through these rules.
TEST(WindowsPaths, JoinTakesANameFromTheFolderAndTidiesTheTextAlone) {
  struct Case {
    std::string folder, name, joined;
  } cases[] = {
      {"C:\\work", "a.csv", "C:\\work\\a.csv"},
      {"C:\\work", "data/../b.csv", "C:\\work\\b.csv"},
      {"C:\\work", "data\\sub/x.csv", "C:\\work\\data\\sub\\x.csv"},
      {"C:\\work", ".\\12", "C:\\work\\12"},
      {"C:\\work\\", "sub\\", "C:\\work\\sub"},
      {"C:\\work", "D:\\tmp\\x.csv", "D:\\tmp\\x.csv"},
      {"C:\\work", "d:/tmp/x.csv", "d:\\tmp\\x.csv"},
      {"C:\\work", "\\tmp\\x.csv", "C:\\tmp\\x.csv"},  // the root of the folder's drive
      {"C:\\work", "c:x.csv", "C:\\work\\x.csv"},     // the folder's own drive
      {"C:\\work", "D:x.csv", "D:\\x.csv"},           // another drive: from its root
      {"C:\\work\\data", "..", "C:\\work"},
      {"C:\\work", "..", "C:\\"},
      {"C:\\", "..", "C:\\"},
      {"C:\\", "..\\..\\x", "C:\\x"},
      {"\\\\server\\share\\hulls", "..\\..", "\\\\server\\share\\"},
      {"\\\\server\\share", "a.OFF", "\\\\server\\share\\a.OFF"},
      {"C:\\work", "//server/share/a.OFF", "\\\\server\\share\\a.OFF"},
      {"\\\\server\\share\\hulls", "\\x", "\\\\server\\share\\x"},
      {"C:\\work", "\\\\?\\C:\\long\\..\\a", "\\\\?\\C:\\a"},
      {"C:\\work", "\\\\?\\UNC\\server\\share\\..", "\\\\?\\UNC\\server\\share\\"},
      {"C:\\作業", "船体.csv", "C:\\作業\\船体.csv"},
  };
  const PathRules& paths = windows_paths();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder + " + " + c.name);
    EXPECT_EQ(paths.join(c.folder, c.name), c.joined);
  }
}

TEST(WindowsPaths, DrivesSharesAndRoots) {
  struct Case {
    std::string path;
    bool absolute, root;
  } cases[] = {
      {"C:\\", true, true},        {"c:/", true, true},         {"C:\\work", true, false},
      {"C:", false, false},        {"C:work", false, false},    {"\\work", false, false},
      {"work\\a", false, false},   {"", false, false},          {"\\\\server\\share\\", true, true},
      {"\\\\server\\share", true, true}, {"//server/share/x", true, false}, {"\\\\?\\C:\\", true, true},
  };
  const PathRules& paths = windows_paths();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(paths.absolute(c.path), c.absolute);
    EXPECT_EQ(paths.root(c.path), c.root);
  }
  EXPECT_EQ(paths.separators(), "\\/");
  EXPECT_EQ(paths.separator(), '\\');
}

TEST(WindowsPaths, NamesAreComparedWithoutCaseAndEitherSeparator) {
  const PathRules& paths = windows_paths();
  EXPECT_TRUE(paths.same("a.csv", "A.CSV"));
  EXPECT_TRUE(paths.same("C:\\Work\\a.csv", "c:/work/A.csv"));
  EXPECT_TRUE(paths.same("Ä.csv", "ä.csv"));  // beyond ASCII too, as NTFS compares
  EXPECT_FALSE(paths.same("a.csv", "a.csv "));
  EXPECT_FALSE(paths.same("a.csv", "b.csv"));
  EXPECT_TRUE(paths.starts_with("Points.csv", "po"));
  EXPECT_TRUE(paths.starts_with("船体.csv", "船"));
  EXPECT_FALSE(paths.starts_with("po", "points"));
  EXPECT_FALSE(paths.starts_with("points.csv", "pt"));
  // Lists in the order Explorer gives them by name, whatever the case.
  EXPECT_TRUE(paths.before("a.csv", "B.csv"));
  EXPECT_FALSE(paths.before("B.csv", "a.csv"));
  EXPECT_TRUE(paths.before("A.csv", "a.csv"));  // alike but for case: still one order
  EXPECT_FALSE(paths.before("a.csv", "A.csv"));
  // The hidden attribute, not a leading dot, hides a file.
  EXPECT_FALSE(paths.hidden(".profile"));
}

}  // namespace
}  // namespace rt
