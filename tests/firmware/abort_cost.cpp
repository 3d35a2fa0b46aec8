// What each candidate body of the hosted abort hook links on newlib: built once per REPORT (0,
// abort alone; 1, fputs to stderr; 2, POSIX write to descriptor 2), for the size table's note.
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
#else
  static_cast<void>(text);
#endif
  std::abort();
}
