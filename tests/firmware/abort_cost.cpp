// What each candidate body of the hosted abort hook links on newlib: built once per REPORT (0,
// abort() alone; 1, fputs to stderr, then abort(); 2, POSIX write to descriptor 2, then abort();
// 3, write, then _Exit(134), which ends the program with abort's status but raises no signal).
// The message comes from a volatile pointer, so that none of the bodies is folded away.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
const char* volatile message = "inplace_vector: std::bad_alloc";
}

int main() {
  const char* const text = message;
#if REPORT == 1
  static_cast<void>(std::fputs(text, stderr));
#elif REPORT == 2
  static_cast<void>(write(STDERR_FILENO, text, std::strlen(text)));
#elif REPORT == 3
  static_cast<void>(write(STDERR_FILENO, text, std::strlen(text)));
  std::_Exit(134);
#else
  static_cast<void>(text);
#endif
  std::abort();
}
