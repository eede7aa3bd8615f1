#include "hullplot/browser_shot.h"

#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace browser_shot {

namespace fs = std::filesystem;

std::optional<fs::path> find_chromium() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    for (const char* name : {"chromium", "chromium-browser"}) {
      fs::path candidate = fs::path(dir) / name;
      if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
  }
  return std::nullopt;
}

int Image::strength(int x, int y, int channel) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const unsigned char* p = &rgba[4 * (size_t(y) * width + x)];
  return std::max(0, p[channel] - std::max(p[(channel + 1) % 3], p[(channel + 2) % 3]));
}

int Image::strength_near(double x, double y, int channel, int r) const {
  int best = 0;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      best = std::max(best, strength(int(std::floor(x)) + dx, int(std::floor(y)) + dy, channel));
  return best;
}

int Image::inked() const {
  int n = 0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    if (rgba[i] < 200 || rgba[i + 1] < 200 || rgba[i + 2] < 200) ++n;
  return n;
}

namespace {

std::optional<Image> read_png(const fs::path& file) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.c_str())) return std::nullopt;
  png.format = PNG_FORMAT_RGBA;
  Image img;
  img.width = int(png.width);
  img.height = int(png.height);
  img.rgba.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, img.rgba.data(), 0, nullptr)) return std::nullopt;
  return img;
}

}  // namespace

Shot screenshot(const fs::path& chromium, const std::string& svg, int width, int height) {
  Shot shot;
  std::string dir_template = (fs::temp_directory_path() / "browser-shot-XXXXXX").string();
  if (mkdtemp(dir_template.data()) == nullptr) {
    shot.error = "no scratch folder";
    return shot;
  }
  shot.dir = dir_template;
  if (shot.dir.string().find('\'') != std::string::npos || chromium.string().find('\'') != std::string::npos) {
    shot.error = "the command below quotes paths in ''";
    return shot;
  }
  const fs::path picture = shot.dir / "picture.svg", png = shot.dir / "picture.png", profile = shot.dir / "profile";
  fs::create_directory(profile);
  std::ofstream(picture, std::ios::binary) << svg;
  // The window is the picture's size, so a pixel is a unit of the picture.
  const std::string command = "timeout -k 10 90 '" + chromium.string() + "' --headless --disable-gpu --no-first-run" +
                              " --disable-background-networking --disable-component-update --disable-sync" +
                              (geteuid() == 0 ? " --no-sandbox" : "") + " --user-data-dir='" + profile.string() +
                              "' --hide-scrollbars --force-device-scale-factor=1 --window-size=" +
                              std::to_string(width) + "," + std::to_string(height) + " --screenshot='" +
                              png.string() + "' 'file://" + picture.string() + "' >'" +
                              (shot.dir / "chromium.log").string() + "' 2>&1";
  if (std::system(command.c_str()) != 0) {
    shot.error = "chromium failed or timed out; see " + (shot.dir / "chromium.log").string();
    return shot;
  }
  shot.image = read_png(png);
  if (!shot.image) shot.error = "no PNG at " + png.string();
  return shot;
}

}  // namespace browser_shot
