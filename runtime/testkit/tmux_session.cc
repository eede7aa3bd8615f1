#include "runtime/testkit/tmux_session.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "runtime/testkit/missing_tool.h"

namespace rt {

namespace {

constexpr int kPollMs = 50;

}  // namespace

TmuxSession::TmuxSession(const std::string& name)
    : folder_((std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))).string()),
      socket_(folder_ + "/tmux.sock"),
      config_(folder_ + "/tmux.conf"),
      status_file_(folder_ + "/exit.status") {
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  // The pane stays, silent, after the program ends, so its last screen and
  // its status can be read.
  std::ofstream(config_) << "set -g remain-on-exit on\n"
                            "set -g remain-on-exit-format ''\n"
                            "set -g status off\n"
                            "set -g default-terminal screen\n";
}

TmuxSession::~TmuxSession() {
  if (started_) tmux({"kill-server"});
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

ProcessResult TmuxSession::tmux(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"env", "LC_ALL=C.UTF-8", "timeout", "10", "tmux", "-u", "-S", socket_, "-f", config_};
  argv.insert(argv.end(), args.begin(), args.end());
  ProcessResult result;
  if (!processes_.run(argv, 1 << 20, result)) result.status = -1;
  return result;
}

bool TmuxSession::start(const std::vector<std::string>& program, int cols, int rows) {
  std::vector<std::string> args = {"new-session", "-d",          "-s", "t",       "-x", std::to_string(cols),
                                   "-y",          std::to_string(rows), "-c", folder_, "-e", "DISPLAY=",
                                   "-e",          "WAYLAND_DISPLAY=", "-e", "LC_ALL=C.UTF-8"};
  // A shell waits for the program and notes its status: tmux does not
  // always learn of a pane's end on every machine (a lost SIGCHLD leaves
  // the program a zombie), and the note is only moved into place whole.
  args.insert(args.end(), {"sh", "-c", "\"$@\"; echo $? > \"$0.part\" && mv \"$0.part\" \"$0\"", status_file_});
  args.insert(args.end(), program.begin(), program.end());
  started_ = tmux(args).status == 0;
  if (!started_) tool_missing("tmux cannot start here");
  return started_;
}

void TmuxSession::resize(int cols, int rows) {
  tmux({"resize-window", "-t", "t", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

void TmuxSession::type(const std::string& text) { tmux({"send-keys", "-t", "t", "-l", text}); }

void TmuxSession::press(const std::string& key) { tmux({"send-keys", "-t", "t", key}); }

void TmuxSession::send_bytes(const std::string& bytes) {
  std::vector<std::string> args = {"send-keys", "-t", "t", "-H"};
  char hex[4];
  for (char c : bytes) {
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(c));
    args.push_back(hex);
  }
  tmux(args);
}

void TmuxSession::paste(const std::string& text) {
  const std::string file = folder_ + "/paste.buffer";
  std::ofstream(file, std::ios::binary) << text;
  tmux({"load-buffer", "-b", "paste", file});
  tmux({"paste-buffer", "-d", "-r", "-b", "paste", "-t", "t"});
}

int TmuxSession::program_pid() {
  const std::string shell = show("#{pane_pid}");
  std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
  int pid = 0;
  children >> pid;
  return pid;
}

std::vector<std::string> TmuxSession::rows() {
  std::string text = tmux({"capture-pane", "-p", "-t", "t"}).out;
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string TmuxSession::screen() {
  std::string out;
  for (const std::string& row : rows()) out += row + "\n";
  return out;
}

bool TmuxSession::wait_for(const std::string& text, int ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (screen().find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  return true;
}

bool TmuxSession::type_and_wait(const std::string& text, const std::string& key, const std::string& shown, int ms) {
  type(text);
  press(key);
  return wait_for(shown, ms);
}

bool TmuxSession::wait_show(const std::string& format, const std::string& value, int ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (show(format) != value) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  return true;
}

int TmuxSession::wait_exit(int ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    std::ifstream file(status_file_);
    int status = -1;
    if (file >> status) return status;
    if (std::chrono::steady_clock::now() > until) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
}

std::string TmuxSession::show(const std::string& format) {
  std::string out = tmux({"display-message", "-p", "-t", "t", format}).out;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace rt
