// make bench: what a key costs the picker's line editor on lines of 10 to
// 100000 characters, typed at the end and in the middle, each key followed
// by the row drawn for an 80-column terminal (the most work a key can
// bring: a key typed by hand), and a paste (keys in a row, one drawing at
// its end). The cost per key should stay flat as the line grows.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "runtime/line_edit.h"

namespace {

using Clock = std::chrono::steady_clock;

const rt::LineCompleter kNone = [](std::u32string_view) { return rt::LineCompletion{}; };

// Nanoseconds a key, best of 5 runs of `keys` keys on a line of `length`
// characters with the cursor `from_end` characters before its end.
double per_key(size_t length, size_t from_end, int keys, bool draw_each) {
  double best = 1e300;
  for (int run = 0; run < 5; ++run) {
    rt::LineEdit line(std::u32string(length, U'x'));
    bool beep = false;
    for (size_t i = 0; i < from_end; ++i) line.key({rt::EditKey::left, 0}, kNone, beep);
    size_t shown = 0;
    const Clock::time_point start = Clock::now();
    for (int k = 0; k < keys; ++k) {
      // A character in and out again, so the line keeps its length.
      line.key({rt::EditKey::character, U'船'}, kNone, beep);
      if (draw_each) shown += line.row(U"開くファイル [*.csv]: ", 80).shown.size();
      line.key({rt::EditKey::backspace, 0}, kNone, beep);
      if (draw_each) shown += line.row(U"開くファイル [*.csv]: ", 80).shown.size();
    }
    if (!draw_each) shown += line.row(U"開くファイル [*.csv]: ", 80).shown.size();
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / (2.0 * keys);
    if (shown == 0) std::puts("");  // keeps the drawing from being optimised away
    best = std::min(best, ns);
  }
  return best;
}

// Seconds to take a paste of `bytes` characters into an empty line, cut at
// the longest line, with one drawing at its end.
double paste_seconds(size_t bytes) {
  rt::LineEdit line(U"");
  bool beep = false;
  const Clock::time_point start = Clock::now();
  for (size_t i = 0; i < bytes; ++i) line.key({rt::EditKey::character, U'a'}, kNone, beep);
  const size_t shown = line.row(U"開くファイル [*.csv]: ", 80).shown.size();
  const double s = std::chrono::duration<double>(Clock::now() - start).count();
  if (shown == 0 || line.size() != std::min(bytes, rt::LineEdit::kLongestLine)) std::puts("wrong length");
  return s;
}

}  // namespace

int main() {
  std::printf("line editor, ns a key (best of 5; target: flat from 10 to 100000 characters)\n");
  std::printf("%10s %14s %14s %14s\n", "characters", "end, drawn", "middle, drawn", "middle, paste");
  for (size_t length : {10, 100, 1000, 10000, 100000}) {
    std::printf("%10zu %14.1f %14.1f %14.1f\n", length, per_key(length, 0, 20000, true),
                per_key(length, length / 2, 20000, true), per_key(length, length / 2, 20000, false));
  }
  std::printf("a paste of 1 MB into the line (cut at %zu characters): %.3f s (target: under 1 s)\n",
              rt::LineEdit::kLongestLine, paste_seconds(1 << 20));
}
