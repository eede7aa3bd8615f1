#pragma once
// For the tests of pictures as a real browser draws them: headless Chromium
// renders an SVG picture to a PNG, which is read back through libpng, or
// measures it, by a script, in a page around it.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace browser_shot {

// Chromium on the PATH, if it is installed (under CI=true, its absence fails
// the running test).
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

// Headless Chromium with a profile of its own, in a new scratch folder under
// the system's temporary one. The folder keeps every page, picture and log
// for a look after a failure; the errors name it.
class Browser {
 public:
  explicit Browser(std::filesystem::path chromium);

  // Why the last call gave nothing, or why none can give anything (no
  // scratch folder).
  const std::string& error() const { return error_; }

  // `svg` as drawn in a window of `width` × `height` pixels at one device
  // pixel a unit.
  std::optional<Image> screenshot(const std::string& svg, int width, int height);

  // What `script` measures of the picture `svg` set in an HTML page, once
  // the page's fonts are loaded: `script` is the body of a JavaScript
  // function that returns an array of lines. They come back as the page's
  // text, markup characters escaped.
  std::optional<std::vector<std::string>> measure(const std::string& svg, const std::string& script);
  // `svg` printed as the browser prints a page, without its header and
  // footer: the PDF file, in the scratch folder.
  std::optional<std::filesystem::path> print(const std::string& svg);

  // Removes the scratch folder: for when all went well.
  void clean_up();

 private:
  // Chromium on the file `page` with `options`; what it prints goes to `out`.
  bool run(const std::string& options, const std::filesystem::path& page, const std::filesystem::path& out);

  std::filesystem::path chromium_, dir_;
  bool ready_ = false;
  std::string error_;
};

}  // namespace browser_shot
