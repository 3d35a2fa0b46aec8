// The check mode is part of the container's identity: the checked file aborts, and the
// unchecked one reads the slot, in one program, in either link order.
#include "check_modes.hpp"

#include <gtest/gtest.h>

namespace {

TEST(CheckModesDeathTest, EachFileKeepsItsOwn) {
  EXPECT_DEATH(static_cast<void>(read_past_the_end_checked()),
               "^StackVector: precondition violated: operator\\[\\] index 2 >= size 2\n$");
  EXPECT_EQ(read_past_the_end_unchecked(), 3);
}

}  // namespace
