#pragma once
// For the tests of pictures as a real browser draws them: headless Chromium
// renders an SVG picture to a PNG, which is read back through libpng.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace browser_shot {

// Chromium on the PATH, if it is installed.
std::optional<std::filesystem::path> find_chromium();

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  // How strongly a pixel shows one colour channel (0 red, 1 green, 2 blue)
  // over the other two: 0 for white, grey or black, and off the picture.
  int strength(int x, int y, int channel) const;
  // The strongest such pixel within `r` pixels.
  int strength_near(double x, double y, int channel, int r = 2) const;
  int blue(int x, int y) const { return strength(x, y, 2); }
  int blue_near(double x, double y, int r = 2) const { return strength_near(x, y, 2, r); }
  // Pixels that are not near white.
  int inked() const;
};

struct Shot {
  std::filesystem::path dir;  // the picture, the PNG and Chromium's log, kept for a look after a failure
  std::optional<Image> image;
  std::string error;  // why there is no image
};

// Renders `svg` in a window of `width` × `height` pixels at one device pixel
// a unit, in a new scratch folder under the system's temporary one.
Shot screenshot(const std::filesystem::path& chromium, const std::string& svg, int width, int height);

}  // namespace browser_shot
