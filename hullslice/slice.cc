#include "hullslice/slice.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>

namespace hullslice {

namespace {

struct Corner {
  double X, Y, Z;
};

struct Segment {
  Point a, b;
};

// The point where the edge from `below` (aft of the plane) to `above` meets
// the plane at x: computed from the edge's ends in this order only, so
// that each triangle of the edge gets the same bits.
Point on_edge(const Corner& below, const Corner& above, double x) {
  const double t = (x - below.X) / (above.X - below.X);
  // + 0.0f makes a negative zero the one zero, for the joins.
  return {float(below.Y + t * (above.Y - below.Y)) + 0.0f, float(below.Z + t * (above.Z - below.Z)) + 0.0f};
}

std::uint64_t key(const Point& p) {
  return std::uint64_t(std::bit_cast<std::uint32_t>(p.Y)) << 32 | std::bit_cast<std::uint32_t>(p.Z);
}

// The segments of one plane joined end to end where exactly one other
// segment ends at the same point; a point where more end (a touching loop)
// ends each chain there.
Cut join(std::vector<Segment>& segments) {
  Cut cut;
  // A segment cut twice between the same two points: a repeated triangle.
  for (Segment& s : segments)
    if (key(s.b) < key(s.a)) std::swap(s.a, s.b);
  std::sort(segments.begin(), segments.end(), [](const Segment& l, const Segment& r) {
    return std::pair(key(l.a), key(l.b)) < std::pair(key(r.a), key(r.b));
  });
  const auto same = [](const Segment& l, const Segment& r) { return l.a == r.a && l.b == r.b; };
  const std::size_t before = segments.size();
  segments.erase(std::unique(segments.begin(), segments.end(), same), segments.end());
  cut.repeated = int(before - segments.size());

  // Each end, by its point: ends[2s] and ends[2s + 1] are segment s's.
  const std::size_t n = segments.size();
  std::vector<std::uint32_t> order(2 * n);
  std::iota(order.begin(), order.end(), 0u);
  const auto end_key = [&](std::uint32_t e) { return key(e % 2 ? segments[e / 2].b : segments[e / 2].a); };
  std::sort(order.begin(), order.end(), [&](std::uint32_t l, std::uint32_t r) {
    return std::pair(end_key(l), l) < std::pair(end_key(r), r);
  });
  // For each end, the first and the count of the ends at its point.
  std::vector<std::uint32_t> node_start(2 * n), node_size(2 * n);
  for (std::size_t i = 0; i < order.size();) {
    std::size_t j = i;
    while (j < order.size() && end_key(order[j]) == end_key(order[i])) ++j;
    for (std::size_t k = i; k < j; ++k) {
      node_start[order[k]] = std::uint32_t(i);
      node_size[order[k]] = std::uint32_t(j - i);
    }
    i = j;
  }
  std::vector<bool> taken(n, false);
  // The chain from end e's point along its segment, onwards while the point
  // reached is where just two segments meet.
  const auto walk = [&](std::uint32_t e) {
    Chain chain;
    chain.points.push_back(e % 2 ? segments[e / 2].b : segments[e / 2].a);
    const std::uint32_t first = e / 2;
    for (;;) {
      taken[e / 2] = true;
      const std::uint32_t far = e ^ 1u;
      chain.points.push_back(far % 2 ? segments[far / 2].b : segments[far / 2].a);
      if (node_size[far] != 2) break;
      const std::uint32_t a = order[node_start[far]], b = order[node_start[far] + 1];
      const std::uint32_t next = a == far ? b : a;
      if (next / 2 == first) {
        chain.points.pop_back();
        chain.closed = true;
        break;
      }
      if (taken[next / 2]) break;
      e = next;
    }
    return chain;
  };
  for (std::uint32_t e : order)
    if (node_size[e] != 2 && !taken[e / 2]) cut.chains.push_back(walk(e));
  for (std::uint32_t e : order)
    if (!taken[e / 2]) cut.chains.push_back(walk(e));
  return cut;
}

double distance(const Point& a, const Point& b) {
  const double dy = double(a.Y) - b.Y, dz = double(a.Z) - b.Z;
  return std::sqrt(dy * dy + dz * dz);
}

double girth(const Chain& c) {
  double g = 0;
  for (std::size_t i = 1; i < c.points.size(); ++i) g += distance(c.points[i - 1], c.points[i]);
  return g;
}

double width(const Chain& c) {
  const auto [lo, hi] = std::minmax_element(c.points.begin(), c.points.end(),
                                            [](const Point& a, const Point& b) { return a.Z < b.Z; });
  return double(hi->Z) - lo->Z;
}

double height(const Chain& c) {
  const auto [lo, hi] = std::minmax_element(c.points.begin(), c.points.end(),
                                            [](const Point& a, const Point& b) { return a.Y < b.Y; });
  return double(hi->Y) - lo->Y;
}

Point crossing(const Point& a, const Point& b) {
  const double t = double(a.Z) / (double(a.Z) - b.Z);
  return {float(a.Y + t * (double(b.Y) - a.Y)), 0.0f};
}

// The half of `c` on the side of positive Z, from its lowest crossing of
// Z = 0 round to the next crossing or the chain's end (across a gap to its
// other end when that lies on this side too, within `bridge_limit`), cut
// at its first highest point.
std::vector<Point> half(const Chain& c, float bridge_limit, std::vector<Bridge>* bridges) {
  const std::vector<Point>& P = c.points;
  const std::size_t n = P.size();
  const std::size_t edges = c.closed ? n : n - 1;
  // The start: on point i (between = false) or between i and i + 1.
  std::size_t start = n;
  bool between = false;
  Point keel;
  // A point on the centre plane starts the half only where a neighbour
  // lies on this side: not the far end of an open shell's other side.
  const auto onwards = [&](std::size_t i) {
    const bool before = c.closed || i > 0, after = c.closed || i + 1 < n;
    return (before && P[(i + n - 1) % n].Z > 0) || (after && P[(i + 1) % n].Z > 0);
  };
  for (std::size_t i = 0; i < n; ++i) {
    const Point& a = P[i];
    if (a.Z == 0 && onwards(i) && (start == n || a.Y < keel.Y)) {
      start = i, between = false, keel = a;
    }
    if (i < edges) {
      const Point& b = P[(i + 1) % n];
      if ((a.Z < 0 && b.Z > 0) || (a.Z > 0 && b.Z < 0)) {
        const Point x = crossing(a, b);
        if (start == n || x.Y < keel.Y) start = i, between = true, keel = x;
      }
    }
  }
  if (start == n) {
    // No crossing: the lowest point.
    start = 0;
    for (std::size_t i = 1; i < n; ++i)
      if (P[i].Y < P[start].Y || (P[i].Y == P[start].Y && std::abs(P[i].Z) < std::abs(P[start].Z))) start = i;
    between = false;
    keel = P[start];
  }
  // The first point each way; a way off an open chain's end is none.
  const auto step = [&](std::size_t i, int dir) -> std::ptrdiff_t {
    const std::ptrdiff_t j = std::ptrdiff_t(i) + dir;
    if (c.closed) return (j + std::ptrdiff_t(n)) % std::ptrdiff_t(n);
    return j < 0 || j >= std::ptrdiff_t(n) ? -1 : j;
  };
  const std::ptrdiff_t ahead = between ? std::ptrdiff_t((start + 1) % n) : step(start, +1);
  const std::ptrdiff_t back = between ? std::ptrdiff_t(start) : step(start, -1);
  const float za = ahead < 0 ? -INFINITY : P[std::size_t(ahead)].Z;
  const float zb = back < 0 ? -INFINITY : P[std::size_t(back)].Z;
  const int dir = za >= zb ? +1 : -1;
  std::ptrdiff_t cur = dir > 0 ? ahead : back;

  std::vector<Point> out = {keel};
  bool bridged = false;
  for (std::size_t steps = 0; cur >= 0 && steps < n + 1; ++steps) {
    const Point& p = P[std::size_t(cur)];
    if (p.Z < 0) {
      const Point x = crossing(out.back(), p);
      if (!(x == out.back())) out.push_back(x);
      break;
    }
    if (!(p == out.back())) out.push_back(p);
    if (c.closed && !between && std::size_t(cur) == start) break;
    std::ptrdiff_t next = step(std::size_t(cur), dir);
    if (c.closed && between && next == (dir > 0 ? ahead : back)) break;
    if (next < 0 && !bridged && bridges) {
      // Off the end: across the gap to the other end when it lies on this
      // side too (a hole in the side), not to the far sheer of an open shell.
      const std::size_t other = dir > 0 ? 0 : n - 1;
      const double gap = distance(p, P[other]);
      if (P[other].Z > 0 && gap <= bridge_limit && other != start) {
        bridges->push_back({p.Y, p.Z, float(gap)});
        bridged = true;
        next = std::ptrdiff_t(other);
      }
    }
    cur = next;
  }
  const auto top = std::max_element(out.begin(), out.end(), [](const Point& a, const Point& b) { return a.Y < b.Y; });
  out.erase(top + 1, out.end());
  return out;
}

Chain mirrored(Chain c) {
  for (Point& p : c.points) p.Z = -p.Z + 0.0f;
  return c;
}

}  // namespace

Cuts cut_triangles(const std::vector<float>& T, const std::vector<float>& X, float middle) {
  Cuts cuts;
  std::vector<std::size_t> order(X.size());
  std::iota(order.begin(), order.end(), std::size_t(0));
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return X[a] < X[b]; });
  std::vector<float> sorted(X.size());
  for (std::size_t k = 0; k < X.size(); ++k) sorted[k] = X[order[k]];
  std::vector<std::vector<Segment>> segments(X.size());
  for (std::size_t t = 0; t + 9 <= T.size(); t += 9) {
    Corner c[3];
    for (int i = 0; i < 3; ++i) c[i] = {T[t + 3 * std::size_t(i)], T[t + 3 * std::size_t(i) + 1], T[t + 3 * std::size_t(i) + 2]};
    const double lo = std::min({c[0].X, c[1].X, c[2].X}), hi = std::max({c[0].X, c[1].X, c[2].X});
    auto k = std::size_t(std::lower_bound(sorted.begin(), sorted.end(), float(lo)) - sorted.begin());
    if (k == sorted.size() || sorted[k] > hi) continue;
    // Without area: all three corners on one line (two of them alike, say).
    const double ux = c[1].X - c[0].X, uy = c[1].Y - c[0].Y, uz = c[1].Z - c[0].Z;
    const double vx = c[2].X - c[0].X, vy = c[2].Y - c[0].Y, vz = c[2].Z - c[0].Z;
    if (uy * vz - uz * vy == 0 && uz * vx - ux * vz == 0 && ux * vy - uy * vx == 0) {
      ++cuts.degenerate;
      continue;
    }
    for (; k < sorted.size() && sorted[k] <= hi; ++k) {
      const double x = sorted[k];
      const bool aft_half = sorted[k] < middle;
      if (aft_half ? hi == x : lo == x) continue;
      // The corner alone on its side of the plane, and the other two.
      int alone = 0;
      const bool fore[3] = {aft_half ? c[0].X > x : c[0].X >= x, aft_half ? c[1].X > x : c[1].X >= x,
                            aft_half ? c[2].X > x : c[2].X >= x};
      for (int i = 0; i < 3; ++i)
        if (fore[i] != fore[(i + 1) % 3] && fore[i] != fore[(i + 2) % 3]) alone = i;
      const Corner& a = c[alone];
      const Corner& b = c[(alone + 1) % 3];
      const Corner& d = c[(alone + 2) % 3];
      const Point p = fore[alone] ? on_edge(b, a, x) : on_edge(a, b, x);
      const Point q = fore[alone] ? on_edge(d, a, x) : on_edge(a, d, x);
      if (!(p == q)) segments[order[k]].push_back({p, q});
    }
  }
  // Triangles without area that cross no plane are not counted: only what
  // the cut would have used.
  cuts.at.reserve(X.size());
  for (std::vector<Segment>& s : segments) cuts.at.push_back(join(s));
  return cuts;
}

