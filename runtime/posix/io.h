#pragma once
// What the POSIX ports share: a descriptor closed once, whole writes, and
// what an errno means for a message.

#include <string>
#include <string_view>

namespace rt {

// What an errno of a file call means, in Japanese, for a message.
std::string reason(int err);

// Closes a descriptor once, when its owner goes.
struct Fd {
  int fd = -1;
  Fd() = default;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  void reset();
};

// Writes all the bytes, going on after a signal or a partial write; 0, or
// the errno of the failure.
int write_all(int fd, std::string_view bytes);

}  // namespace rt
