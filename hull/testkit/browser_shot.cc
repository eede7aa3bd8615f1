/*
 * Drives Chromium through shell commands and turns what it leaves in a scratch folder into values
 * a test can check. The constructor makes the folder and sets `ready_` once the paths can be
 * quoted; screenshot, measure and print write their input there, go through run for the browser
 * call, then read or look for the result. A failed step leaves its reason in `error_` and gives
 * nullopt. File names are fixed, so a second call of the same kind overwrites the first one's
 * files.
 */
#include "hull/testkit/browser_shot.h"

#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "runtime/testkit/missing_tool.h"

namespace browser_shot {

namespace fs = std::filesystem;

std::optional<fs::path> find_chromium() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    for (const char* name : {"chromium", "chromium-browser"}) {
      fs::path candidate = fs::path(dir) / name;
      // An empty PATH entry is skipped: joined with the name it would give a relative path and
      // search the current folder.
      if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
  }
  rt::tool_missing("chromium is not installed");
  return std::nullopt;
}

// The channel minus the larger of the other two, which the modulo picks: for (40, 60, 200) and
// channel 2 it reads channels 0 and 1 and gives 200 - 60 = 140. Alpha takes no part.
int Image::strength(int x, int y, int channel) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const unsigned char* p = &rgba[4 * (size_t(y) * width + x)];
  return std::max(0, p[channel] - std::max(p[(channel + 1) % 3], p[(channel + 2) % 3]));
}

// Searches a square, not a disc: r = 2 reads 25 pixels. Flooring puts -0.5 in pixel -1, off the
// picture, where a plain cast would put it in pixel 0.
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
  // Set between the two libpng calls: it makes the second convert whatever the file holds to four
  // bytes a pixel, and PNG_IMAGE_SIZE below depends on it.
  png.format = PNG_FORMAT_RGBA;
  Image img;
  img.width = int(png.width);
  img.height = int(png.height);
  img.rgba.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, img.rgba.data(), 0, nullptr)) return std::nullopt;
  return img;
}

}  // namespace

Browser::Browser(fs::path chromium) : chromium_(std::move(chromium)) {
  std::string dir_template = (fs::temp_directory_path() / "browser-shot-XXXXXX").string();
  if (mkdtemp(dir_template.data()) == nullptr) {
    error_ = "no scratch folder";
    return;
  }
  // Stored before the quote check, so that clean_up can remove the folder even when the browser
  // stays unusable.
  dir_ = dir_template;
  if (dir_.string().find('\'') != std::string::npos || chromium_.string().find('\'') != std::string::npos) {
    error_ = "the commands quote paths in ''";
    return;
  }
  fs::create_directory(dir_ / "profile");
  ready_ = true;
}

bool Browser::run(const std::string& options, const fs::path& page, const fs::path& out) {
  if (!ready_) return false;
  const fs::path log = dir_ / "chromium.log";
  // timeout ends a hung browser after 90 seconds and kills it 10 seconds later if it is still
  // there. Chromium refuses to start as root without --no-sandbox. The log is appended to and
  // gathers successive calls' messages, while `out` starts afresh.
  const std::string command = "timeout -k 10 90 '" + chromium_.string() + "' --headless --disable-gpu --no-first-run" +
                              " --disable-background-networking --disable-component-update --disable-sync" +
                              (geteuid() == 0 ? " --no-sandbox" : "") + " --user-data-dir='" +
                              (dir_ / "profile").string() + "' " + options + " 'file://" + page.string() + "' >'" +
                              out.string() + "' 2>>'" + log.string() + "'";
  if (std::system(command.c_str()) == 0) return true;
  error_ = "chromium failed or timed out; see " + log.string();
  return false;
}

std::optional<Image> Browser::screenshot(const std::string& svg, int width, int height) {
  const fs::path picture = dir_ / "picture.svg", png = dir_ / "picture.png";
  // The temporary stream closes at the end of the statement, so the file is complete before
  // Chromium opens it.
  std::ofstream(picture, std::ios::binary) << svg;
  // The window is the picture's size, so a pixel is a unit of the picture.
  if (!run("--hide-scrollbars --force-device-scale-factor=1 --window-size=" + std::to_string(width) + "," +
               std::to_string(height) + " --screenshot='" + png.string() + "'",
           picture, dir_ / "screenshot.log"))
    return std::nullopt;
  std::optional<Image> img = read_png(png);
  if (!img) error_ = "no PNG at " + png.string();
  return img;
}

std::optional<std::vector<std::string>> Browser::measure(const std::string& svg, const std::string& script) {
  const fs::path page = dir_ / "measure.html", dom = dir_ / "measure.dom";
  // Inline in HTML the picture goes without its XML declaration.
  const size_t start_of_svg = svg.find("<svg");
  std::ofstream(page, std::ios::binary)
      << "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body style=\"margin:0\">\n"
      << (start_of_svg == std::string::npos ? svg : svg.substr(start_of_svg)) << "<pre id=\"out\"></pre>\n<script>\n"
      << "document.fonts.ready.then(() => {\n"
      << "  const lines = (() => {\n" << script << "\n  })();\n"
      << "  document.getElementById('out').textContent = lines.join('\\n') + '\\nend';\n"
      << "});\n</script></body></html>\n";
  // Time enough for the fonts and the script before the page is written out.
  if (!run("--virtual-time-budget=10000 --dump-dom", page, dom)) return std::nullopt;
  std::ifstream in(dom);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string open = "<pre id=\"out\">";
  // The end marker shows that the script ran through: had it thrown, the pre would have stayed
  // empty. The line that writes the marker can't match in the dump, since its source holds a
  // backslash and an n, not a line break.
  const size_t start = text.find(open), end = text.find("\nend</pre>");
  if (start == std::string::npos || end == std::string::npos) {
    error_ = "no measures in " + dom.string();
    return std::nullopt;
  }
  std::vector<std::string> lines;
  std::istringstream out(text.substr(start + open.size(), end - start - open.size()));
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  return lines;
}

std::optional<fs::path> Browser::print(const std::string& svg) {
  const fs::path picture = dir_ / "printed.svg", pdf = dir_ / "printed.pdf";
  std::ofstream(picture, std::ios::binary) << svg;
  if (!run("--no-pdf-header-footer --print-to-pdf='" + pdf.string() + "'", picture, dir_ / "print.log"))
    return std::nullopt;
  // A zero exit status alone does not prove that a PDF was written.
  if (fs::exists(pdf)) return pdf;
  error_ = "no PDF at " + pdf.string();
  return std::nullopt;
}

void Browser::clean_up() {
  if (!dir_.empty()) fs::remove_all(dir_);
}

}  // namespace browser_shot
