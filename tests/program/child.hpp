#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How a Child starts its program.
struct ChildOptions {
  // SIGPIPE ignored, so that writes to a closed output fail instead of ending the program.
  bool ignore_sigpipe = false;
  // Input on a socket instead of a pipe: when the test closes it, the program, having read
  // everything sent before, gets a read error instead of an end of input.
  bool input_fails_at_end = false;
};

// A program run with its standard input and output on pipes that the test holds. Every wait
// is bounded by one deadline, so a program that hangs fails the test instead of stalling it.
class Child {
 public:
  static constexpr std::chrono::seconds time_limit{30};
  static constexpr int timed_out = -1;

  // Starts argv[0] with the given arguments.
  explicit Child(const std::vector<std::string>& argv, ChildOptions options = {});
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  Child(Child&&) = delete;
  Child& operator=(Child&&) = delete;
  ~Child();

  // Writes all of `input`, reading output meanwhile so that neither side can block the other.
  // False when the program no longer reads its input or the deadline has passed.
  bool send(std::string_view input);
  // Reads until the output so far ends with `text`. False when the output ends first or the
  // deadline passes.
  bool await(std::string_view text);
  // Reads until at least `count` bytes have arrived, then closes the program's output.
  bool close_output_after(std::size_t count);
  // Closes the program's input, reads the rest of its output and reaps it. Returns the exit
  // status, 128 + the signal number if a signal ended it, or timed_out (it is then killed).
  int finish();

  [[nodiscard]] const std::string& output() const { return output_; }

 private:
  // Waits once for the program's output to be readable, or for its input to be writable
  // while `pending` is not empty, and moves what it can. False on the deadline or when
  // nothing is left that could move.
  bool pump(std::string_view& pending);
  void close_input();

  int pid_ = -1;
  int input_ = -1;
  int output_fd_ = -1;
  std::string output_;
  std::chrono::steady_clock::time_point deadline_;
};
