#include "child.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <span>
#include <stdexcept>
#include <system_error>

namespace {

std::array<int, 2> make_pipe() {
  std::array<int, 2> ends{};
  if (pipe2(ends.data(), O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe2");
  }
  return ends;
}

std::array<int, 2> make_socket_pair() {
  std::array<int, 2> ends{};
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0) {
    throw std::system_error(errno, std::generic_category(), "socketpair");
  }
  return ends;
}

void close_fd(int& fd) {
  if (fd >= 0) {
    close(fd);
    fd = -1;
  }
}

}  // namespace

Child::Child(const std::vector<std::string>& argv, ChildOptions options)
    : deadline_(std::chrono::steady_clock::now() + time_limit) {
  // The test writes to programs that may have ended; that must fail a write, not end the test.
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));

  auto to_program = options.input_fails_at_end ? make_socket_pair() : make_pipe();
  auto from_program = make_pipe();
  // execv takes non-const strings but does not change them.
  std::vector<char*> args(argv.size() + 1, nullptr);
  std::ranges::transform(argv, args.begin(), [](const std::string& arg) {
    return const_cast<char*>(arg.c_str());  // NOLINT(*-const-cast)
  });

  pid_ = fork();  // NOLINT(cppcoreguidelines-prefer-member-initializer): needs the pipes first
  if (pid_ < 0) {
    throw std::system_error(errno, std::generic_category(), "fork");
  }
  if (pid_ == 0) {
    static_cast<void>(std::signal(SIGPIPE, options.ignore_sigpipe ? SIG_IGN : SIG_DFL));
    dup2(to_program[0], STDIN_FILENO);
    dup2(from_program[1], STDOUT_FILENO);
    execv(args[0], args.data());
    _exit(127);
  }
  if (options.input_fails_at_end) {
    // A byte left unread at the test's end makes closing it a reset of the connection.
    static_cast<void>(write(to_program[0], "!", 1));
  }
  close(to_program[0]);
  close(from_program[1]);
  input_ = to_program[1];
  output_fd_ = from_program[0];
  fcntl(input_, F_SETFL, O_NONBLOCK);
  fcntl(output_fd_, F_SETFL, O_NONBLOCK);
}

Child::~Child() {
  close_input();
  close_fd(output_fd_);
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

void Child::close_input() { close_fd(input_); }

bool Child::pump(std::string_view& pending) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline_ - std::chrono::steady_clock::now());
  std::array<pollfd, 2> fds{};
  nfds_t count = 0;
  if (output_fd_ >= 0) {
    fds.at(count++) = {output_fd_, POLLIN, 0};
  }
  if (input_ >= 0 && !pending.empty()) {
    fds.at(count++) = {input_, POLLOUT, 0};
  }
  if (count == 0 || left.count() <= 0) {
    return false;
  }
  if (poll(fds.data(), count, static_cast<int>(left.count())) < 0) {
    return errno == EINTR;
  }
  for (const pollfd& ready : std::span(fds.data(), count)) {
    if (ready.revents == 0) {
      continue;
    }
    if (ready.fd == output_fd_) {
      std::array<char, 65536> buffer{};
      const ssize_t got = read(output_fd_, buffer.data(), buffer.size());
      if (got > 0) {
        output_.append(buffer.data(), static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EAGAIN) {
        close_fd(output_fd_);
      }
    } else {
      const ssize_t put = write(input_, pending.data(), pending.size());
      if (put > 0) {
        pending.remove_prefix(static_cast<std::size_t>(put));
      } else if (errno != EAGAIN) {
        close_input();  // The program has closed its input or ended.
      }
    }
  }
  return true;
}

bool Child::send(std::string_view input) {
  while (!input.empty()) {
    if (input_ < 0 || !pump(input)) {
      return false;
    }
  }
  return true;
}

bool Child::await(std::string_view text) {
  std::string_view nothing;
  while (!std::string_view(output_).ends_with(text)) {
    if (!pump(nothing)) {
      return false;
    }
  }
  return true;
}

bool Child::close_output_after(std::size_t count) {
  std::string_view nothing;
  while (output_.size() < count) {
    if (!pump(nothing)) {
      return false;
    }
  }
  close_fd(output_fd_);
  return true;
}

int Child::finish() {
  close_input();
  std::string_view nothing;
  while (output_fd_ >= 0) {
    if (!pump(nothing)) {
      return timed_out;
    }
  }
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = -1;
      return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    }
    if (std::chrono::steady_clock::now() > deadline_) {
      return timed_out;  // The destructor kills it.
    }
    usleep(1000);
  }
}
