// The preconditions that the standard leaves unchecked, checked: this program is built with
// STACK_VECTOR_CHECKS=1 (in all of its translation units, so that no template is compiled two
// ways), and each violation must end it with a message on stderr, while every call that keeps
// to the preconditions goes through.
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>

#include "container_testing.hpp"

#if STACK_VECTOR_CHECKS != 1
#error "this test needs STACK_VECTOR_CHECKS=1"
#endif

namespace {

constexpr std::size_t capacity = 3;
using Strings = testing_kinds::Tested<std::string, capacity>;

Strings filled(std::size_t size) {
  Strings vector;
  for (std::size_t i = 0; i < size; ++i) {
    vector.push_back(std::to_string(i));
  }
  return vector;
}

// Its parts, one after another.
template <typename... Parts>
std::string concat(const Parts&... parts) {
  std::string all;
  (all += ... += parts);
  return all;
}

// The whole of stderr, as a pattern: one line, the container's name, and what was violated.
std::string violated(const std::string& what) {
  return concat("^", testing_kinds::ours ? "StackVector" : "inplace_vector",
                ": precondition violated: ", what, "\n$");
}

TEST(ViolatedDeathTest, AccessPastTheLiveElements) {
  for (std::size_t n = 0; n <= capacity; ++n) {
    SCOPED_TRACE(testing::Message() << n << " elements");
    Strings vector = filled(n);
    const Strings& constant = vector;
    for (const std::size_t position :
         {n, n + 1, capacity, std::numeric_limits<std::size_t>::max()}) {
      const std::string past = violated(concat("operator\\[\\] index ", std::to_string(position),
                                               " >= size ", std::to_string(n)));
      EXPECT_DEATH(static_cast<void>(vector[position]), past);
      EXPECT_DEATH(static_cast<void>(constant[position]), past);
    }
  }
  Strings empty;
  const Strings& constant = empty;
  EXPECT_DEATH(static_cast<void>(empty.front()), violated("front\\(\\) of an empty container"));
  EXPECT_DEATH(static_cast<void>(constant.front()), violated("front\\(\\) of an empty container"));
  EXPECT_DEATH(static_cast<void>(empty.back()), violated("back\\(\\) of an empty container"));
  EXPECT_DEATH(static_cast<void>(constant.back()), violated("back\\(\\) of an empty container"));
  if constexpr (!testing_kinds::ours) {  // StackVector refuses it instead
    EXPECT_DEATH(empty.pop_back(), violated("pop_back\\(\\) of an empty container"));
  }
}

TEST(ViolatedDeathTest, UncheckedAppendWhenFull) {
  Strings vector = filled(capacity);
  const std::string element = "x";
  const std::string full = violated("unchecked_emplace_back\\(\\) on a full container");
  EXPECT_DEATH(vector.unchecked_push_back(element), full);
  EXPECT_DEATH(vector.unchecked_push_back(std::string("x")), full);
  EXPECT_DEATH(vector.unchecked_emplace_back(), full);
}

TEST(ViolatedDeathTest, PositionsOutsideTheContainer) {
  for (std::size_t n = 0; n <= capacity; ++n) {
    SCOPED_TRACE(testing::Message() << n << " elements");
    Strings vector = filled(n);
    const Strings other = filled(1);
    const std::string size = std::to_string(n);
    EXPECT_DEATH(vector.erase(vector.cend()),
                 violated(concat("erase\\(\\) at position ", size, " >= size ", size)));
    if (n > 0) {
      EXPECT_DEATH(
          vector.erase(vector.cend(), vector.cbegin()),
          violated(concat("erase\\(\\) to position 0 outside \\[", size, ", ", size, "\\]")));
    }
    // Another container's position is told by its distance from ours, whatever that is.
    const std::string outside = concat(" -?[0-9]+ outside \\[0, ", size, "\\]");
    EXPECT_DEATH(vector.erase(other.cbegin()), violated("erase\\(\\) at position" + outside));
    EXPECT_DEATH(vector.erase(other.cbegin(), other.cend()),
                 violated("erase\\(\\) from position" + outside));
    if (n < capacity) {
      EXPECT_DEATH(vector.insert(other.cbegin(), "x"),
                   violated("emplace\\(\\) at position" + outside));
      EXPECT_DEATH(vector.emplace(other.cbegin()), violated("emplace\\(\\) at position" + outside));
    }
  }
}

// The checks must not refuse what keeps to the preconditions: every position that is allowed,
// at every fill level.
TEST(Preconditions, EveryAllowedCallGoesThrough) {
  for (std::size_t n = 0; n <= capacity; ++n) {
    SCOPED_TRACE(testing::Message() << n << " elements");
    Strings vector = filled(n);
    const Strings& constant = vector;
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_EQ(vector[i], std::to_string(i));
      EXPECT_EQ(constant[i], std::to_string(i));
    }
    if (n > 0) {
      EXPECT_EQ(vector.front(), "0");
      EXPECT_EQ(constant.back(), std::to_string(n - 1));
    }
    for (std::size_t first = 0; first <= n; ++first) {
      for (std::size_t last = first; last <= n; ++last) {
        Strings erased = filled(n);
        erased.erase(erased.cbegin() + first, erased.cbegin() + last);
        EXPECT_EQ(erased.size(), n - (last - first));
      }
      if (first < n) {
        Strings erased = filled(n);
        erased.erase(erased.cbegin() + first);
        EXPECT_EQ(erased.size(), n - 1);
      }
      if (n < capacity) {
        Strings inserted = filled(n);
        inserted.insert(inserted.cbegin() + first, "x");
        EXPECT_EQ(inserted[first], "x");
      }
    }
    if (n < capacity) {
      EXPECT_EQ(vector.unchecked_push_back("y"), "y");
    }
  }
}

}  // namespace
