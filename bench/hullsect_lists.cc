// Inputs and the reference time for bench/run.sh.
//
//   hullsect_lists write DIR       writes falling.csv, random.csv and
//                                  one-section.csv of 100000 points each
//   hullsect_lists literal FILE    times the literal exchange sort by X of the
//                                  list in FILE, as SORT_BY_X first did it,
//                                  and the fast one; prints both times in
//                                  seconds and the passes

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "hullsect/exchange_sort.h"
#include "hullsect/exchange_sort_fixture.h"

namespace {

constexpr int kPoints = 100000;
// A Wigley hull in millimetres: half-breadth B/2·(1 − (2x/L − 1)²)·(1 − ζ²)
// at the fraction ζ of the draught below the waterline.
constexpr double L = 4000, B = 400, T = 250;

struct Point {
  double x, y, z;
};

Point on_hull(double x, double zeta) {
  const double xi = 2 * x / L - 1;
  return {x, T * (1 - zeta), B / 2 * (1 - xi * xi) * (1 - zeta * zeta)};
}

void write_list(const std::string& path, const std::vector<Point>& points) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) throw std::runtime_error("cannot write " + path);
  for (const Point& p : points) std::fprintf(f, "%.3f,%.3f,%.3f\n", p.x, p.y, p.z);
  std::fclose(f);
}

void write_lists(const std::string& dir) {
  std::mt19937 rng(100000);
  std::uniform_real_distribution<double> girth(0, 1);
  // Every point at its own X, falling along the list, anywhere on the girth:
  // the exchange sort by X needs one pass per point.
  std::vector<Point> falling;
  for (int i = 0; i < kPoints; ++i) falling.push_back(on_hull(L * (0.95 - 0.9 * i / (kPoints - 1)), girth(rng)));
  write_list(dir + "/falling.csv", falling);
  std::vector<Point> shuffled = falling;
  std::shuffle(shuffled.begin(), shuffled.end(), rng);
  write_list(dir + "/random.csv", shuffled);
  // One section amidships, from the waterline down to the keel: falling
  // girth angles, so the girth sort needs one pass per point.
  std::vector<Point> section;
  for (int i = 0; i < kPoints; ++i) section.push_back(on_hull(L / 2, double(i) / (kPoints - 1)));
  write_list(dir + "/one-section.csv", section);
}

template <class Sort>
double seconds(Sort sort, const std::vector<float>& keys, hullsect::SortPasses& passes) {
  const auto start = std::chrono::steady_clock::now();
  passes = sort(keys);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Prints the seconds of the literal sort and of the fast one on the list's
// X (in metres, as the converter holds them), and the number of passes.
int time_literal(const std::string& path) {
  std::ifstream in(path);
  std::vector<float> x;
  for (std::string line; std::getline(in, line);) x.push_back(float(std::stod(line.substr(0, line.find(','))) / 1000));
  hullsect::SortPasses literal, fast;
  const double literal_s = seconds(hullsect::literal_exchange_sort, x, literal);
  const double fast_s = seconds(hullsect::exchange_sort, x, fast);
  if (literal.order != fast.order || literal.exchanges != fast.exchanges) {
    std::fprintf(stderr, "the two sorts disagree on %s\n", path.c_str());
    return 1;
  }
  std::printf("%.3f %.4f %zu\n", literal_s, fast_s, literal.exchanges.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc == 3 ? argv[1] : "";
  if (what == "write") {
    write_lists(argv[2]);
  } else if (what == "literal") {
    return time_literal(argv[2]);
  } else {
    std::fprintf(stderr, "usage: hullsect_lists write DIR | literal FILE\n");
    return 1;
  }
  return 0;
}
