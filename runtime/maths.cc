#include "runtime/maths.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "runtime/big_float.h"

namespace rt {

namespace {

// pi/2 as a sum of four doubles, good to 2^-212 (the first two are
// pi/2 in double-double); the doubles nearest to pi, 3pi/4 and 2/pi.
constexpr double kHalfPi[4] = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54, -0x1.f1976b7ed8fbcp-110,
                               0x1.4cf98e804177dp-164};
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kThreeQuarterPi = 0x1.2d97c7f3321d2p+1;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Error bounds. One double-double operation is good to about 2^-104 and a
// whole evaluation takes some two hundred of them: 2^-90 relative bounds it
// with room to spare. The multi-precision path gets 2^-(precision - 40).
constexpr int kDoubleDoubleBits = 104;
constexpr int kDoubleDoubleErrorBits = 90;
constexpr int kBigMarginBits = 40;
// The multi-precision path starts at 192 bits and doubles up to 3072; no
// argument is known to need more than about 180 (the last try is rounded as
// it is, so the functions end however far a case might go).
constexpr int kFirstLimbs = 6;
constexpr int kLastLimbs = 96;
constexpr int64_t kZeroExponent = -(int64_t(1) << 40);

// floor(log2 |x|) for a finite nonzero x, subnormals included.
int binade(double x) {
  const uint64_t bits = std::bit_cast<uint64_t>(x) & ~(uint64_t(1) << 63);
  const int field = int(bits >> 52);
  return field != 0 ? field - 1023 : 63 - std::countl_zero(bits) - 1074;
}

// 2^k for -1022 <= k <= 1023.
double power_of_two(int k) { return std::bit_cast<double>(uint64_t(k + 1023) << 52); }

// x times 2^k in two exact steps, for k that one double cannot hold.
double scaled_by(double x, int k) { return x * power_of_two(k / 2) * power_of_two(k - k / 2); }

// The doubles next to a finite nonzero x, above and below.
double next_up(double x) {
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  return std::bit_cast<double>(x > 0 ? bits + 1 : bits - 1);
}
double next_down(double x) {
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  return std::bit_cast<double>(x > 0 ? bits - 1 : bits + 1);
}

// Double-double numbers hi + lo, |lo| <= ulp(hi)/2, and the error-free sums
// and products they are made of. The product splits its operands (Dekker)
// rather than using a fused multiply-add, which not every machine has.
struct DD {
  double hi = 0, lo = 0;
};

DD two_sum(double a, double b) {
  const double s = a + b, bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

DD fast_two_sum(double a, double b) {  // |a| >= |b|
  const double s = a + b;
  return {s, b - (s - a)};
}

DD two_prod(double a, double b) {
  auto split = [](double x, double& high, double& low) {
    const double c = 134217729.0 * x;  // 2^27 + 1
    high = c - (c - x);
    low = x - high;
  };
  double ah, al, bh, bl;
  split(a, ah, al);
  split(b, bh, bl);
  const double p = a * b;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

DD operator+(const DD& a, const DD& b) {
  const DD s = two_sum(a.hi, b.hi), t = two_sum(a.lo, b.lo);
  const DD v = fast_two_sum(s.hi, s.lo + t.hi);
  return fast_two_sum(v.hi, v.lo + t.lo);
}
DD operator-(const DD& a) { return {-a.hi, -a.lo}; }
DD operator-(const DD& a, const DD& b) { return a + -b; }

DD operator*(const DD& a, const DD& b) {
  const DD p = two_prod(a.hi, b.hi);
  return fast_two_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

// Three quotient digits, each from the remainder left by the ones before.
DD operator/(const DD& a, const DD& b) {
  const double q1 = a.hi / b.hi;
  const DD r1 = a - b * DD{q1};
  const double q2 = r1.hi / b.hi;
  const DD r2 = r1 - b * DD{q2};
  return fast_two_sum(q1, q2) + DD{r2.hi / b.hi};
}

// One Newton step from the double root.
DD sqrt(const DD& a) {
  const double s = std::sqrt(a.hi);
  const DD r = a - two_prod(s, s);
  return fast_two_sum(s, r.hi / (2 * s));
}

// What the evaluations below ask of a number type, for DD and BigFloat alike.
DD like(const DD&, double v) { return {v, 0}; }
BigFloat like(const BigFloat& model, double v) { return BigFloat(model.limbs(), v); }
int precision(const DD&) { return kDoubleDoubleBits; }
int precision(const BigFloat& x) { return x.precision(); }
int64_t exponent(const DD& x) { return x.hi == 0 ? kZeroExponent : binade(x.hi) + 1; }
int64_t exponent(const BigFloat& x) { return x.exponent(); }
bool negative(const DD& x) { return x.hi < 0; }
bool negative(const BigFloat& x) { return x.negative(); }
bool is_zero(const DD& x) { return x.hi == 0; }
bool is_zero(const BigFloat& x) { return x.is_zero(); }
DD divided(const DD& x, uint32_t d) { return x / DD{double(d)}; }
BigFloat divided(const BigFloat& x, uint32_t d) { return x.divided(d); }
DD scaled(const DD& x, int k) { return {x.hi * power_of_two(k), x.lo * power_of_two(k)}; }
BigFloat scaled(const BigFloat& x, int k) { return x.scaled(k); }

DD half_pi(const DD&) { return {kHalfPi[0], kHalfPi[1]}; }

// Machin's formula pi/4 = 4 atan(1/5) - atan(1/239), each by its series.
BigFloat half_pi(const BigFloat& model) {
  auto atan_of_inverse = [&](uint32_t m) {
    BigFloat power = like(model, 1).divided(m), sum = power;
    const int64_t stop = sum.exponent() - model.precision() - 8;
    for (uint32_t k = 1;; ++k) {
      power = power.divided(m * m);
      const BigFloat term = power.divided(2 * k + 1);
      if (term.exponent() < stop) return sum;
      sum = k % 2 ? sum - term : sum + term;
    }
  };
  return atan_of_inverse(5).scaled(3) - atan_of_inverse(239).scaled(1);
}

// The alternating series of atan, sin and cos, summed until a term falls
// below the precision; what is left out is smaller than that term.
template <class Num>
Num atan_series(const Num& u) {  // |u| < 1/16
  const Num u2 = u * u;
  Num power = u, sum = u;
  const int64_t stop = exponent(u) - precision(u) - 8;
  for (uint32_t k = 1;; ++k) {
    power = power * u2;
    const Num term = divided(power, 2 * k + 1);
    if (is_zero(term) || exponent(term) < stop) return sum;
    sum = k % 2 ? sum - term : sum + term;
  }
}

template <class Num>
Num sin_series(const Num& r) {  // |r| <= pi/4 and a little
  if (is_zero(r)) return r;
  const Num r2 = r * r;
  Num term = r, sum = r;
  const int64_t stop = exponent(r) - precision(r) - 8;
  for (uint32_t k = 1;; ++k) {
    term = divided(term * r2, 2 * k * (2 * k + 1));
    if (is_zero(term) || exponent(term) < stop) return sum;
    sum = k % 2 ? sum - term : sum + term;
  }
}

template <class Num>
Num cos_series(const Num& r) {
  const Num r2 = r * r;
  Num term = like(r, 1), sum = term;
  const int64_t stop = -precision(r) - 8;
  for (uint32_t k = 1;; ++k) {
    term = divided(term * r2, (2 * k - 1) * 2 * k);
    if (is_zero(term) || exponent(term) < stop) return sum;
    sum = k % 2 ? sum - term : sum + term;
  }
}

// atan(u) for u >= 0: above 1 through pi/2 - atan(1/u); then halved with
// atan(u) = 2 atan(u / (1 + sqrt(1 + u^2))) until u < 1/16, at most four
// times, which changes the relative error of u by no more than the step's
// own rounding.
template <class Num>
Num atan_kernel(Num u) {
  const Num one = like(u, 1);
  const bool above_one = negative(one - u);
  if (above_one) u = one / u;
  int halvings = 0;
  for (; exponent(u) > -4; ++halvings) u = u / (one + sqrt(one + u * u));
  const Num a = scaled(atan_series(u), halvings);
  return above_one ? half_pi(u) - a : a;
}

// atan2 of positive ay, ax within 2^56 of each other: atan of the smaller
// over the larger, turned into the right octant. No step subtracts nearly
// equal numbers.
template <class Num>
Num atan2_kernel(double ay, double ax, bool x_negative, const Num& model) {
  const bool steep = ay > ax;
  Num a = atan_kernel(steep ? like(model, ax) / like(model, ay) : like(model, ay) / like(model, ax));
  if (steep) a = half_pi(model) - a;
  if (x_negative) a = scaled(half_pi(model), 1) - a;
  return a;
}

// sin(r + quarter * pi/2), or its cosine.
template <class Num>
Num sine_at(const Num& r, int quarter, bool cosine) {
  const int q = (quarter + (cosine ? 1 : 0)) % 4;
  const Num v = q % 2 ? cos_series(r) : sin_series(r);
  return q >= 2 ? -v : v;
}

// A value and its error bound: |value|·2^-(the path's relative bits) and,
// where given, 2^abs_error on top.
template <class Num>
struct Estimate {
  Num value;
  std::optional<int> abs_error = std::nullopt;
};

// x = r + n·pi/2 with |r| <= pi/4 (a little more when n is large), n mod 4.
// Double-double, for |x| < 2^30: x - n·pi/2 with pi/2 in four doubles, each
// product exact; every sum is good to 2^-104 of the running remainder, which
// is below 1, so r is good to 2^-96 absolute (|x| <= pi/4: r = x exactly).
struct Reduced {
  Estimate<DD> r;
  int quarter;
};
Reduced reduce(const DD&, double x) {
  if (std::fabs(x) <= kHalfPi[0] / 2) return {{DD{x}}, 0};
  const double n = std::floor(x * kTwoOverPi + 0.5);
  DD r{x};
  for (double part : kHalfPi) r = r - two_prod(n, part);
  return {{r, -96}, int((int64_t(n) % 4 + 4) % 4)};
}

// Multi-precision, for any finite x: x / (pi/2) carried to all its integer
// bits and 64 more beyond the precision asked for, so that r is good to
// 2^-(precision + 50) absolute.
struct BigReduced {
  Estimate<BigFloat> r;
  int quarter;
};
BigReduced reduce(const BigFloat& model, double x) {
  const int extra_bits = std::max(0, binade(x) + 1) + 64;
  const BigFloat wide(model.limbs() + (extra_bits + 31) / 32, 0.0);
  const BigFloat hp = half_pi(wide);
  int quarter = 0;
  const BigFloat f = (like(wide, x) / hp).minus_nearest_integer(quarter);
  return {{f * hp, -(model.precision() + kBigMarginBits)}, quarter};
}

// The double nearest to every value within the error bound of `e`, or none
// when a rounding boundary (a midpoint between doubles) lies within it.
std::optional<double> settle(const Estimate<DD>& e) {
  const DD v = fast_two_sum(e.value.hi, e.value.lo);
  double err = std::fabs(v.hi) * power_of_two(-kDoubleDoubleErrorBits);
  if (e.abs_error) err += power_of_two(*e.abs_error);
  // up/2 and down/2 are doubles, so these sums round on the same side of
  // them as their exact values lie.
  const double up = next_up(v.hi) - v.hi, down = v.hi - next_down(v.hi);
  if (v.lo + err < up / 2 && v.lo - err > -down / 2) return v.hi;
  return std::nullopt;
}

std::optional<double> settle(const Estimate<BigFloat>& e, int bits) {
  BigFloat err = e.value.abs().scaled(-(bits - kBigMarginBits));
  if (e.abs_error) err = err + like(e.value, 1).scaled(*e.abs_error);
  const double low = (e.value - err).nearest(), high = (e.value + err).nearest();
  if (low == high) return low;
  return std::nullopt;
}

// Ziv's strategy: double-double first (when `fast`), then multi-precision
// at ever higher precision until the rounding is settled. `eval(model)`
// evaluates at the precision of `model`.
template <class Eval>
double correctly_rounded(const Eval& eval, bool fast) {
  if (fast)
    if (const std::optional<double> r = settle(eval(DD{}))) return *r;
  for (int limbs = kFirstLimbs;; limbs *= 2) {
    const Estimate<BigFloat> e = eval(BigFloat(limbs, 0.0));
    if (const std::optional<double> r = settle(e, 32 * limbs)) return *r;
    if (limbs >= kLastLimbs) return e.value.nearest();
  }
}

template <class Num>
Estimate<Num> exact_bound(Num value) {
  return {value};
}

double atan_of(double x, bool fast) {
  if (std::isnan(x)) return x + x;
  const double ax = std::fabs(x);
  // Below 2^-27, atan(x) = x - x^3/3 + ... lies nearer to x than half the gap
  // to the next double below; above 2^60, pi/2 - 1/x lies between pi/2's
  // double (pi/2 - 0.55·2^-53) and the midpoint above it.
  if (ax < 0x1p-27) return x;
  if (ax > 0x1p60) return std::copysign(kHalfPi[0], x);
  return correctly_rounded(
      [&](const auto& model) {
        const auto a = atan_kernel(like(model, ax));
        return exact_bound(x < 0 ? -a : a);
      },
      fast);
}

double asin_of(double x, bool fast) {
  if (std::isnan(x)) return x + x;
  const double ax = std::fabs(x);
  if (ax > 1) return kNaN;
  // Below 2^-26, x + x^3/6 + ... lies nearer to x than half the gap above it.
  if (ax < 0x1p-26) return x;
  if (ax == 1) return std::copysign(kHalfPi[0], x);
  // asin(x) = atan(x / sqrt((1 - x)(1 + x))), the factors exact near |x| = 1.
  return correctly_rounded(
      [&](const auto& model) {
        const auto one = like(model, 1), a = like(model, ax);
        const auto s = atan_kernel(a / sqrt((one - a) * (one + a)));
        return exact_bound(x < 0 ? -s : s);
      },
      fast);
}

// y/x for x > 0 and |y/x| < 2^-54, rounded to nearest with a tie going
// toward zero, by exact integer division: this is atan(y/x), which lies below
// y/x by less than (y/x)^3/3, far nearer than any rounding boundary that y/x
// does not fall on exactly (a quotient of doubles is at least 2^-107 of itself
// away from one), subnormal results included.
double tiny_ratio(double y, double x) {
  auto significand = [](double v, uint64_t& m, int& e) {  // |v| = m·2^e, 2^52 <= m < 2^53
    const int b = binade(v);
    const uint64_t bits = std::bit_cast<uint64_t>(v) & ((uint64_t(1) << 52) - 1);
    m = b >= -1022 ? bits | uint64_t(1) << 52 : bits << (52 - (b + 1074));
    e = b - 52;
  };
  uint64_t my, mx;
  int ey, ex;
  significand(y, my, ey);
  significand(x, mx, ex);
  const int b = ey - ex - (my >= mx ? 0 : 1);  // 2^b <= |y/x| < 2^(b+1)
  const int unit = std::max(b - 52, -1074);    // the result's last place
  const int shift = ey - ex - unit;            // |y/x| / 2^unit = my·2^shift / mx
  uint64_t q = 0;
  if (shift >= 0) {
    uint64_t r = 0;
    for (int i = 52 + shift; i >= 0; --i) {
      r = 2 * r + (i >= shift ? (my >> (i - shift)) & 1 : 0);
      q <<= 1;
      if (r >= mx) {
        r -= mx;
        q |= 1;
      }
    }
    if (2 * r > mx) ++q;
  } else if (shift == -1 && my > mx) {
    q = 1;  // above half the smallest subnormal
  }
  const uint64_t bits = q == 0 ? 0 : (uint64_t(unit + 1075) << 52) + q - (uint64_t(1) << 52);
  return std::copysign(std::bit_cast<double>(bits), y);
}

double atan2_of(double y, double x, bool fast) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const bool x_negative = std::signbit(x);
  if (y == 0) return x_negative ? std::copysign(kPi, y) : y;
  if (x == 0) return std::copysign(kHalfPi[0], y);
  if (std::isinf(x)) {
    if (std::isinf(y)) return std::copysign(x_negative ? kThreeQuarterPi : kHalfPi[0] / 2, y);
    return x_negative ? std::copysign(kPi, y) : std::copysign(0.0, y);
  }
  if (std::isinf(y)) return std::copysign(kHalfPi[0], y);
  const double ay = std::fabs(y), ax = std::fabs(x);
  // Far apart: pi - y/x rounds to pi's double (pi - 0.55·2^-52), pi/2 ± x/y
  // to pi/2's (pi/2 - 0.55·2^-53).
  const int gap = binade(ay) - binade(ax);
  if (gap <= -55) return x_negative ? std::copysign(kPi, y) : tiny_ratio(y, x);
  if (gap >= 56) return std::copysign(kHalfPi[0], y);
  // The larger brought into [1, 2), exactly; the smaller stays normal.
  const int k = -std::max(binade(ay), binade(ax));
  const double sy = scaled_by(ay, k), sx = scaled_by(ax, k);
  return correctly_rounded(
      [&](const auto& model) {
        const auto a = atan2_kernel(sy, sx, x_negative, model);
        return exact_bound(y < 0 ? -a : a);
      },
      fast);
}

double sine_of(double x, bool cosine, bool fast) {
  if (std::isnan(x)) return x + x;
  if (std::isinf(x)) return kNaN;
  const double ax = std::fabs(x);
  // Below these, 1 - x^2/2 and x - x^3/6 lie nearer to 1 and to x than half
  // the gap to the next double.
  if (cosine && ax < 0x1p-27) return 1;
  if (!cosine && ax < 0x1p-26) return x;
  return correctly_rounded(
      [&](const auto& model) {
        const auto reduced = reduce(model, x);
        return decltype(reduced.r){sine_at(reduced.r.value, reduced.quarter, cosine), reduced.r.abs_error};
      },
      fast && ax < 0x1p30);
}

}  // namespace

double atan(double x) { return atan_of(x, true); }
double atan2(double y, double x) { return atan2_of(y, x, true); }
double asin(double x) { return asin_of(x, true); }
double sin(double x) { return sine_of(x, false, true); }
double cos(double x) { return sine_of(x, true, true); }

namespace maths_slow {
double atan(double x) { return atan_of(x, false); }
double atan2(double y, double x) { return atan2_of(y, x, false); }
double asin(double x) { return asin_of(x, false); }
double sin(double x) { return sine_of(x, false, false); }
double cos(double x) { return sine_of(x, true, false); }
}  // namespace maths_slow

}  // namespace rt
