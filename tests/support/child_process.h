#pragma once
// A piece of a test run in a child process of its own, for what might end or
// block the process that runs it: the text the piece gives comes back with how
// the child ended.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace th {

struct ChildResult {
  std::string text;     // what the piece gave
  bool exited = false;  // the child ended by itself, with `code`
  int code = -1;
  int signal = 0;  // the signal that ended the child, or 0
  bool EndedNormally() const { return exited && code == 0; }
};

// Runs fn in a forked child, which an alarm ends after `seconds`. The child
// exits with 0 once fn has given its text, with 1 when fn raised.
inline ChildResult InChild(const std::function<std::string()>& fn, unsigned seconds = 10) {
  ChildResult r;
  int out[2];
  if (::pipe(out) != 0) return r;
  std::fflush(nullptr);
  pid_t child = ::fork();
  if (child < 0) {
    ::close(out[0]);
    ::close(out[1]);
    return r;
  }
  if (child == 0) {
    ::close(out[0]);
    ::alarm(seconds);
    int code = 0;
    std::string text;
    try {
      text = fn();
    } catch (...) {
      code = 1;
    }
    for (std::size_t done = 0; done < text.size();) {
      ssize_t n = ::write(out[1], text.data() + done, text.size() - done);
      if (n <= 0) ::_exit(2);
      done += static_cast<std::size_t>(n);
    }
    ::_exit(code);
  }
  ::close(out[1]);
  char buf[512];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) r.text.append(buf, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return r;
  r.exited = WIFEXITED(status);
  r.code = r.exited ? WEXITSTATUS(status) : -1;
  r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return r;
}

}  // namespace th
