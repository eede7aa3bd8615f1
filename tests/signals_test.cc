// Signals that reach a built program while it puts a file in place. The
// program is stopped just after its temporary file appears (inotify), sent
// the signal, and let go on: whatever the signal, the folder must then hold
// the earlier file or the whole new one, and no temporary.

#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/testkit/test_binary.h"

namespace {

namespace fs = std::filesystem;

// 100000 points: a checkpoint of some megabytes, whose writing and flushing
// to the disk take long enough to be caught in the act.
std::string many_points() {
  std::string out;
  for (int i = 0; i < 100000; ++i)
    out += std::to_string(i % 4000) + "." + std::to_string(i % 7) + "," + std::to_string((i * 7) % 250) + "," +
           std::to_string((i * 13) % 200) + "\n";
  return out;
}

const char kAnswers[] = "points.csv\n2\ny\nhull.OFF\n";

// hullsect started in `folder` with the answers piped in from a file.
pid_t start(const fs::path& folder) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open((folder.parent_path() / "answers").c_str(), O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || ::chdir(folder.c_str()) != 0) ::_exit(126);
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    ::execl(HULLSECT_BIN, "hullsect", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

// The name of the first temporary file made in the watched folder, or ""
// when none comes within ten seconds.
std::string first_temporary(int watch) {
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    pollfd ready{watch, POLLIN, 0};
    if (::poll(&ready, 1, 10000) <= 0) return "";
    const ssize_t n = ::read(watch, buffer, sizeof buffer);
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && std::strncmp(event->name, ".hullsave-", 10) == 0) return event->name;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

std::vector<std::string> left_over(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".hullsave-", 0) == 0) names.push_back(name);
  }
  return names;
}

TEST(Signals, ASignalDuringASaveLeavesTheEarlierFileOrTheWholeNewOneAndNoTemporary) {
  const std::string points = many_points();
  // The checkpoint a run writes when nothing stops it.
  rt::Scratch reference;
  reference.write("points.csv", points);
  ASSERT_EQ(reference.run(HULLSECT_BIN, {.answers = kAnswers}).status, 0);
  const std::string whole = reference.read("TEST0.dat");

  // Each signal whose default action ends a process (signal(7)).
  const std::vector<int> signals = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,    SIGTRAP, SIGABRT, SIGBUS,   SIGFPE,
                                    SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE,   SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,
                                    SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL,   SIGPWR,  SIGSYS,  SIGRTMIN, SIGRTMAX};
  for (int sig : signals) {
    SCOPED_TRACE(std::string(strsignal(sig)) + " (" + std::to_string(sig) + ")");
    bool caught = false;
    // A save that ends before the program is stopped is tried again.
    for (int attempt = 0; attempt < 20 && !caught; ++attempt) {
      rt::Scratch scratch;
      const fs::path run = scratch.folder();
      scratch.write("points.csv", points);
      scratch.write("TEST0.dat", "earlier\n");
      {
        std::ofstream(scratch.root() / "answers") << kAnswers;
      }
      const int watch = ::inotify_init1(IN_CLOEXEC);
      ASSERT_GE(watch, 0);
      ASSERT_GE(::inotify_add_watch(watch, run.c_str(), IN_CREATE), 0);
      const pid_t pid = start(run);
      ASSERT_GT(pid, 0);
      const std::string temp = first_temporary(watch);
      ::kill(pid, SIGSTOP);
      ::close(watch);
      ASSERT_FALSE(temp.empty()) << "no temporary file was made";
      // Stopped for certain once its state says so.
      for (int i = 0; i < 1000; ++i) {
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WSTOPPED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
          break;
        ::usleep(1000);
      }
      caught = fs::exists(run / temp);
      if (caught) ::kill(pid, sig);
      ::kill(pid, SIGCONT);
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      if (!caught) continue;
      // Ended by the signal once the file was in place, or at the end of
      // its run (a signal it ignores; a sanitizer's handler of its own).
      EXPECT_TRUE(WIFSIGNALED(status) ? WTERMSIG(status) == sig : WIFEXITED(status)) << "status " << status;
      EXPECT_EQ(left_over(run), std::vector<std::string>{});
      const std::string now = scratch.read("TEST0.dat");
      EXPECT_TRUE(now == "earlier\n" || now == whole) << "TEST0.dat is " << now.size() << " bytes";
    }
    EXPECT_TRUE(caught) << "the save was never caught with its temporary file";
  }
}

}  // namespace
