// Just enough of GoogleTest's names for the container's static test to be compiled, and never
// linked or run, by a compiler that has no GoogleTest (arm-none-eabi-g++): that test's checks are
// all static_asserts, and the shared helpers it includes name only these.
#pragma once

namespace testing {
template <typename... Kinds>
struct Types {};
// What a failed expectation's `<< detail` goes to.
struct Message {
  template <typename Detail>
  Message& operator<<(const Detail& /*detail*/) {
    return *this;
  }
};
}  // namespace testing

#define EXPECT_EQ(actual, expected) \
  (static_cast<void>((actual) == (expected)), ::testing::Message())
#define EXPECT_TRUE(condition) (static_cast<void>(condition), ::testing::Message())
