#include "runtime/posix/line_editor.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cwchar>
#include <functional>

#include "runtime/posix/io.h"
#include "runtime/utf8.h"

namespace rt {

namespace {

// How often the editor looks at the terminal's size and its settings while
// no key comes.
constexpr int kLookMs = 100;
// The longest parameters of a sequence the editor takes; beyond, it is
// no key's.
constexpr size_t kLongestSequence = 16;

// The locale's bytes as characters; a byte that is no character stays as a
// stray byte.
std::u32string widen(std::string_view bytes) {
  std::u32string out;
  std::mbstate_t shift{};
  for (size_t i = 0; i < bytes.size();) {
    wchar_t wc;
    const size_t used = std::mbrtowc(&wc, bytes.data() + i, bytes.size() - i, &shift);
    if (used == static_cast<size_t>(-1) || used == static_cast<size_t>(-2)) {
      shift = {};
      out += kStrayByteBase + static_cast<unsigned char>(bytes[i++]);
      continue;
    }
    out += static_cast<char32_t>(wc);
    i += used == 0 ? 1 : used;
  }
  return out;
}

// Characters in the locale's bytes, a stray byte as itself; a character the
// locale has no code for as `?`.
std::string narrow(std::u32string_view text) {
  std::string out;
  std::mbstate_t shift{};
  char buf[MB_LEN_MAX];
  for (char32_t c : text) {
    if (is_stray(c)) {
      out += static_cast<char>(c - kStrayByteBase);
      continue;
    }
    const size_t n = std::wcrtomb(buf, static_cast<wchar_t>(c), &shift);
    if (n == static_cast<size_t>(-1)) {
      shift = {};
      out += '?';
    } else {
      out.append(buf, n);
    }
  }
  return out;
}

std::string narrow_utf8(std::string_view utf8) {
  const std::vector<char32_t> codes = decode_utf8(utf8);
  return narrow(std::u32string(codes.begin(), codes.end()));
}

bool terminal_width(int& cols) {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0) return false;
  cols = ws.ws_col;
  return true;
}

// The signals that end a program or stop it from the keyboard: held while
// a key is handled with the terminal in the editor's settings, so that they
// come only after the settings are given back; the wait for input ends as
// soon as one comes (signalfd).
sigset_t held_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGALRM, SIGUSR1, SIGUSR2})
    sigaddset(&set, sig);
  return set;
}

// The terminal in the editor's settings while it lives: each key as it is
// typed, not echoed, Ctrl-C and the like as keys of their own.
class RawMode {
 public:
  RawMode() : held_(held_signals()) {
    sigprocmask(SIG_BLOCK, &held_, &before_);
    signals_.fd = ::signalfd(-1, &held_, SFD_CLOEXEC | SFD_NONBLOCK);
    saved_ = ::tcgetattr(STDIN_FILENO, &modes_) == 0;
    enter();
  }
  ~RawMode() {
    leave();
    signals_.reset();
    sigprocmask(SIG_SETMASK, &before_, nullptr);
  }
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

  // Readable when a held signal waits.
  int signals() const { return signals_.fd; }

  // The signal that came (taken from signalfd), or one a key stands for,
  // acts with the terminal as it was. When the editor goes on after it (the
  // program was stopped and continued, or the signal does not end it), the
  // line is to be drawn again.
  void let_through(int sig) {
    leave();
    sigprocmask(SIG_SETMASK, &before_, nullptr);
    ::raise(sig);
    sigprocmask(SIG_BLOCK, &held_, nullptr);
    enter();
  }
  // The held signal that waits, taken; 0 when none does.
  int waiting() {
    signalfd_siginfo info{};
    if (::read(signals_.fd, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) return 0;
    return static_cast<int>(info.ssi_signo);
  }
  // A shell that stopped and continued the program may have put its own
  // settings back: true when they were put right again.
  bool restored() {
    termios now{};
    if (!saved_ || ::tcgetattr(STDIN_FILENO, &now) != 0 || !(now.c_lflag & (ICANON | ECHO))) return false;
    enter();
    return true;
  }

 private:
  void enter() {
    if (!saved_) return;
    termios raw = modes_;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
    raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
  }
  void leave() {
    if (saved_) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &modes_);
  }

