#pragma once
// The offsets file as the programs that read it take it in: named on the
// command line or chosen in the open dialog, then read on channel 1.

#include <string>

#include "hull/offsets_file.h"
#include "runtime/runtime.h"

namespace hull {

// `named`, or when that is empty the file chosen in the open dialog, shown
// on the console; a cancel ends the run with status 1.
std::string choose_offsets(rt::Runtime& rt, const std::string& named);

// The file read and taken apart, its section and point counts shown.
Offsets read_offsets(rt::Runtime& rt, const std::string& name);

// The name of a file beside the offsets file: its name less the extension,
// then `suffix` ("hull.OFF", "-offsets.csv" → "hull-offsets.csv").
std::string beside(const std::string& offsets_name, std::string_view suffix);

// A file's own name, without its folders: what follows the last `/` or `\`.
// Both separators on every platform, since an offsets file written on
// Windows carries its whole path in its name record ("C:\Users\…\kekka.off"),
// and drawings, reports and table headers show the own name only, so that
// no account's folder goes out with them.
std::string own_name(std::string_view path);

}  // namespace hull
