// What the container's unit tests share: the element kinds, made from and read back as ints,
// single-pass ranges that catch a second pass, and checks of contents and refusals.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <compare>
#include <cstddef>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#ifndef __cpp_exceptions
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#endif

#include "counted.hpp"
#include "single_pass.hpp"
#include "stack_vector"

namespace testing_kinds {

// The name under test: each suite is built once for each (TESTED_NAME is StackVector unless the
// build says otherwise), and the names differ only in what they refuse with.
#ifndef TESTED_NAME
#define TESTED_NAME StackVector
#endif
template <typename T, std::size_t N>
using Tested = sv::TESTED_NAME<T, N>;
inline constexpr bool ours = std::is_same_v<Tested<int, 1>, sv::StackVector<int, 1>>;

inline constexpr std::size_t capacity = 5;
inline constexpr std::size_t largest = std::numeric_limits<std::size_t>::max();
inline const std::string full = ours ? "StackVector is full" : "std::bad_alloc";
inline const std::string empty = "StackVector is empty";
// The element a try_ form returned, or null: it returns optional<T&> where the library has it,
// else a pointer.
template <typename Result>
auto added(const Result& result) {
  if constexpr (std::is_pointer_v<Result>) {
    return result;
  } else {
    return result ? std::addressof(*result) : nullptr;
  }
}

// What at(index) says past the end: StackVector's fixed text; inplace_vector's names what was
// asked and what there is.
inline std::string index_refusal(std::size_t index, std::size_t size) {
  return ours ? "Index out of range"
              : "inplace_vector::at: index " + std::to_string(index) + " >= size " +
                    std::to_string(size);
}

template <typename T>
using Vec = Tested<T, capacity>;

// Trivially copyable, and no int in disguise: two fields, so that a container that copies only
// part of an element shows it.
struct Pair {
  int first;
  int second;
  friend constexpr bool operator==(const Pair&, const Pair&) = default;
  // NOLINTNEXTLINE(modernize-use-nullptr): the defaulted comparison compares with a literal 0
  friend constexpr auto operator<=>(const Pair&, const Pair&) = default;
};

// What an element without a value reads as: a value-initialized or moved-from string or
// pointer, and a moved-from Counted.
inline constexpr int no_value = counted::moved_from;

template <typename T>
inline constexpr bool is_counted = std::is_same_v<T, counted::Counted>;
template <typename T>
inline constexpr bool copyable = std::is_copy_constructible_v<T>;
// std::unique_ptr compares addresses, so its order says nothing about the values.
template <typename T>
inline constexpr bool compares_values = !std::is_same_v<T, std::unique_ptr<int>>;

// Strings stay short enough for the small-string buffer, so that making them allocates nothing.
template <typename T>
T make(int value) {
  if constexpr (std::is_same_v<T, Pair>) {
    return Pair{value, -value};
  } else if constexpr (std::is_same_v<T, std::string>) {
    return std::to_string(value);
  } else if constexpr (std::is_same_v<T, std::unique_ptr<int>>) {
    return std::make_unique<int>(value);
  } else {
    return T(value);
  }
}

inline int read(int value) { return value; }
inline int read(const Pair& pair) {
  EXPECT_EQ(pair.second, -pair.first) << "an element was copied in part";
  return pair.first;
}
inline int read(const std::string& text) { return text.empty() ? no_value : std::stoi(text); }
inline int read(const std::unique_ptr<int>& pointer) { return pointer ? *pointer : no_value; }
inline int read(const counted::Counted& element) { return element.checked_value(); }

template <typename Elements>
std::vector<int> contents(const Elements& elements) {
  std::vector<int> values;
  values.reserve(static_cast<std::size_t>(std::distance(elements.begin(), elements.end())));
  for (const auto& element : elements) {
    values.push_back(read(element));
  }
  return values;
}

// first, first + 1, ...: the values of source().
inline std::vector<int> numbers(std::size_t count, int first = 100) {
  std::vector<int> values;
  values.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    values.push_back(first + static_cast<int>(i));
  }
  return values;
}

template <typename T>
std::vector<T> source(std::size_t count, int first = 100) {
  std::vector<T> elements;
  elements.reserve(count);
  for (const int value : numbers(count, first)) {
    elements.push_back(make<T>(value));
  }
  return elements;
}

// A container of `size` elements 10, 20, ...
template <typename T>
Vec<T> filled(std::size_t size) {
  Vec<T> vector;
  for (std::size_t i = 0; i < size; ++i) {
    vector.emplace_back(make<T>(10 * static_cast<int>(i + 1)));
  }
  return vector;
}

