#include "runtime/posix/desktop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "runtime/charset.h"
#include "runtime/dialogs.h"
#include "runtime/posix/io.h"
#include "runtime/posix/paths.h"

namespace rt {

std::string SystemProcesses::environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? value : "";
}

bool SystemProcesses::run(const std::vector<std::string>& argv, ProcessResult& result) {
  result = {};
  if (argv.empty()) return false;
  Fd out_read, out_write, err_read, err_write;
  int out_pipe[2], err_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0) return false;
  out_read.fd = out_pipe[0];
  out_write.fd = out_pipe[1];
  if (pipe2(err_pipe, O_CLOEXEC) != 0) return false;
  err_read.fd = err_pipe[0];
  err_write.fd = err_pipe[1];

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out_write.fd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err_write.fd, STDERR_FILENO);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The program starts with no signal blocked or ignored, whatever this
  // process inherited: a blocked SIGCHLD, say, would keep it from ever
  // learning that its own children ended.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  int spawned = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  out_write.reset();
  err_write.reset();
  if (spawned != 0) return false;

  // Both pipes are read together so that neither can fill up and stall the
  // program while the other is waited on.
  pollfd fds[2] = {{out_read.fd, POLLIN, 0}, {err_read.fd, POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open_pipes = 2;
  while (open_pipes > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return true;  // started, but its end is unknown: status stays -1
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
  return true;
}

std::vector<std::string> zenity_arguments(const DialogRequest& request, const std::string& folder,
                                          bool confirm_overwrite) {
  std::vector<std::string> args = {"zenity", "--file-selection", "--title=" + request.title};
  if (request.save) {
    args.push_back("--save");
    if (confirm_overwrite) args.push_back("--confirm-overwrite");
  }
  // A name ending in '/' opens that folder; a save dialog's offered name is
  // put in its name field.
  std::string start = folder.empty() || folder.back() != '/' ? folder + "/" : folder;
  if (request.save && !request.initial.empty() && !is_pattern(request.initial))
    start = posix_paths().join(folder, request.initial);
  args.push_back("--filename=" + start);
  size_t current = 0;
  std::vector<FilterChoice> choices = starting_filters(request, current);
  // The chooser starts with the first filter it is given.
  std::rotate(choices.begin(), choices.begin() + static_cast<long>(current), choices.begin() + static_cast<long>(current) + 1);
  for (const FilterChoice& choice : choices) {
    std::string globs;
    for (const std::string& p : choice.patterns) globs += (globs.empty() ? "" : " ") + desktop_glob(p);
    args.push_back("--file-filter=" + choice.label + " | " + globs);
  }
  return args;
}

DesktopAnswer ZenityDialogs::choose(const DialogRequest& request, const std::string& folder) {
  if (processes_.environment("DISPLAY").empty() && processes_.environment("WAYLAND_DISPLAY").empty())
    return {DesktopAnswer::failed, ""};
  bool confirm = request.save;
  for (;;) {
    std::vector<std::string> args = zenity_arguments(request, folder, confirm);
    for (std::string& arg : args) arg = to_terminal(charset_, arg);
    ProcessResult result;
    if (!processes_.run(args, result)) return {DesktopAnswer::failed, ""};
    // zenity 4 no longer knows --confirm-overwrite (its chooser always asks)
    // and refuses it with status 255.
    if (result.status == 255 && confirm) {
      confirm = false;
      continue;
    }
    if (result.status == 0) {
      std::string name = result.out;
      if (!name.empty() && name.back() == '\n') name.pop_back();
      if (name.empty()) return {DesktopAnswer::cancelled, ""};
      return {DesktopAnswer::chosen, from_terminal(charset_, name)};
    }
    // Status 1 is the operator's cancel, unless GTK could not reach the
    // display at all, which ends zenity with the same status.
    if (result.status == 1 && result.err.find("open display") == std::string::npos)
      return {DesktopAnswer::cancelled, ""};
    return {DesktopAnswer::failed, ""};
  }
}

}  // namespace rt
