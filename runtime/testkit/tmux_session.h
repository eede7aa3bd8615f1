#pragma once
// A program run in a tmux session of its own, for tests that type at it
// and read its screen as an operator would. Every tmux call is bounded in
// time, so a test can fail but never hang.

#include <string>
#include <vector>

#include "runtime/posix/processes.h"

namespace rt {

class TmuxSession {
 public:
  // A scratch folder of its own, named after `name`, where the program runs
  // and tmux keeps its socket; removed with the session.
  explicit TmuxSession(const std::string& name);
  ~TmuxSession();
  const std::string& folder() const { return folder_; }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Starts the program in a terminal of `cols` by `rows`, with a UTF-8
  // locale and no desktop. False when tmux cannot run here (under CI=true
  // also a failure of the running test).
  bool start(const std::vector<std::string>& program, int cols, int rows);
  // The terminal made `cols` by `rows`, as a window is resized.
  void resize(int cols, int rows);
  // Text typed as it stands.
  void type(const std::string& text);
  // Keys by tmux's names: "Enter", "Tab", "Escape", "C-u".
  void press(const std::string& key);
  // Bytes as they stand, valid UTF-8 or not.
  void send_bytes(const std::string& bytes);
  // Text pasted whole, as a terminal pastes a selection.
  void paste(const std::string& text);
  // The program's process (the pane's shell waits for it); 0 when none.
  int program_pid();
  // The screen's rows, trailing blanks removed.
  std::vector<std::string> rows();
  std::string screen();
  // Waits until the screen shows `text`; false when it does not within
  // `ms` milliseconds.
  bool wait_for(const std::string& text, int ms = 10000);
  // Types `text`, presses `key` after it and waits until the screen shows
  // `shown`, as wait_for does: an answer and what it brings on.
  bool type_and_wait(const std::string& text, const std::string& key, const std::string& shown, int ms = 10000);
  // Waits until a tmux format of the pane (see show) reads `value`.
  bool wait_show(const std::string& format, const std::string& value, int ms = 10000);
  // Waits for the program to end: its exit status, or -1 after `ms`.
  int wait_exit(int ms = 10000);
  // A tmux format of the pane, such as "#{cursor_y}".
  std::string show(const std::string& format);

 private:
  ProcessResult tmux(const std::vector<std::string>& args);

  std::string folder_;
  std::string socket_;
  std::string config_;
  std::string status_file_;
  bool started_ = false;
  SystemProcesses processes_;
};

}  // namespace rt