Outline hull_outline(const Cut& cut, float bridge_limit) {
  Outline o;
  if (cut.chains.empty()) return o;
  // The hull's: the widest chain, then the longest.
  std::vector<Chain> pieces = cut.chains;
  std::size_t main = 0;
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    const double w = width(pieces[i]), wm = width(pieces[main]);
    if (w > wm || (w == wm && girth(pieces[i]) > girth(pieces[main]))) main = i;
  }
  Chain hull = pieces[main];
  pieces.erase(pieces.begin() + std::ptrdiff_t(main));
  // Pieces of an open outline, broken by holes: joined end to end, nearest
  // first, while the gap is within the limit.
  while (!hull.closed) {
    std::size_t best = pieces.size();
    double gap = 0;
    bool at_front = false, reversed = false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (pieces[i].closed) continue;
      const Point& f = pieces[i].points.front();
      const Point& b = pieces[i].points.back();
      const std::pair<double, std::pair<bool, bool>> ways[] = {
          {distance(hull.points.back(), f), {false, false}},
          {distance(hull.points.back(), b), {false, true}},
          {distance(hull.points.front(), b), {true, false}},
          {distance(hull.points.front(), f), {true, true}},
      };
      for (const auto& [d, how] : ways)
        if (best == pieces.size() || d < gap) best = i, gap = d, at_front = how.first, reversed = how.second;
    }
    if (best == pieces.size() || gap > bridge_limit) break;
    Chain piece = pieces[best];
    pieces.erase(pieces.begin() + std::ptrdiff_t(best));
    if (reversed) std::reverse(piece.points.begin(), piece.points.end());
    const Point at = at_front ? hull.points.front() : hull.points.back();
    if (gap > 0) o.bridges.push_back({at.Y, at.Z, float(gap)});
    if (at_front) {
      hull.points.insert(hull.points.begin(), piece.points.begin(), piece.points.end() - (gap == 0 ? 1 : 0));
    } else {
      hull.points.insert(hull.points.end(), piece.points.begin() + (gap == 0 ? 1 : 0), piece.points.end());
    }
  }
  for (const Chain& p : pieces) {
    ++o.others;
    if (width(p) * height(p) >= double(o.others_width) * o.others_height) {
      o.others_width = float(width(p));
      o.others_height = float(height(p));
    }
  }
  const bool any = std::any_of(hull.points.begin(), hull.points.end(), [](const Point& p) { return p.Z > 0; });
  if (!any) {
    hull = mirrored(hull);
    o.mirrored = true;
  }
  o.side = half(hull, bridge_limit, &o.bridges);
  if (!o.mirrored) {
    const Chain other = mirrored(hull);
    if (std::any_of(other.points.begin(), other.points.end(), [](const Point& p) { return p.Z > 0; }))
      o.other = half(other, bridge_limit, nullptr);
  }
  return o;
}

