#include <cstdio>

#include "dialogue.hpp"

int main() {
  // Unbuffered: every prompt reaches the user before the program waits for the answer, and
  // input is never read ahead of what the current answer needs. Failure would only mean
  // buffering, so the results are not checked.
  static_cast<void>(std::setvbuf(stdin, nullptr, _IONBF, 0));
  static_cast<void>(std::setvbuf(stdout, nullptr, _IONBF, 0));
  static_cast<void>(std::setvbuf(stderr, nullptr, _IONBF, 0));

  menu::Vector vector;
  return menu::run(vector);
}
