#pragma once
// In-memory ports for tests: a terminal that answers from a script and keeps
// what was written, and a disk of named texts.

#include <deque>
#include <map>
#include <set>
#include <string>

#include "runtime/ports.h"

namespace rt {

class ScriptedTerminal : public Terminal {
 public:
  explicit ScriptedTerminal(std::deque<std::string> answers = {}, bool screen = false)
      : answers(std::move(answers)), screen(screen) {}
  bool input_is_terminal() override { return keyboard; }
  bool output_is_terminal() override { return screen; }
  bool read_line(std::string& line) override;
  void write_out(std::string_view bytes) override { out += bytes; }
  void write_err(std::string_view bytes) override { err += bytes; }

  std::deque<std::string> answers;
  bool keyboard = false;  // answers typed at a keyboard
  bool screen = false;    // output drawn with escape sequences
  std::string out, err;
};

class MemoryDisk : public Disk {
 public:
  bool read(const std::string& name, std::string& contents, std::string& error) override;
  bool write(const std::string& name, std::string_view contents, std::string& error) override;

  std::map<std::string, std::string> files;
  std::set<std::string> unwritable;  // names whose write fails
};

}  // namespace rt
