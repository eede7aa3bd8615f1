/*
 * Checks the picture as text, by searching the SVG and reading numbers out of it, with no browser.
 * Each test makes a set of offsets and hands it to one helper that fairs it and draws it. The
 * coordinates or element counts found in the SVG are then compared with the offsets and the fit
 * they came from. Between them the tests cover combs at knuckles, the marks for deviations, and a
 * hull with no curvature to set a scale.
 */
#include "hullfair/fair_picture.h"

#include <gtest/gtest.h>

#include <regex>
#include <cmath>

#include "hullfair/hull_forms_fixture.h"

namespace hullfair {
namespace {

struct Drawn {
  hull::Offsets measured, faired;
  Fair fair;
  std::string svg;
};

// The order matters: the faired offsets are made from the fit, and the picture needs both, so
// `faired` and `svg` start empty and are filled in turn.
Drawn drawn(const hull::Offsets& measured) {
  Drawn d{measured, {}, fair_surface(measured, std::nullopt, 30), {}};
  d.faired = faired_offsets(measured, d.fair, "form-faired.OFF");
  d.svg = fair_svg(d.measured, d.faired, d.fair, "form.OFF");
  return d;
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Collects where the teeth of each body plan are rooted, then maps every offset point into the
// same panel and looks for a root there. A knuckle must have none.
TEST(FairPicture, AKnuckleCutsItsSectionsCombSoThatNoToothStandsOnTheCorner) {
  Form form;
  form.chine = true;
  const Drawn d = drawn(form.offsets(1));
  ASSERT_GT(d.fair.knuckles, 0);
  // The chine's points in the body plans, as the picture places them.
  const std::regex origin("class=\"body-plan (measured|faired)\" data-origin-x=\"([0-9.]+)\" data-origin-y=\"([0-9.]+)\"");
  const std::string scale = "<g id=\"sections\" data-px-per-m=\"";
  const double k = std::stod(d.svg.substr(d.svg.find(scale) + scale.size()));
  int panels = 0;
  for (auto m = std::sregex_iterator(d.svg.begin(), d.svg.end(), origin); m != std::sregex_iterator(); ++m, ++panels) {
    const bool faired = (*m)[1] == "faired";
    const double ox = std::stod((*m)[2]), oy = std::stod((*m)[3]);
    // Cutting at the first double group end keeps teeth drawn further on out of this panel's
    // roots.
    const size_t from = size_t(m->position()), to = d.svg.find("</g>\n</g>\n", from);
    const std::string panel = d.svg.substr(from, to - from);
    std::vector<std::pair<double, double>> roots;
    const std::regex tooth("class=\"tooth[^\"]*\" x1=\"([-0-9.]+)\" y1=\"([-0-9.]+)\"");
    for (auto t = std::sregex_iterator(panel.begin(), panel.end(), tooth); t != std::sregex_iterator(); ++t)
      roots.emplace_back(std::stod((*t)[1]), std::stod((*t)[2]));
    ASSERT_FALSE(roots.empty());
    const hull::Offsets& off = faired ? d.faired : d.measured;
    int knuckles = 0, inner = 0;
    for (size_t i = 0; i < off.sections.size(); ++i)
      for (size_t j = 0; j < off.sections[i].Y3D.size(); ++j) {
        const bool aft = off.sections[i].CSD < 5;
        const double z = off.sections[i].Z3D[j], y = off.sections[i].Y3D[j];
        // Stations below 5 lie left of the centreline, so their half-breadths are negated. Heights
        // are subtracted because y grows downward in SVG.
        const double x = ox + (aft ? -z : z) * k, yy = oy - y * k;
        bool rooted = false;
        // Roots are read back from printed decimals, so a match allows 0.02 px for rounding.
        for (const auto& [rx, ry] : roots) rooted = rooted || (std::fabs(rx - x) < 0.02 && std::fabs(ry - yy) < 0.02);
        if (d.fair.sections[i].points[j].knuckle) {
          ++knuckles;
          EXPECT_FALSE(rooted) << (faired ? "faired " : "measured ") << i << " " << j;
        } else if (j > 0 && j + 1 < off.sections[i].Y3D.size()) {
          inner += rooted;
        }
      }
    EXPECT_GT(knuckles, 10);
    // Guards the check above: if the mapping were wrong, no point would match a root and the
    // knuckles would pass for nothing.
    EXPECT_GT(inner, 10 * knuckles);  // the other inner points have their teeth
  }
  EXPECT_EQ(panels, 2);
}

TEST(FairPicture, EveryMeasuredPointHasItsNeedleOrItsDotAndEveryOutlierItsRing) {
  Form form;
  hull::Offsets measured = form.offsets(1);
  // Metres, so 12 mm out here and 10 mm in below. Indices count from zero but the picture's names
  // from one: section 7, point 20 is 8-21.
  measured.sections[7].Z3D[20] += 0.012f;
  measured.sections[12].Z3D[10] -= 0.010f;
  const Drawn d = drawn(measured);
  int points = 0, held = 0, outliers = 0;
  for (const SectionFit& sec : d.fair.sections)
    for (const PointFit& p : sec.points) {
      ++points;
      held += p.state == PointState::kHeld;
      outliers += p.state == PointState::kOutlier;
    }
  EXPECT_EQ(outliers, 2);
  // The pattern leaves the class's quote open, so needles with a further class count too. An
  // outlier has both needle and ring; only held points go without a needle.
  EXPECT_EQ(count(d.svg, "<line class=\"needle"), points - held);
  EXPECT_EQ(count(d.svg, "<circle class=\"held\""), held);
  EXPECT_EQ(count(d.svg, "<circle class=\"outlier\""), outliers);
  EXPECT_NE(d.svg.find("<circle class=\"outlier\" data-point=\"8-21\""), std::string::npos);
  EXPECT_NE(d.svg.find("<circle class=\"outlier\" data-point=\"13-11\""), std::string::npos);
  // The one pushed out has an outward needle, red; the one pushed in blue.
  EXPECT_TRUE(std::regex_search(d.svg, std::regex("data-point=\"8-21\" data-deviation=\"[0-9.]+\" stroke=\"#c03000\"")));
  EXPECT_TRUE(std::regex_search(d.svg, std::regex("data-point=\"13-11\" data-deviation=\"-[0-9.]+\" stroke=\"#0030c0\"")));
}

TEST(FairPicture, AHullOfStraightLinesStillHasItsScalesAndNoNumberThatIsNone) {
  // Sections of two straight chords, alike all along: no curvature anywhere.
  hull::Offsets off;
  off.SFN = "box.OFF";
  off.LALL = off.LPP = 2;
  off.BRTH = 0.4f;
  off.DPTH = off.DRAFT = 0.2f;
  for (int i = 0; i < 6; ++i) {
    hull::Section sec{float(2 + i), "Q", {}, {}};
    for (int j = 0; j <= 10; ++j) {
      // Point 5 is the corner, at height 0.1 and half-breadth 0.2; from there the side runs
      // straight up to 0.2.
      sec.Y3D.push_back(float(j <= 5 ? 0.02 * j : 0.1 + 0.02 * (j - 5)));
      sec.Z3D.push_back(float(j <= 5 ? 0.04 * j : 0.2));
    }
    off.sections.push_back(sec);
  }
  const Drawn d = drawn(off);
  // Rounding's curvatures of straight chords set no scale: a tooth of
  // theirs would be as long as a real curve's.
  std::smatch m;
  // Exponents are refused along with nan and inf, since a printed 1e-17 would betray a rounding
  // residue.
  EXPECT_FALSE(std::regex_search(d.svg, m, std::regex("nan|inf|[0-9]e[-+]?[0-9]"))) << m.str(0);
  const std::regex tooth("<line class=\"tooth\" x1=\"([-0-9.]+)\" y1=\"([-0-9.]+)\" x2=\"([-0-9.]+)\" y2=\"([-0-9.]+)\"");
  int teeth = 0;
  for (auto t = std::sregex_iterator(d.svg.begin(), d.svg.end(), tooth); t != std::sregex_iterator(); ++t, ++teeth) {
    EXPECT_NEAR(std::stod((*t)[1]), std::stod((*t)[3]), 0.011) << t->str(0);
    EXPECT_NEAR(std::stod((*t)[2]), std::stod((*t)[4]), 0.011) << t->str(0);
  }
  // Eleven points a section leave nine inner ones, so this also proves that the loop compared
  // something.
  EXPECT_GT(teeth, 6 * 9);
  EXPECT_NE(d.svg.find("id=\"comb-scale-sections\""), std::string::npos);
}

}  // namespace
}  // namespace hullfair
