// Feeds arbitrary bytes to the menu dialogue as its standard input and checks what it writes.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "dialogue.hpp"
#include "sessions.hpp"

namespace {

// The menu's own texts; sessions::menu is named in full, beside the namespace menu.
using sessions::ask_position;
using sessions::ask_push;
using sessions::ask_value;
using sessions::bye;
using sessions::error;
using sessions::input_ended;
using sessions::invalid;
using sessions::popped;
using sessions::pushed;
using sessions::updated;

// Reads the program's output back, one text at a time, knowing only the program's own texts.
class Transcript {
 public:
  explicit Transcript(std::string_view text) : rest_(text) {}

  bool take(std::string_view text) {
    if (!rest_.starts_with(text)) {
      return false;
    }
    rest_.remove_prefix(text.size());
    return true;
  }

  bool take_error(std::string_view message) { return take(error(message)); }

  // A listing line; returns how many elements it shows, or -1 if there is none here.
  long take_listing() {
    if (!take("StackVector contents: ")) {
      return -1;
    }
    long count = 0;
    while (!take("\n")) {
      const std::size_t blank = rest_.find(' ');
      const std::string_view number = rest_.substr(0, blank);
      if (blank == std::string_view::npos || !is_int(number)) {
        return -1;
      }
      rest_.remove_prefix(blank + 1);
      ++count;
    }
    return count;
  }

  [[nodiscard]] bool done() const { return rest_.empty(); }

 private:
  // Exactly as the stream writes an int: in range, no plus sign, no leading zeros.
  static bool is_int(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() &&
           std::to_string(value) == text;
  }

  std::string_view rest_;
};

// Follows the dialogue through the transcript: every text must be one the program writes,
// in an order it can write it, with the element count that the confirmations imply.
// Returns what is wrong, or an empty string.
std::string check(std::string_view output, int status) {
  Transcript out(output);
  const auto ended = [&](int expected_status) -> std::string {
    if (!out.done()) {
      return "text after the end";
    }
    return status == expected_status ? "" : "wrong exit status";
  };
  std::size_t size = 0;
  for (;;) {
    if (!out.take(sessions::menu)) {
      return "expected the menu";
    }
    if (out.take(bye) || out.take(input_ended)) {
      return ended(0);
    }
    if (out.take(invalid)) {
      continue;
    }
    if (const long shown = out.take_listing(); shown >= 0) {
      if (static_cast<std::size_t>(shown) != size) {
        return "listing shows the wrong number of elements";
      }
      continue;
    }
    if (out.take(popped)) {
      if (size == 0) {
        return "popped from an empty container";
      }
      --size;
      continue;
    }
    if (out.take_error("StackVector is empty")) {
      if (size != 0) {
        return "refused to pop a non-empty container";
      }
      continue;
    }

    const bool edit = out.take(ask_position);
    if (!edit && !out.take(ask_push)) {
      return "unknown text";
    }
    if (edit) {
      if (out.take(input_ended)) {
        return ended(1);
      }
      if (out.take_error("Not a number")) {
        continue;
      }
      if (!out.take(ask_value)) {
        return "edit did not ask for the value";
      }
    }
    if (out.take(input_ended)) {
      return ended(1);
    }
    if (out.take_error("Not a number") || out.take_error("Value out of range")) {
      continue;
    }
    if (edit) {
      if (out.take(updated)) {
        if (size == 0) {
          return "edited an empty container";
        }
        continue;
      }
      if (!out.take_error("Index out of range")) {
        return "edit without an outcome";
      }
      continue;
    }
    if (out.take(pushed)) {
      if (++size > menu::capacity) {
        return "pushed past the capacity";
      }
      continue;
    }
    if (!out.take_error("StackVector is full")) {
      return "push without an outcome";
    }
    if (size != menu::capacity) {
      return "refused to push onto a container with room";
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream input(std::string(data, data + size));
  std::ostringstream output;
  std::streambuf* const saved_input = std::cin.rdbuf(input.rdbuf());
  std::streambuf* const saved_output = std::cout.rdbuf(output.rdbuf());
  std::cin.clear();
  std::cout.clear();

  menu::Vector vector;
  const int status = menu::run(vector);

  std::cin.rdbuf(saved_input);
  std::cout.rdbuf(saved_output);
  const std::string transcript = output.str();
  if (const std::string fault = check(transcript, status); !fault.empty()) {
    static_cast<void>(std::fprintf(stderr, "dialogue fault: %s (status %d)\n--- output\n%s\n---\n",
                                   fault.c_str(), status, transcript.c_str()));
    std::abort();
  }
  return 0;
}
