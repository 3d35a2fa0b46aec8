#include "stack_vector"

#include <gtest/gtest.h>

#include <cstddef>
#include <iostream>
#include <iterator>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

#include "stack_vector_print.hpp"

namespace {

constexpr std::size_t capacity = 4;
using Vector = sv::StackVector<int, capacity>;
constexpr std::size_t largest_position = std::numeric_limits<std::size_t>::max();

// The listing shows every live element and nothing else, so it is the whole observable state.
std::string listing(const Vector& vector) {
  std::ostringstream out;
  std::streambuf* const saved = std::cout.rdbuf(out.rdbuf());
  vector.print();
  std::cout.rdbuf(saved);
  return out.str();
}

// Expects `call` to throw std::out_of_range with `message` and to leave `vector` as it was.
template <typename Call>
void expect_refused(Vector& vector, Call call, const std::string& message) {
  const std::string before = listing(vector);
  try {
    call(vector);
    ADD_FAILURE() << "no exception; expected \"" << message << '"';
  } catch (const std::out_of_range& error) {
    EXPECT_EQ(error.what(), message);
  }
  EXPECT_EQ(listing(vector), before);
}

Vector filled(std::size_t count) {
  Vector vector;
  for (std::size_t i = 0; i < count; ++i) {
    vector.push_back(static_cast<int>(10 * (i + 1)));
  }
  return vector;
}

TEST(Print, EmptyIsPrefixThenLineEnd) { EXPECT_EQ(listing(Vector{}), "StackVector contents: \n"); }

TEST(Print, EveryElementFollowedByOneBlank) {
  Vector vector;
  for (const int value : {7, -3, 12, std::numeric_limits<int>::min()}) {
    vector.push_back(value);
  }
  EXPECT_EQ(listing(vector), "StackVector contents: 7 -3 12 -2147483648 \n");
}

TEST(At, BoundIsTheLiveSizeAtEveryFillLevel) {
  for (std::size_t size = 0; size <= capacity; ++size) {
    SCOPED_TRACE(testing::Message() << "size " << size);
    Vector vector = filled(size);
    for (std::size_t position = 0; position < size; ++position) {
      EXPECT_EQ(vector.at(position), static_cast<int>(10 * (position + 1)));
    }
    for (const std::size_t position : {size, size + 1, capacity, largest_position}) {
      expect_refused(
          vector, [&](Vector& v) { static_cast<void>(v.at(position)); }, "Index out of range");
    }
  }
}

TEST(At, AssignsInPlace) {
  Vector vector = filled(3);
  vector.at(1) = -42;
  vector.at(2) += 1;
  EXPECT_EQ(listing(vector), "StackVector contents: 10 -42 31 \n");
}

TEST(PushBack, FillsToCapacityThenRefuses) {
  Vector vector;
  for (std::size_t i = 0; i < capacity; ++i) {
    vector.push_back(static_cast<int>(i));
  }
  EXPECT_EQ(listing(vector), "StackVector contents: 0 1 2 3 \n");
  expect_refused(vector, [](Vector& v) { v.push_back(99); }, "StackVector is full");
}

TEST(PopBack, EmptyRefusesAndStaysUsable) {
  Vector vector;
  expect_refused(vector, [](Vector& v) { v.pop_back(); }, "StackVector is empty");
  vector.push_back(5);
  EXPECT_EQ(listing(vector), "StackVector contents: 5 \n");
}

TEST(PopBack, RemovesOnlyTheLast) {
  Vector vector = filled(3);
  vector.pop_back();
  EXPECT_EQ(listing(vector), "StackVector contents: 10 20 \n");
  expect_refused(vector, [](Vector& v) { static_cast<void>(v.at(2)); }, "Index out of range");
}

TEST(PopBack, PoppedSlotIsOverwrittenByTheNextPush) {
  Vector vector;
  vector.push_back(1);
  vector.pop_back();
  vector.push_back(2);
  EXPECT_EQ(listing(vector), "StackVector contents: 2 \n");
  Vector full = filled(capacity);
  full.pop_back();
  full.push_back(-1);
  EXPECT_EQ(listing(full), "StackVector contents: 10 20 30 -1 \n");
}

// A stream of numbers is read once, as it arrives: what fits is taken, and a stream that turns
// out too long is refused with nothing kept.
TEST(InputStream, ReadOnceIntoTheContainer) {
  using Numbers = std::istream_iterator<int>;
  std::istringstream three("1 2 3");
  const Vector read(Numbers{three}, Numbers{});
  EXPECT_EQ(listing(read), "StackVector contents: 1 2 3 \n");

  std::istringstream too_many("1 2 3 4 5");
  try {
    const Vector refused(Numbers{too_many}, Numbers{});
    ADD_FAILURE() << "a stream longer than the capacity was taken";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "StackVector is full");
  }

  Vector vector = filled(2);
  std::istringstream two("-7 8");
  vector.insert(vector.begin() + 1, Numbers{two}, Numbers{});
  EXPECT_EQ(listing(vector), "StackVector contents: 10 -7 8 20 \n");
  std::istringstream one("5");
  expect_refused(
      vector, [&](Vector& v) { v.insert(v.begin(), Numbers{one}, Numbers{}); },
      "StackVector is full");
  std::istringstream four("4 3 2 1");
  vector.assign(Numbers{four}, Numbers{});
  EXPECT_EQ(listing(vector), "StackVector contents: 4 3 2 1 \n");
}

// Two integers are a count and a value, never a pair of iterators; in braces they are elements.
TEST(Overloads, TwoIntegersAreACountAndAValue) {
  Vector vector(2, 3);
  EXPECT_EQ(listing(vector), "StackVector contents: 3 3 \n");
  vector.insert(vector.begin(), 2, 7);
  EXPECT_EQ(listing(vector), "StackVector contents: 7 7 3 3 \n");
  vector.assign(1, 5);
  EXPECT_EQ(listing(vector), "StackVector contents: 5 \n");
  EXPECT_EQ(listing(Vector{2, 3}), "StackVector contents: 2 3 \n");
}

// Compile-time facts: nothing is stored beyond the slots and the count, and the whole
// interface but print works in a constant expression.
struct SlotsAndCount {
  int elements[capacity];  // NOLINT(cppcoreguidelines-avoid-c-arrays,modernize-avoid-c-arrays)
  std::size_t size;
};
static_assert(sizeof(Vector) == sizeof(SlotsAndCount));
static_assert(sizeof(sv::StackVector<int, 1 << 20>) ==
              (1 << 20) * sizeof(int) + sizeof(std::size_t));

constexpr int constant_use() {
  Vector vector;
  vector.push_back(3);
  vector.push_back(4);
  vector.pop_back();
  vector.at(0) *= 5;
  return vector.at(0);
}
static_assert(constant_use() == 15);

}  // namespace