  sigset_t held_, before_;
  Fd signals_;
  termios modes_{};
  bool saved_ = false;
};

// Standard input, read a block at a time, and the held signals beside it.
class Keyboard {
 public:
  enum Got { byte, none, signal, ended };
  explicit Keyboard(int signals) : signals_(signals) {}

  // The next byte within `ms`; when none is read already and none is there
  // at once, `idle` runs first (the row is drawn) and then the wait.
  Got next(int ms, unsigned char& b, const std::function<void()>& idle) {
    if (at_ < size_) {
      b = buffer_[at_++];
      return byte;
    }
    const Got now = wait(0, b);
    if (now != none) return now;
    idle();
    return wait(ms, b);
  }

 private:
  Got wait(int ms, unsigned char& b) {
    pollfd ready[2] = {{STDIN_FILENO, POLLIN, 0}, {signals_, POLLIN, 0}};
    for (;;) {
      const int n = ::poll(ready, signals_ >= 0 ? 2 : 1, ms);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return n == 0 ? none : ended;
      if (signals_ >= 0 && (ready[1].revents & POLLIN)) return signal;
      const ssize_t got = ::read(STDIN_FILENO, buffer_, sizeof buffer_);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return ended;
      size_ = static_cast<size_t>(got);
      at_ = 1;
      b = buffer_[0];
      return byte;
    }
  }

  int signals_;
  unsigned char buffer_[4096];
  size_t at_ = 0, size_ = 0;
};

void send(std::string_view bytes) {
  if (write_all(STDOUT_FILENO, bytes) != 0) {
    // The display finds standard output failed on its next write.
  }
}

TerminalKey key(EditKey::Kind kind) { return {{kind, 0}}; }

}  // namespace

int KeyDecoder::wait_ms() const {
  switch (state_) {
    case escape: return kEscapeWaitMs;
    case sequence: return kSequenceWaitMs;
    default: return -1;
  }
}

void KeyDecoder::timeout(std::vector<TerminalKey>& out) {
  if (state_ == escape) out.push_back(key(EditKey::escape));
  state_ = plain;
  params_.clear();
  flush(out);
}

void KeyDecoder::flush(std::vector<TerminalKey>& out) {
  for (char b : pending_) out.push_back({{EditKey::stray_byte, static_cast<unsigned char>(b)}});
  pending_.clear();
  shift_ = {};
}

void KeyDecoder::byte(unsigned char b, std::vector<TerminalKey>& out) {
  const bool control = b < 0x20 || b == 0x7f;
  switch (state_) {
    case escape:
      state_ = plain;
      if (b == '[' || b == 'O') {
        state_ = sequence;
        params_.clear();
        return;
      }
      if (!control && b < 0x80) return;  // Alt and a key: nothing here
      break;  // a control key, or a character typed with Alt: the key itself
    case sequence:
      if (b >= 0x40 && b <= 0x7e) {
        state_ = plain;
        const std::string first = params_.substr(0, params_.find(';'));
        switch (b) {
          case 'C': out.push_back(key(EditKey::right)); return;
          case 'D': out.push_back(key(EditKey::left)); return;
          case 'H': out.push_back(key(EditKey::home)); return;
          case 'F': out.push_back(key(EditKey::end)); return;
          case '~': break;
          default: return;
        }
        if (first == "1" || first == "7") out.push_back(key(EditKey::home));
        if (first == "4" || first == "8") out.push_back(key(EditKey::end));
        if (first == "3") out.push_back(key(EditKey::del));
        if (first == "5") out.push_back(key(EditKey::page_up));
        if (first == "6") out.push_back(key(EditKey::page_down));
        return;
      }
      if (b >= 0x20 && b < 0x40 && params_.size() < kLongestSequence) {
        params_ += static_cast<char>(b);
        return;
      }
      state_ = plain;  // no key's sequence: the byte is a key of its own
      params_.clear();
      break;
    case plain: break;
  }
  plain_byte(b, out);
}

