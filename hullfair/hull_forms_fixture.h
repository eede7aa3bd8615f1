#pragma once
// Hull forms for the fairing tests, known in closed form, measured with
// Gaussian noise as photographs measure them: a Wigley hull (parabolic
// sections and waterlines), a hard-chine hull and a Wigley hull whose keel
// rises aft to a transom.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "hull/offsets_file.h"

namespace hullfair {

// A repeatable Gaussian: the sum of twelve uniforms less six, from a
// generator whose sequence the standard fixes.
class Noise {
 public:
  Noise(double sigma, uint32_t seed) : sigma_(sigma), gen_(seed) {}
  double operator()() {
    if (sigma_ == 0) return 0;
    double sum = 0;
    for (int k = 0; k < 12; ++k) sum += (double(gen_()) + 0.5) / 4294967296.0;
    return (sum - 6) * sigma_;
  }

 private:
  double sigma_;
  std::mt19937 gen_;
};

struct Form {
  double L = 3.6, B = 0.4, T = 0.25;
  bool chine = false;    // a hard-chine hull instead of a Wigley hull
  bool transom = false;  // the keel rising over the aft third to a transom at station 0
  int sections = 21, points = 41;

  // ξ from -1 at station 0 to 1 at station 10.
  static double xi(double station) { return station / 5 - 1; }
  double keel(double station) const {
    const double x = xi(station);
    return transom && x < -1.0 / 3 ? 0.12 * T * std::pow((-1.0 / 3 - x) / (2.0 / 3), 2) * 4 : 0;
  }
  // The chine's height and half-breadth.
  double chine_height(double station) const { return 0.2 * T * (1 + 0.2 * xi(station) * xi(station)); }
  double chine_breadth(double station) const { return 0.45 * B * (1 - 0.5 * xi(station) * xi(station)); }
  double side_breadth(double station) const { return 0.5 * B * (1 - 0.45 * xi(station) * xi(station)); }

  // The true half-breadth at a height, where the station has breadth.
  double half_breadth(double station, double h) const {
    const double x = xi(station);
    if (chine) {
      const double hc = chine_height(station), bc = chine_breadth(station), bs = side_breadth(station);
      return h <= hc ? bc * h / hc : bc + (bs - bc) * (h - hc) / (T - hc);
    }
    const double k = keel(station);
    // A rising keel lifts the section's bottom, the sheer staying.
    const double zeta = (T - h) / (T - k);
    if (h < k) return 0;
    // With a transom the waterlines keep a third of their breadth at the ends.
    return 0.5 * B * (1 - (transom ? 0.6 : 1) * x * x) * (1 - zeta * zeta);
  }

  double station(int i) const {
    return chine ? 0.5 + 9.0 * i / (sections - 1) : 10.0 * i / (sections - 1);
  }

  // The true point k of section i, by height from its keel up; a chine
  // section has its corner among them.
  std::pair<double, double> true_point(int i, int k) const {
    const double st = station(i);
    if (chine) {
      const int half = points / 2;
      const double hc = chine_height(st);
      const double h = k <= half ? hc * k / half : hc + (T - hc) * (k - half) / (points - 1 - half);
      return {h, half_breadth(st, h)};
    }
    const double k0 = keel(st);
    const double h = k0 + (T - k0) * k / (points - 1);
    return {h, half_breadth(st, h)};
  }

  hull::Offsets offsets(double sigma_mm, uint32_t seed = 1) const {
    Noise noise(sigma_mm / 1000, seed);
    hull::Offsets off;
    off.SFN = "form.OFF";
    off.LALL = off.LPP = float(L);
    off.BRTH = float(B);
    off.DPTH = off.DRAFT = float(T);
    for (int i = 0; i < sections; ++i) {
      hull::Section sec;
      sec.CSD = float(station(i));
      sec.CSN = i == sections / 2 ? "M" : "Q";
      const bool end = !chine && (i == 0 || i == sections - 1) && !(transom && i == 0);
      for (int k = 0; k < points; ++k) {
        auto [h, z] = true_point(i, k);
        // The keel and the ends' profiles on the centreline, as measured
        // there: no breadth to add noise to.
        const double dz = end || z == 0 ? 0 : noise();
        sec.Y3D.push_back(float(h + noise()));
        sec.Z3D.push_back(float(std::max(0.0, z + dz)));
      }
      off.sections.push_back(sec);
    }
    return off;
  }

  // The distance of a point from the true section at its station: to the
  // nearest of many short chords along the true curve.
  double distance(double station_value, double h, double z) const {
    const int n = 2000;
    const double k0 = keel(station_value);
    double best = INFINITY;
    double py = k0, pz = half_breadth(station_value, k0);
    for (int k = 1; k <= n; ++k) {
      const double qy = k0 + (T - k0) * k / n, qz = half_breadth(station_value, qy);
      const double dy = qy - py, dz = qz - pz, len2 = dy * dy + dz * dz;
      double t = len2 > 0 ? ((h - py) * dy + (z - pz) * dz) / len2 : 0;
      t = std::clamp(t, 0.0, 1.0);
      const double ey = py + t * dy - h, ez = pz + t * dz - z;
      best = std::min(best, std::sqrt(ey * ey + ez * ez));
      py = qy, pz = qz;
    }
    return best;
  }

  // The RMS distance of every point of `off` from the true form, m.
  double rms_distance(const hull::Offsets& off) const {
    double sum = 0;
    size_t n = 0;
    for (const hull::Section& sec : off.sections)
      for (size_t j = 0; j < sec.Y3D.size(); ++j) {
        const double d = distance(sec.CSD, sec.Y3D[j], sec.Z3D[j]);
        sum += d * d;
        ++n;
      }
    return std::sqrt(sum / double(n));
  }
};

}  // namespace hullfair
