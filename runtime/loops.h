#pragma once
// The programs' counted loop.

namespace rt {

// Runs `body` for `first`, then for each following index while it is not
// greater than `last`. `last` is taken once, before the first pass, so the
// body runs once even when `last` lies below `first`: an empty point list
// still visits point 1, whose elements hold zero. (Walks over neighbouring
// pairs are plain `for` loops: they are not entered for an empty range.)
template <class Body>
void counted_loop(int first, int last, Body body) {
  int i = first;
  do {
    body(i);
    ++i;
  } while (i <= last);
}

}  // namespace rt
