#include "runtime/testkit/scripted_ports.h"

#include <algorithm>
#include <utility>

#include "runtime/utf8.h"

namespace rt {

std::string ScriptedProcesses::environment(const std::string& name) {
  auto it = env.find(name);
  return it == env.end() ? "" : it->second;
}

bool ScriptedProcesses::run(const std::vector<std::string>& argv, std::size_t limit, ProcessResult& result) {
  started.push_back(argv);
  if (results.empty()) return false;
  result = results.front();
  results.pop_front();
  if (result.out.size() > limit) {
    result.out.resize(limit);
    result.cut = true;
  }
  result.err.resize(std::min(result.err.size(), limit));
  return true;
}

Edited ScriptedEditor::edit(std::string_view prompt, std::string_view initial, const Completer& complete) {
  prompts.emplace_back(prompt);
  initials.emplace_back(initial);
  asked_at.push_back(echo ? echo->size() : 0);
  if (keys.empty()) return {Edited::ended, ""};
  std::string script = keys.front();
  keys.pop_front();
  std::string line(initial);
  auto shown = [&](const std::string& text) {
    if (echo) *echo += std::string(prompt) + text + "\n";
  };
  for (size_t at = 0; at < script.size(); ++at) {
    for (auto [sequence, outcome] : {std::pair{kPageDown, Edited::page_down}, std::pair{kPageUp, Edited::page_up}}) {
      if (script.compare(at, sequence.size(), sequence) != 0) continue;
      if (at + sequence.size() < script.size()) keys.push_front(script.substr(at + sequence.size()));
      shown(line);
      return {outcome, line};
    }
    char key = script[at];
    if (key == '\x1b') {
      shown(line);
      return {Edited::cancel, ""};
    }
    if (key == '\t') {
      Completion done = complete(line);
      line += done.insert;
      beeps += done.beep;
    } else if (key == '\x7f') {
      while (!line.empty() && continuation_byte(line.back())) line.pop_back();
      if (!line.empty()) line.pop_back();
    } else if (key == '\x15') {
      line.clear();
    } else {
      line += key;
    }
  }
  shown(line);
  return {Edited::line, line};
}

bool ScriptedTerminal::read_line(std::string& line) {
  asked_at.push_back(out.size());
  other_.reset();
  if (answers.empty()) return false;
  line = answers.front();
  answers.pop_front();
  if (auto other = readings.find(line); other != readings.end()) other_ = other->second;
  if (echoes) out += line + "\n";
  return true;
}

void ScriptedTerminal::write_out(std::string_view bytes) {
  ++writes;
  if (!bytes.empty()) writes_at.push_back(out.size());
  if (out_full) return;
  const size_t room = out_room - std::min(out_room, out.size());
  out += bytes.substr(0, room);
  out_full = bytes.size() > room;
}

bool ScriptedTerminal::output_failed(std::string& reason) {
  if (out_full) reason = "ディスクに空きがありません";
  return out_full;
}

bool ScriptedTerminal::size(int& c, int& r) {
  if (cols <= 0 || rows <= 0) return false;
  c = cols;
  r = rows;
  return true;
}

}  // namespace rt