void KeyDecoder::plain_byte(unsigned char b, std::vector<TerminalKey>& out) {
  if (b < 0x20 || b == 0x7f) {
    flush(out);
    switch (b) {
      case 0x1b: state_ = escape; return;
      case '\r':
      case '\n': out.push_back(key(EditKey::enter)); return;
      case '\t': out.push_back(key(EditKey::tab)); return;
      case 0x7f:
      case 0x08: out.push_back(key(EditKey::backspace)); return;
      case 0x01: out.push_back(key(EditKey::home)); return;
      case 0x05: out.push_back(key(EditKey::end)); return;
      case 0x02: out.push_back(key(EditKey::left)); return;
      case 0x06: out.push_back(key(EditKey::right)); return;
      case 0x04: out.push_back(key(EditKey::ctrl_d)); return;
      case 0x0b: out.push_back(key(EditKey::ctrl_k)); return;
      case 0x15: out.push_back(key(EditKey::ctrl_u)); return;
      case 0x17: out.push_back(key(EditKey::ctrl_w)); return;
      case 0x03: out.push_back({{}, SIGINT}); return;
      case 0x1c: out.push_back({{}, SIGQUIT}); return;
      case 0x1a: out.push_back({{}, SIGTSTP}); return;
      default: return;  // another control key: nothing
    }
  }
  const char c = static_cast<char>(b);
  wchar_t wc;
  const size_t used = std::mbrtowc(&wc, &c, 1, &shift_);
  if (used == static_cast<size_t>(-2)) {
    pending_ += c;  // more bytes of this character follow
    return;
  }
  if (used == static_cast<size_t>(-1)) {
    const bool had = !pending_.empty();
    flush(out);
    if (had) return plain_byte(b, out);  // the byte may start a character of its own
    out.push_back({{EditKey::stray_byte, b}});
    return;
  }
  pending_.clear();
  out.push_back({{EditKey::character, static_cast<char32_t>(wc)}});
}

Edited TerminalEditor::edit(std::string_view prompt_bytes, std::string_view initial, const Completer& complete) {
  const std::u32string prompt = widen(prompt_bytes);
  LineEdit line(widen(initial));
  int cols = 80;
  terminal_width(cols);
  RawMode raw;
  Keyboard keyboard(raw.signals());
  KeyDecoder decoder;
  bool dirty = true, bell = false;
  const auto draw = [&] {
    const EditRow row = line.row(prompt, cols);
    std::string out = (bell ? "\a\r" : "\r") + narrow_utf8(row.shown) + "\x1b[K\r";
    if (row.cursor_col > 0) out += "\x1b[" + std::to_string(row.cursor_col) + "C";
    send(out);
    dirty = bell = false;
  };
  const auto idle = [&] {
    if (dirty) draw();
  };
  const LineCompleter completer = [&](std::u32string_view before) {
    const Completion done = complete(narrow(before));
    return LineCompletion{widen(done.insert), done.beep};
  };
  std::vector<TerminalKey> keys;
  for (;;) {
    keys.clear();
    unsigned char b = 0;
    const int wait = decoder.wait_ms();
    switch (keyboard.next(wait >= 0 ? wait : kLookMs, b, idle)) {
      case Keyboard::byte: decoder.byte(b, keys); break;
      case Keyboard::ended: return {Edited::ended, ""};
      case Keyboard::signal:
        if (const int sig = raw.waiting(); sig != 0) {
          raw.let_through(sig);
          dirty = true;
        }
        continue;
      case Keyboard::none:
        decoder.timeout(keys);
        if (wait < 0) {
          if (raw.restored()) dirty = true;
          int now = cols;
          if (terminal_width(now) && now != cols) return {Edited::resized, narrow(line.text())};
        }
        break;
    }
    for (const TerminalKey& k : keys) {
      if (k.signal != 0) {
        raw.let_through(k.signal);
        dirty = true;
        continue;
      }
      bool beep = false;
      const bool going = line.key(k.key, completer, beep);
      bell = bell || beep;
      dirty = true;
      if (going) continue;
      if (line.outcome() == Edited::ended) return {Edited::ended, ""};
      draw();
      if (line.outcome() == Edited::line) send("\r\n");
      return {line.outcome(), narrow(line.text())};
    }
  }
}

}  // namespace rt
