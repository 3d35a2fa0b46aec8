// Counts every call of the global operator new, so that construction and every successful
// operation can be shown to allocate nothing.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <new>
#include <sstream>
#include <streambuf>
#include <string>
#include <type_traits>
#include <utility>

#ifdef __cpp_exceptions
#include "dialogue.hpp"  // the menu needs exceptions; built without, only the container is tried
#endif
#include "stack_vector"
#include "stack_vector_print.hpp"

namespace {

std::atomic<long> allocations{0};

// NOLINTBEGIN(cppcoreguidelines-no-malloc): this is the allocator behind operator new.
// Null when there is no memory: the nothrow forms return that, the others fail.
void* allocate(std::size_t size, std::size_t alignment = alignof(std::max_align_t)) noexcept {
  ++allocations;
  const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
  return std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded);
}
// NOLINTEND(cppcoreguidelines-no-malloc)

// Takes and discards everything, without growing a buffer.
class Discard : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char* /*text*/, std::streamsize count) override { return count; }
};

// Allocations made while `work` runs, with std::cout discarding its output.
template <typename Work>
long allocations_during(Work work) {
  Discard discard;
  std::streambuf* const saved = std::cout.rdbuf(&discard);
  const long before = allocations;
  work();
  const long after = allocations;
  std::cout.rdbuf(saved);
  return after - before;
}

template <std::size_t Capacity>
void every_successful_operation() {
  sv::StackVector<int, Capacity> vector;
  for (std::size_t i = 0; i < Capacity; ++i) {
    vector.push_back(static_cast<int>(i));
  }
  for (std::size_t i = 0; i < Capacity; ++i) {
    vector.at(i) = vector.at(i) + 1;
  }
  vector.print();
  for (std::size_t i = 0; i < Capacity; ++i) {
    vector.pop_back();
  }
  vector.print();
}

TEST(NoAllocation, ConstructionAndSuccessfulOperations) {
  EXPECT_EQ(allocations_during(every_successful_operation<1>), 0);
  EXPECT_EQ(allocations_during(every_successful_operation<6>), 0);
  EXPECT_EQ(allocations_during(every_successful_operation<4096>), 0);
}

// The rest of the interface, every call of which succeeds. Strings stay within the small-string
// buffer, so that any allocation counted is the container's own.
template <typename T>
T element(int value) {
  if constexpr (std::is_same_v<T, std::string>) {
    return std::to_string(value);
  } else {
    return value;
  }
}

// Copying a partly filled container of a trivially copyable type copies its unfilled slots as
// bytes, by design; g++ 12 at -O2 takes that for a read of uninitialized memory.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
template <typename T>
void the_whole_interface() {
  using Vector = sv::StackVector<T, 8>;
  const auto e = element<T>;
  const std::array<T, 3> three = {e(1), e(2), e(3)};
  Vector listed{e(1), e(2)};
  Vector ranged(sv::from_range, three);
  Vector iterated(three.begin(), three.end());
  Vector defaulted(3);
  Vector copies(3, e(7));
  Vector copy = listed;
  Vector moved = std::move(copy);
  copy = iterated;
  // cppcheck-suppress redundantInitialization ; move construction and assignment both count
  moved = std::move(copy);
  listed.insert(listed.begin(), e(5));
  listed.insert(listed.begin() + 1, 2, e(6));
  listed.insert(listed.end(), three.begin(), three.end());  // full
  listed.erase(listed.begin());
  listed.erase(listed.begin(), listed.begin() + 5);
  listed.insert_range(listed.begin() + 1, three);
  listed.insert(listed.begin(), {e(8)});
  listed.emplace(listed.begin() + 2, e(9));
  listed.emplace_back(e(4));
  listed.pop_back();
  listed.push_back(three[0]);
  static_cast<void>(listed.try_push_back(e(1)));
  listed.resize(2);
  listed.resize(5, e(8));
  listed.resize(6);
  listed.unchecked_push_back(e(2));
  listed.assign(3, e(1));
  listed.assign(three.begin(), three.end());
  listed.assign_range(three);
  listed = {e(3)};
  listed.assign({e(1), e(2)});
  listed.append_range(three);
  static_cast<void>(listed.try_append_range(three));
  swap(listed, ranged);
  listed.swap(defaulted);
  copies.swap(moved);
  static_cast<void>(erase(listed, e(1)));
  static_cast<void>(erase_if(ranged, [&](const T& value) { return value == e(2); }));
  static_cast<void>(listed == ranged);
  static_cast<void>(listed <=> ranged);
  listed.print();
  listed.clear();
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

TEST(NoAllocation, TheWholeInterface) {
  EXPECT_EQ(allocations_during(the_whole_interface<int>), 0);
  EXPECT_EQ(allocations_during(the_whole_interface<std::string>), 0);
}

#ifdef __cpp_exceptions
TEST(NoAllocation, SessionOfSuccessfulCommands) {
  std::istringstream input("2 1\n2 -2\n1 0 7\n4\n3\n2 3\n1 1 +9\n4\n3\n3\n4\n5\n");
  std::streambuf* const saved = std::cin.rdbuf(input.rdbuf());
  int status = -1;
  const long count = allocations_during([&] {
    menu::Vector vector;
    status = menu::run(vector);
  });
  std::cin.rdbuf(saved);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count, 0);
}
#endif

// The counter itself must see allocations, or the tests above prove nothing.
TEST(NoAllocation, CounterSeesAllocations) {
  EXPECT_GT(allocations_during([] {
              int* volatile kept = new int(1);  // volatile: the allocation cannot be elided
              delete kept;
            }),
            0);
}

void* allocate_or_fail(std::size_t size, std::size_t alignment = alignof(std::max_align_t)) {
  if (void* memory = allocate(size, alignment)) {
    return memory;
  }
#ifdef __cpp_exceptions
  throw std::bad_alloc();
#else
  std::abort();
#endif
}

}  // namespace

// Every replaceable form of the global operator new goes through the counter.
void* operator new(std::size_t size) { return allocate_or_fail(size); }
void* operator new[](std::size_t size) { return allocate_or_fail(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocate_or_fail(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocate_or_fail(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
  return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
  return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment,
                   const std::nothrow_t& /*tag*/) noexcept {
  return allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment,
                     const std::nothrow_t& /*tag*/) noexcept {
  return allocate(size, static_cast<std::size_t>(alignment));
}
// NOLINTBEGIN(cppcoreguidelines-no-malloc): memory from allocate() goes back to free().
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t /*size*/) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t /*alignment*/) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t /*alignment*/) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t /*size*/,
                       std::align_val_t /*alignment*/) noexcept {
  std::free(memory);
}
// NOLINTEND(cppcoreguidelines-no-malloc)
