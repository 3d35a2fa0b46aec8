// The check mode is part of the container's identity: the checked file aborts, and the
// unchecked one reads the slot, in one program, in either link order. A user's own inline code
// is where that ends: it takes one mode for the whole program.
#include "check_modes.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

TEST(CheckModesDeathTest, EachFileKeepsItsOwn) {
  EXPECT_DEATH(static_cast<void>(read_past_the_end_checked()),
               "^StackVector: precondition violated: operator\\[\\] index 2 >= size 2\n$");
  EXPECT_EQ(read_past_the_end_unchecked(), 3);
}

// Whether read() aborts, in a child process.
bool aborts(int (*read)()) {
  const pid_t child = fork();
  if (child == 0) {
    close(STDERR_FILENO);
    _exit(read() == 3 ? 0 : 1);
  }
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) ? WTERMSIG(status) == SIGABRT : WEXITSTATUS(status) == 0);
  return WIFSIGNALED(status);
}

TEST(CheckModes, UsersInlineCodeHasOneMode) {
  EXPECT_EQ(aborts(holder_read_past_the_end_checked), aborts(holder_read_past_the_end_unchecked));
}

}  // namespace
