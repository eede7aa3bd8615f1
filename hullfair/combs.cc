#include "hullfair/combs.h"

#include <cmath>

namespace hullfair {

double curvature(const Pt& a, const Pt& b, const Pt& c) {
  const double abu = b.u - a.u, abv = b.v - a.v, bcu = c.u - b.u, bcv = c.v - b.v, acu = c.u - a.u, acv = c.v - a.v;
  const double lengths = std::sqrt((abu * abu + abv * abv) * (bcu * bcu + bcv * bcv) * (acu * acu + acv * acv));
  if (!(lengths > 0)) return 0;
  // Twice the triangle's area over its sides' product: the circumcircle's
  // curvature, whatever the spacing.
  return 2 * (abu * bcv - abv * bcu) / lengths;
}

std::vector<Tooth> comb(const std::vector<Pt>& line, double length, double longest) {
  std::vector<Tooth> teeth;
  for (size_t j = 1; j + 1 < line.size(); ++j) {
    const Pt &a = line[j - 1], &b = line[j], &c = line[j + 1];
    Tooth t{b, b, curvature(a, b, c), false};
    // From the circle's centre through b: the centre, from b, is w / d.
    const double au = a.u - b.u, av = a.v - b.v, cu = c.u - b.u, cv = c.v - b.v;
    const double aa = au * au + av * av, cc = cu * cu + cv * cv, d = 2 * (au * cv - av * cu);
    const double wu = cv * aa - av * cc, wv = au * cc - cu * aa, w = std::sqrt(wu * wu + wv * wv);
    if (t.curvature != 0 && d != 0 && w > 0) {
      double reach = length * std::fabs(t.curvature);
      if (reach > longest) {
        reach = longest;
        t.clipped = true;
      }
      const double away = d > 0 ? -reach / w : reach / w;
      t.tip = {b.u + away * wu, b.v + away * wv};
    }
    teeth.push_back(t);
  }
  return teeth;
}

}  // namespace hullfair
