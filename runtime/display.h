#pragma once
// The console as the operator sees it, and the one writer of standard output
// and standard error during a run. On a terminal the grid is drawn in place
// with escape sequences (TerminalDisplay); anywhere else it is a plain log
// (LogDisplay). Which of the two a run gets is decided once, as it starts.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/charset.h"
#include "runtime/ports.h"
#include "runtime/screen.h"

namespace rt {

// The text cut to at most `cols` columns; a wide character that would be
// cut in half is left out.
std::string clip_columns(std::string_view utf8, int cols);

class Display;
class TerminalDisplay;

// Something shown on the terminal over the grid while it lives: a dialog,
// the stop's mark, the terminal's echo of a typed answer. However its scope
// is left, the grid is drawn again whole as it goes.
class [[nodiscard]] Overlay {
 public:
  explicit Overlay(Display& display) : display_(display) {}
  ~Overlay();
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;

 private:
  Display& display_;
};

// What the runtime tells the operator, over the grid that it keeps.
class Display {
 public:
  virtual ~Display() = default;

  // The console window's title and its size in characters.
  virtual void open_window(std::string_view title, int cols, int rows) = 0;
  // The window's size in pixels.
  virtual void size_window(int width, int height) = 0;
  // Draws the rows of the grid that changed.
  virtual void update() = 0;
  // Draws the whole grid again.
  virtual void repaint() = 0;
  // Text printed on the grid: a line, or a prompt that its answer follows.
  virtual void printed(std::string_view text, bool end_line) = 0;
  // A progress row changed: true when it is to be drawn now, false when it
  // waits for `catch_up`.
  virtual bool progress_due() = 0;
  // Draws what waits.
  virtual void catch_up() = 0;
  // A progress row in its last state, as other output follows.
  virtual void progress_ended(std::string_view row) = 0;
  // The answer read to a prompt or a dialog's line, as shown; `read` is
  // false when input had ended.
  virtual void answered(std::string_view shown, bool read) = 0;
  // A file dialog of one line: its head and its question.
  virtual Overlay line_dialog(std::string_view head, std::string_view question) = 0;
  // The mark of a stop that waits for Enter.
  virtual Overlay stop_mark() = 0;
  // The box of a fault, on the grid and on standard error.
  virtual void error_box(std::string_view module, std::string_view title, std::string_view what) = 0;
  // After the end: the cursor below the screen, where the shell goes on.
  virtual void leave() = 0;
  // The display drawn in place, for a dialog drawn over the grid; none for
  // a log.
  virtual TerminalDisplay* drawn() = 0;

  // Anything else the terminal shows over the grid (the file picker, the
  // echo of a typed answer) until the overlay goes.
  Overlay overlay() { return Overlay(*this); }
};

// The display of a run: drawn on a terminal, else a log.
std::unique_ptr<Display> make_display(Terminal& terminal, Charset& charset, Clock& clock, Screen& screen);

// The grid drawn in place on a real terminal, clipped to the terminal's
// size, in the terminal's own character set.
class TerminalDisplay : public Display {
 public:
  // Progress rows are drawn at most once every this many milliseconds; the
  // grid takes every one.
  static constexpr std::int64_t kRedrawMs = 30;

  TerminalDisplay(Terminal& terminal, Charset& charset, Clock& clock, Screen& screen)
      : terminal_(terminal), charset_(charset), clock_(clock), screen_(screen) {}

  void open_window(std::string_view title, int cols, int rows) override;
  void size_window(int width, int height) override;
  void update() override { draw(false); }
  void repaint() override { draw(true); }
  void printed(std::string_view, bool) override { draw(false); }
  bool progress_due() override;
  void catch_up() override;
  void progress_ended(std::string_view) override {}
  void answered(std::string_view, bool) override {}
  Overlay line_dialog(std::string_view head, std::string_view question) override;
  Overlay stop_mark() override;
  void error_box(std::string_view module, std::string_view title, std::string_view what) override;
  void leave() override;
  TerminalDisplay* drawn() override { return this; }

  // For a dialog drawn over the grid.
  // Reads the terminal's size again; true when it changed.
  bool measure();
  int cols() const { return cols_; }
  int rows() const { return rows_; }
  // One row of the terminal, cut at its edge; in reverse video, across the
  // whole row. A row outside the terminal is left out.
  void draw_row(int row, std::string_view text, bool reverse = false);
  // The cursor at the start of an emptied row, for a line editor.
  void start_line(int row);

  // Keeps the cursor where it is while something is drawn elsewhere.
  class [[nodiscard]] KeptCursor {
   public:
    explicit KeptCursor(TerminalDisplay& display);
    ~KeptCursor();
    KeptCursor(const KeptCursor&) = delete;
    KeptCursor& operator=(const KeptCursor&) = delete;

   private:
    TerminalDisplay& display_;
  };

 private:
  // UTF-8 text and escape sequences, sent in the terminal's character set.
  void send(std::string_view utf8);
  // Draws the grid's changed rows (every row with `all`) and puts the
  // cursor at the print position. A terminal with fewer rows than the grid
  // shows the rows up to the print position; one with fewer columns shows
  // each row's left part. Nothing is ever written past the terminal's edge,
  // so no row can wrap onto the next.
  void draw(bool all);

  Terminal& terminal_;
  Charset& charset_;
  Clock& clock_;
  Screen& screen_;
  int cols_ = Screen::kCols;
  int rows_ = Screen::kRows;
  int top_ = 0;           // the grid row shown on the terminal's first row
  bool pending_ = false;  // the grid has changes not drawn yet
  std::int64_t last_draw_ = std::numeric_limits<std::int64_t>::min() / 2;
  std::string pending_err_;  // the error box's text, for standard error after the end
};

// The console as a plain log: each printed line, prompt and answer as it
// happens, and each progress row once, in its last state.
class LogDisplay : public Display {
 public:
  LogDisplay(Terminal& terminal, Charset& charset, Screen& screen)
      : terminal_(terminal), charset_(charset), screen_(screen) {}

  void open_window(std::string_view, int, int) override {}
  void size_window(int, int) override {}
  void update() override {}
  void repaint() override {}
  void printed(std::string_view text, bool end_line) override;
  bool progress_due() override { return false; }
  void catch_up() override {}
  void progress_ended(std::string_view row) override;
  void answered(std::string_view shown, bool read) override;
  Overlay line_dialog(std::string_view head, std::string_view question) override;
  Overlay stop_mark() override;
  void error_box(std::string_view module, std::string_view title, std::string_view what) override;
  void leave() override {}
  TerminalDisplay* drawn() override { return nullptr; }

 private:
  void write(std::string_view utf8);

  Terminal& terminal_;
  Charset& charset_;
  Screen& screen_;
};

}  // namespace rt
