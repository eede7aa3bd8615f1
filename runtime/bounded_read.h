#pragma once
// The read of a whole file that every platform's disk shares: at most one
// byte past the limit, so that a file too large is told without reading it
// all, into a buffer grown from the size the disk gives.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

#include "runtime/ports.h"

namespace rt {

// `read_some(data, n)` reads up to n bytes to data and gives how many, 0 at
// the end of the file, or nothing when the read failed (having said why).
// `size_hint` is the file's size on the disk, 0 where it shows none: only a
// first guess, as files in /proc show 0 and a file may grow.
template <class ReadSome>
ReadEnd read_bounded(std::size_t size_hint, std::size_t limit, std::string& contents, ReadSome read_some) {
  const std::size_t most = limit + 1;
  contents.resize(size_hint > 0 ? std::min(most, size_hint + 1) : std::min<std::size_t>(most, 4096));
  std::size_t got = 0;
  for (;;) {
    if (got == contents.size()) {
      if (got == most) break;
      contents.resize(std::min(most, 2 * got));
    }
    const std::optional<std::size_t> n = read_some(contents.data() + got, contents.size() - got);
    if (!n) {
      // Records read so far are no file: the run must not go on with them.
      contents.clear();
      return ReadEnd::failed;
    }
    if (*n == 0) break;
    got += *n;
  }
  contents.resize(got);
  if (got > limit) {
    contents.clear();
    return ReadEnd::too_large;
  }
  return ReadEnd::whole;
}

}  // namespace rt
