#pragma once
// The console window on a real terminal: the grid drawn in place with
// escape sequences, clipped to the terminal's size, in the terminal's own
// character set.

#include <string>
#include <string_view>

#include "runtime/ports.h"
#include "runtime/screen.h"

namespace rt {

// The text cut to at most `cols` columns; a wide character that would be
// cut in half is left out.
std::string clip_columns(std::string_view utf8, int cols);

// UTF-8 text in the terminal's character set. A character that the set has
// no code for becomes a stand-in of the same width ("？" or "??" for a wide
// one, "?" otherwise), so rows keep their columns.
std::string to_terminal(Charset* charset, std::string_view utf8);
std::string from_terminal(Charset* charset, std::string_view bytes);

// Moves the cursor to a row and column counted from 0.
std::string cursor_to(int row, int col);

class Display {
 public:
  explicit Display(Terminal& terminal) : terminal_(terminal) {}

  // UTF-8 text and escape sequences, sent in the terminal's character set.
  void send(std::string_view utf8);
  // Reads the terminal's size again; true when it changed.
  bool measure();
  int cols() const { return cols_; }
  int rows() const { return rows_; }

  // Draws the grid's changed rows (every row with `all`) and puts the
  // cursor at the print position. A terminal with fewer rows than the grid
  // shows the rows up to the print position; one with fewer columns shows
  // each row's left part. Nothing is ever written past the terminal's edge,
  // so no row can wrap onto the next.
  void draw(Screen& screen, bool all);
  // The cursor on the line below the grid's contents, where the shell goes
  // on after the end.
  void leave(const Screen& screen);

 private:
  Terminal& terminal_;
  int cols_ = Screen::kCols;
  int rows_ = Screen::kRows;
  int top_ = 0;  // the grid row shown on the terminal's first row
};

}  // namespace rt
