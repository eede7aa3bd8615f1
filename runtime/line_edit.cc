#include "runtime/line_edit.h"

#include <algorithm>
#include <cstdio>

#include "runtime/utf8.h"
#include "runtime/visible_text.h"

namespace rt {

namespace {

// A character as the row shows it.
std::string shown(char32_t c) {
  if (is_stray(c)) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c - kStrayByteBase));
    return buf;
  }
  return visible_text(encode_utf8(c));
}

int shown_columns(char32_t c) { return is_stray(c) ? 4 : text_columns(shown(c)); }

bool word_end(char32_t c) { return c == U' ' || c == U'/' || c == U'\\'; }

}  // namespace

LineEdit::LineEdit(std::u32string_view initial) : before_(initial.substr(0, kLongestLine)) {}

std::u32string LineEdit::text() const { return before_ + std::u32string(after_.rbegin(), after_.rend()); }

char32_t LineEdit::at(size_t i) const { return i < before_.size() ? before_[i] : after_[size() - 1 - i]; }

void LineEdit::insert(char32_t c, bool& beep) {
  if (size() >= kLongestLine) {
    beep = true;
    return;
  }
  before_ += c;
}

bool LineEdit::key(const EditKey& key, const LineCompleter& complete, bool& beep) {
  switch (key.kind) {
    case EditKey::character: insert(key.c, beep); break;
    case EditKey::stray_byte: insert(kStrayByteBase + (key.c & 0xFF), beep); break;
    case EditKey::enter: outcome_ = Edited::line; return false;
    case EditKey::escape: outcome_ = Edited::cancel; return false;
    case EditKey::page_down: outcome_ = Edited::page_down; return false;
    case EditKey::page_up: outcome_ = Edited::page_up; return false;
    case EditKey::tab: {
      const LineCompletion done = complete(before_);
      for (char32_t c : done.insert) insert(c, beep);
      beep = beep || done.beep;
      break;
    }
    case EditKey::left:
      if (!before_.empty()) {
        after_ += before_.back();
        before_.pop_back();
      }
      break;
    case EditKey::right:
      if (!after_.empty()) {
        before_ += after_.back();
        after_.pop_back();
      }
      break;
    case EditKey::home:
      after_.append(before_.rbegin(), before_.rend());
      before_.clear();
      break;
    case EditKey::end:
      before_.append(after_.rbegin(), after_.rend());
      after_.clear();
      break;
    case EditKey::backspace:
      if (!before_.empty()) before_.pop_back();
      break;
    case EditKey::ctrl_d:
      if (size() == 0) {
        outcome_ = Edited::ended;
        return false;
      }
      [[fallthrough]];
    case EditKey::del:
      if (!after_.empty()) after_.pop_back();
      break;
    case EditKey::ctrl_k: after_.clear(); break;
    case EditKey::ctrl_u: before_.clear(); break;
    case EditKey::ctrl_w: {
      // The blanks and separators just before the cursor, then the word
      // before them: at "a/b/" it leaves "a/".
      size_t from = before_.size();
      while (from > 0 && word_end(before_[from - 1])) --from;
      while (from > 0 && !word_end(before_[from - 1])) --from;
      before_.erase(from);
      break;
    }
  }
  return true;
}

EditRow LineEdit::row(std::u32string_view prompt, int cols) const {
  const int room = std::max(1, cols - 1);
  // The line's width as far as it matters to the prompt: up to half the row.
  int line_cols = 0;
  for (size_t i = 0; i < size() && line_cols <= room / 2; ++i) line_cols += shown_columns(at(i));
  EditRow r;
  int head = 0;
  for (char32_t c : prompt) {
    const int w = shown_columns(c);
    if (head + w > room - std::min(room / 2, line_cols + 1)) break;
    r.shown += shown(c);
    head += w;
  }
  const int left = room - head;
  // From the line's start, or as far on as keeps the cursor in the room.
  size_t first = before_.size();
  int to_cursor = 0;
  while (first > 0 && to_cursor + shown_columns(before_[first - 1]) <= left - 1)
    to_cursor += shown_columns(before_[--first]);
  int used = 0;
  for (size_t i = first; i < size(); ++i) {
    const int w = shown_columns(at(i));
    if (used + w > left) break;
    r.shown += shown(at(i));
    used += w;
  }
  r.cursor_col = head + to_cursor;
  return r;
}

}  // namespace rt
