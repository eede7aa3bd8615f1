#pragma once
// The open and save dialogs' own parts: the filter choices they start with,
// and the file picker drawn on the terminal for an operator at a keyboard.

#include <string>
#include <string_view>
#include <vector>

#include "runtime/display.h"
#include "runtime/file_filter.h"
#include "runtime/ports.h"

namespace rt {

// A typed file name without the blanks around it, CRs at its end among them.
std::string trim_answer(std::string_view typed);

// The choice the dialog starts with: the one whose pattern the initial text
// is, else the first. An initial pattern that is no choice's comes first as
// a choice of its own.
std::vector<FilterChoice> starting_filters(const DialogRequest& request, size_t& current);

// The terminal file picker: the folder's entries that pass the filter, a
// page of them at a time, and a line where the operator types a number from
// the list, a name or a path (Tab completes it), a pattern that becomes the
// filter, PgDn/PgUp or "+"/"-" for another page, or nothing (or Esc) to
// cancel. A folder, chosen either way, is moved into. Gives the chosen name,
// relative as typed while the picker is in the starting folder and a full
// path once it has moved, or kCancel.
class FilePicker {
 public:
  FilePicker(TerminalDisplay& display, Disk& disk, LineEditor& editor, Charset& charset, const PathRules& paths)
      : display_(display), disk_(disk), editor_(editor), charset_(charset), paths_(paths) {}

  std::string run(const DialogRequest& request);

 private:
  struct Entry {
    std::string name;
    bool folder = false;
  };
  void read_folder();
  bool move_to(const std::string& path);
  void draw_all();
  // The entry's place in the whole list, its name and a '/' for a folder.
  std::string numbered(size_t entry) const;
  // The cells down the list area's columns, `width` columns each.
  void draw_cells(const std::vector<std::string>& cells, int width);
  int columns_for(int width) const;
  void draw_page();
  // The names that fit what is typed, in place of the page, as many as fit.
  void draw_candidates(const std::string& typed, std::vector<std::string> cells);
  void turn_page(int step);
  void draw_row(int row, const std::string& text, bool reverse = false);
  Completion complete(std::string_view before_cursor);
  bool confirm_replace(const std::string& name);
  std::string result_name(const std::string& typed) const;
  // The line as typed, in UTF-8; a line that ended is a fault.
  Edited ask(const std::string& prompt, const std::string& offer, const Completer& complete);

  int list_top() const { return 4; }
  int input_row() const;
  int list_rows() const;

  TerminalDisplay& display_;
  Disk& disk_;
  LineEditor& editor_;
  Charset& charset_;
  const PathRules& paths_;

  DialogRequest request_;
  std::vector<FilterChoice> choices_;
  size_t current_ = 0;
  std::string start_;   // the folder relative names start from
  std::string folder_;  // the folder shown
  std::vector<Entry> entries_;
  size_t page_ = 0;   // from 0
  size_t pages_ = 1;  // as last drawn, for the terminal's size then
  std::string message_;
};

}  // namespace rt
