// Whole hullplot and hullstat runs on one offsets file. The input's first
// line holds options, words parted by blanks, each program taking the ones
// it has. The rest is the offsets file after its name record, or, after a
// '#', bytes from which a file is made in whole records, every section from
// keel to sheer, at any scale from micrometres to past the float range, so
// that most runs reach the hydrostatics and the drawings rather than stop
// at the reader. Besides crashes and sanitizer reports it looks for status
// 2 without the error box, and for NaN or infinity in a file written or on
// the screen of a complete run.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/whole_run.h"
#include "hullplot/driver.h"
#include "hullplot/options.h"
#include "hullstat/driver.h"
#include "hullstat/options.h"
#include "runtime/number_text.h"

namespace {

// The bytes a file is made from, read in order; zeros once they run out.
class Bytes {
 public:
  explicit Bytes(std::string_view data) : data_(data) {}
  int next() { return at_ < data_.size() ? static_cast<unsigned char>(data_[at_++]) : 0; }

 private:
  std::string_view data_;
  std::size_t at_ = 0;
};

// A positive length from two bytes: 1 to 5 times a power of ten, mostly
// from 1e-3 to 1e3, now and then from 1e-6 to 1e40 (beyond what the reader
// takes, and past the float range, which it must refuse).
float length(Bytes& b) {
  const double mantissa = 1 + b.next() / 64.0;
  const int e = b.next(), power = e < 200 ? e % 7 - 3 : e % 47 - 6;
  double scale = 1;
  for (int i = 0; i < power; ++i) scale *= 10;
  for (int i = 0; i > power; --i) scale /= 10;
  return float(mantissa * scale);
}

// An offsets file of up to 8 sections of 2 to 12 points, its dimensions
// drawn from the bytes, the heights of each section rising from the keel
// (or repeated, for a byte of zero), its half-breadths anything from 0 to
// the breadth; the draughts for hullstat's prompt with it.
std::string made_offsets(Bytes& b, std::deque<std::string>& draughts) {
  const float lpp = length(b), depth = length(b), half_breadth = length(b);
  const int sections = 1 + b.next() % 8;
  std::string body;
  for (int k = 0; k < sections; ++k) {
    const int points = 2 + b.next() % 11;
    rt::append_number_text(body, float((b.next() - 5) / 24.0));
    body += "\n" + std::to_string(points) + (b.next() < 32 ? ",\"M\"\n" : ",\"Q\"\n");
    double z = 0;
    for (int i = 0; i < points; ++i) {
      z += b.next() / 255.0 / points;
      rt::append_number_text(body, float(z * depth));
      body += " ";
      rt::append_number_text(body, float(b.next() / 255.0 * half_breadth));
      body += "\n";
    }
  }
  const float draft = float(b.next() / 255.0 * depth);
  draughts = {rt::number_text(draft), rt::number_text(depth / 2)};
  std::string head;
  for (float value : {float(lpp * (1 + b.next() / 255.0)), lpp, float(2.0 * half_breadth), depth, draft}) {
    if (!head.empty()) head += ",";
    rt::append_number_text(head, value);
  }
  return head + "\n" + std::to_string(sections) + "\n" + body;
}

// The words of the options line that `options` has, each with its value.
std::vector<std::string_view> taken(std::string_view line, std::span<const rt::Option> options) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  std::vector<std::string_view> args;
  for (std::size_t i = 0; i + 1 < words.size(); ++i)
    if (std::any_of(options.begin(), options.end(), [&](const rt::Option& o) { return o.name == words[i]; })) {
      args.push_back(words[i]);
      args.push_back(words[++i]);
    }
  return args;
}

// A complete run's screen and every file it wrote but the offsets file.
void check_finite(int status, const rt::InMemoryRun& run, std::string_view module) {
  if (status != 0) return;
  if (const std::size_t at = fuzz::not_finite_word(run.term.out); at != std::string_view::npos)
    fuzz::breach(std::string(module) + "'s screen shows \"" + fuzz::line_around(run.term.out, at) + "\"");
  for (const auto& [name, text] : run.disk.files)
    if (const std::size_t at = fuzz::not_finite_word(text); name != "hull.OFF" && at != std::string_view::npos)
      fuzz::breach(name + " holds \"" + fuzz::line_around(text, at) + "\"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = std::min(input.find('\n'), input.size());
  const std::string_view options = input.substr(0, cut), rest = input.substr(std::min(cut + 1, size));
  std::deque<std::string> draughts = {"0.2"};
  std::string file = "\"hull.OFF\"\n";
  if (!rest.empty() && rest[0] == '#') {
    Bytes bytes(rest.substr(1));
    file += made_offsets(bytes, draughts);
  } else {
    file += rest;
  }
  const bool marks_say_it = fuzz::quotes_not_finite_word(file.substr(10));

  std::vector<std::string_view> args = taken(options, hullplot::kOptions);
  args.push_back("hull.OFF");
  if (const rt::CommandLine line = hullplot::parse_options(args); line.action == rt::CommandLine::Action::kRun) {
    rt::InMemoryRun run("hullplot");
    run.disk.files["hull.OFF"] = file;
    const int status = hullplot::run(run.rt, hullplot::arguments_of(line));
    fuzz::check_ending(status, run, "hullplot");
    if (!marks_say_it) check_finite(status, run, "hullplot");
  }

  args = taken(options, hullstat::kOptions);
  args.push_back("hull.OFF");
  if (const rt::CommandLine line = hullstat::parse_options(args); line.action == rt::CommandLine::Action::kRun) {
    rt::InMemoryRun run("hullstat", {.answers = draughts});
    run.disk.files["hull.OFF"] = file;
    const int status = hullstat::run(run.rt, line);
    fuzz::check_ending(status, run, "hullstat");
    if (!marks_say_it) check_finite(status, run, "hullstat");
  }
  return 0;
}