namespace {

// The point of points[i + 1 .. j - 1] furthest from the line of points[i]
// and points[j], and its distance.
std::pair<std::size_t, double> furthest(const std::vector<Point>& points, std::size_t i, std::size_t j) {
  const Point& a = points[i];
  const Point& b = points[j];
  const double dy = double(b.Y) - a.Y, dz = double(b.Z) - a.Z, len = std::sqrt(dy * dy + dz * dz);
  double far = -1;
  std::size_t at = i;
  for (std::size_t k = i + 1; k < j; ++k) {
    const Point& p = points[k];
    const double d = len == 0 ? distance(a, p) : std::abs(dy * (double(p.Z) - a.Z) - dz * (double(p.Y) - a.Y)) / len;
    if (d > far) far = d, at = k;
  }
  return {at, far};
}

}  // namespace

std::vector<Point> thin(const std::vector<Point>& points, double tolerance) {
  if (points.size() < 3) return points;
  std::vector<std::size_t> kept = {0};
  std::vector<std::pair<std::size_t, std::size_t>> spans = {{0, points.size() - 1}};
  std::vector<bool> keep(points.size(), false);
  keep.front() = keep.back() = true;
  while (!spans.empty()) {
    const auto [i, j] = spans.back();
    spans.pop_back();
    const auto [at, far] = furthest(points, i, j);
    if (far > tolerance) {
      keep[at] = true;
      spans.push_back({i, at});
      spans.push_back({at, j});
    }
  }
  // Where two points lie alike far from their span's line (the two sides
  // of a symmetric arc), the split may fall on a point between them that
  // lies on the line of its kept neighbours: such a point goes too, when
  // every point its neighbours span stays within the tolerance.
  for (std::size_t k = 1; k < points.size(); ++k) {
    if (!keep[k]) continue;
    std::size_t next = k + 1;
    while (next < points.size() && !keep[next]) ++next;
    if (next < points.size() && furthest(points, kept.back(), next).second <= tolerance) {
      keep[k] = false;
      continue;
    }
    kept.push_back(k);
  }
  std::vector<Point> out;
  for (std::size_t k : kept) out.push_back(points[k]);
  return out;
}