inline std::vector<int> filled_values(std::size_t size) {
  std::vector<int> values;
  values.reserve(size);
  for (std::size_t i = 0; i < size; ++i) {
    values.push_back(10 * static_cast<int>(i + 1));
  }
  return values;
}

// [first, last) as a range. (std::ranges::subrange does not compile with clang 14 and the
// standard library of g++ 12.)
template <typename It, typename S = It>
struct Span {
  It first;
  S last;
  [[nodiscard]] It begin() const { return first; }
  [[nodiscard]] S end() const { return last; }
};

template <typename It, typename S>
Span<It, S> span(It first, S last) {
  return {first, last};
}

// The elements of source as a range the container takes them from: copied where T can be
// copied, moved where it cannot.
template <typename T>
decltype(auto) elements(std::vector<T>& source) {
  if constexpr (copyable<T>) {
    return (source);
  } else {
    return Span<std::move_iterator<T*>>{std::make_move_iterator(source.data()),
                                        std::make_move_iterator(source.data() + source.size())};
  }
}

template <typename V>
void expect_contents(const V& vector, const std::vector<int>& expected) {
  EXPECT_EQ(contents(vector), expected);
  EXPECT_EQ(vector.size(), expected.size());
  EXPECT_EQ(vector.empty(), expected.empty());
}

// With Counted, the objects alive are exactly the elements of the given holders.
template <typename T, typename... Holders>
void expect_live(const Holders&... holders) {
  if constexpr (is_counted<T>) {
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.Move): a moved-from holder still has a size
    EXPECT_EQ(counted::live(), (0L + ... + static_cast<long>(holders.size())))
        << "an element leaked or was destroyed twice";
  }
}

using Refusal = std::optional<std::string>;

// How `call` refuses: the message of the std::out_of_range it throws, "std::bad_alloc" for a
// std::bad_alloc, or nothing when it returns. Built without exceptions, the call runs in a child
// process, which must then abort with "NAME: MESSAGE" as its whole output on stderr.
template <typename Call>
Refusal refusal(Call call) {
#ifdef __cpp_exceptions
  try {
    call();
  } catch (const std::out_of_range& error) {
    return error.what();
  } catch (const std::bad_alloc&) {
    return "std::bad_alloc";
  }
  return std::nullopt;
#else
  std::array<int, 2> channel{};
  EXPECT_EQ(pipe(channel.data()), 0);
  static_cast<void>(std::fflush(nullptr));
  const pid_t child = fork();
  if (child == 0) {
    dup2(channel[1], STDERR_FILENO);
    call();
    _exit(0);
  }
  close(channel[1]);
  std::string said;
  std::array<char, 256> chunk{};
  for (ssize_t got = 0; (got = ::read(channel[0], chunk.data(), chunk.size())) > 0;) {
    said.append(chunk.data(), static_cast<std::size_t>(got));
  }
  close(channel[0]);
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && said.empty()) {
    return std::nullopt;
  }
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << "a refusal must abort";
  // The container's name, then a colon and what it says, unless what it says names it.
  const std::string name = ours ? "StackVector" : "inplace_vector";
  EXPECT_TRUE(said.starts_with(name) && said.ends_with("\n")) << said;
  if (!said.starts_with(name) || !said.ends_with("\n")) {
    return said;
  }
  said.pop_back();
  return said.starts_with(name + ": ") ? said.substr(name.size() + 2) : said;
#endif
}

// Expects `call` to throw std::out_of_range with `message` and to leave `vector` as it was.
template <typename V, typename Call>
void expect_refused(const V& vector, const std::string& message, Call call) {
  const std::vector<int> before = contents(vector);
  EXPECT_EQ(refusal(call), message);
  expect_contents(vector, before);
}

// Single-pass iterators and ranges over the elements of a std::vector, moving each out as it is
// read.
template <typename T>
using Cursor = single_pass::Cursor<T>;
template <typename T, bool Legacy = true>
using SinglePass = single_pass::Once<T, Legacy>;

template <typename T>
Cursor<T> cursor_over(std::vector<T>& elements) {
  return {elements.data(), elements.data() + elements.size()};
}

template <typename T>
single_pass::Range<T> single_pass_range(Cursor<T>& cursor) {
  return single_pass::Range<T>(cursor);
}

// The element kinds of the typed suites. CTest names their tests by position in this list
// (<0> is int, <4> Counted); GoogleTest's own report adds the type.
using Kinds = testing::Types<int, Pair, std::string, std::unique_ptr<int>, counted::Counted>;

}  // namespace testing_kinds

// A Span does not own its elements.
template <typename It, typename S>
inline constexpr bool std::ranges::enable_borrowed_range<testing_kinds::Span<It, S>> = true;
