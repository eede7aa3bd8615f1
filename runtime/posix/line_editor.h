#pragma once
// The line editor of the terminal file picker, on standard input and output,
// drawn on one row with the same escape sequences as the rest of the screen.
// What each key does is the portable line's (runtime/line_edit.h); here are
// the terminal's bytes read and decoded into keys, and the row drawn.

#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/line_edit.h"
#include "runtime/ports.h"

namespace rt {

// Emacs keys (Ctrl-A, E, B, F, D, K, U, W), the arrows, Home, End,
// Backspace and Delete; Tab through the completer, a lone Esc cancels, PgDn
// and PgUp end the line. The line stays on its row: a line longer than the
// terminal is wide scrolls sideways, and a terminal that changes its size
// ends the editing (`resized`) for the caller to draw its screen again.
// Ctrl-C, Ctrl-\ and Ctrl-Z, and the signals that end a program, act at
// once, as they would outside the editor, with the terminal's settings
// given back first: the wait for input ends when one comes, and a paste is
// read in blocks with a look for them between blocks. The row is drawn when
// the input has none waiting, so a paste costs one drawing.
class TerminalEditor : public LineEditor {
 public:
  Edited edit(std::string_view prompt, std::string_view initial, const Completer& complete) override;
};

// A key decoded from the terminal, or a key that stands for a signal.
struct TerminalKey {
  EditKey key;
  int signal = 0;  // SIGINT for Ctrl-C, SIGQUIT for Ctrl-\, SIGTSTP for Ctrl-Z
};

// The terminal's bytes as keys: characters in the locale's character set
// (the C library's, which glibc keeps in Unicode whatever the locale),
// bytes that are no character of it as stray bytes, each apart from the
// next character (`\xC3(` is a stray byte and `(`), the control keys, and
// the escape sequences (CSI and SS3) of the keys the editor knows. An Esc
// that nothing follows within kEscapeWaitMs is a lone Esc; a sequence that
// stops coming for kSequenceWaitMs (`ESC [ 1`, as Alt+[ and a digit send)
// ends there as nothing, as terminal libraries end it.
class KeyDecoder {
 public:
  static constexpr int kEscapeWaitMs = 60;
  static constexpr int kSequenceWaitMs = 100;

  void byte(unsigned char b, std::vector<TerminalKey>& out);
  // No byte came within wait_ms(), or, while no sequence is under way, for
  // a while: what waited ends (a lone Esc, the first bytes of a character
  // as stray bytes).
  void timeout(std::vector<TerminalKey>& out);
  // How long the next byte may take to belong to the key under way; -1
  // when none is.
  int wait_ms() const;

 private:
  enum State { plain, escape, sequence };
  void plain_byte(unsigned char b, std::vector<TerminalKey>& out);
  void flush(std::vector<TerminalKey>& out);  // the pending bytes, as stray bytes

  State state_ = plain;
  std::string params_;   // of the sequence under way
  std::string pending_;  // the first bytes of a character
  std::mbstate_t shift_{};
};

}  // namespace rt