namespace {

// The largest half-breadth of `h` at height y: the outside of the half
// there; none when it never reaches y.
bool breadth_at(const std::vector<Point>& h, double y, double& z) {
  bool found = false;
  for (std::size_t i = 1; i < h.size(); ++i) {
    const double y0 = h[i - 1].Y, y1 = h[i].Y;
    if (!((y0 <= y && y <= y1) || (y1 <= y && y <= y0))) continue;
    const double at = y1 == y0 ? std::max(h[i - 1].Z, h[i].Z)
                               : h[i - 1].Z + (y - y0) / (y1 - y0) * (double(h[i].Z) - h[i - 1].Z);
    z = found ? std::max(z, at) : at;
    found = true;
  }
  return found;
}

void compare(const std::vector<Point>& a, const std::vector<Point>& b, Difference& d) {
  for (const Point& p : a) {
    double za = 0, zb = 0;
    if (breadth_at(a, p.Y, za) && breadth_at(b, p.Y, zb) && std::abs(za - zb) > d.size) d = {std::abs(za - zb), p.Y};
  }
}

}  // namespace

Difference side_difference(const std::vector<Point>& a, const std::vector<Point>& b) {
  Difference d;
  if (a.size() < 2 || b.size() < 2) return d;
  compare(a, b, d);
  compare(b, a, d);
  return d;
}

}  // namespace hullslice
