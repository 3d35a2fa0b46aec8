// A single-pass range and its iterator, for the container's tests and fuzz harnesses: a range
// that the container can neither measure before it reads it nor read twice. Without
// GoogleTest, so that a fuzz harness can use it too: misuse (a second begin(), reading or
// advancing a copy that has fallen behind, reading one element twice) prints what happened and
// aborts, which a test and libFuzzer both see.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <ranges>
#include <type_traits>

namespace single_pass {

[[noreturn]] inline void misuse(const char* what) {
  static_cast<void>(std::fprintf(stderr, "single-pass range: %s\n", what));
  std::abort();
}

// What the copies of one iterator share: the next element, the end, and whether the next one
// has been read.
template <typename T>
struct Cursor {
  T* next = nullptr;
  T* end = nullptr;
  bool read = false;
};

template <bool Legacy>
struct category {};
template <>
struct category<true> {
  using iterator_category = std::input_iterator_tag;
};

// An input iterator over a cursor's elements, which moves each out as it is read, or copies it
// where T is const. Legacy gives it an iterator category, without which it is an input iterator
// only to C++20's ranges. A default-constructed one is the end.
template <typename T, bool Legacy = true>
class Once : public category<Legacy> {
 public:
  using iterator_concept = std::input_iterator_tag;
  using value_type = std::remove_const_t<T>;
  using difference_type = std::ptrdiff_t;
  using reference = std::conditional_t<std::is_const_v<T>, T&, T&&>;
  using pointer = void;

  Once() = default;
  explicit Once(Cursor<T>& cursor) : cursor_(&cursor), position_(cursor.next) {}

  reference operator*() const {
    expect_current();
    if (cursor_->read) {
      misuse("an element read twice");
    }
    cursor_->read = true;
    return static_cast<reference>(*position_);
  }
  Once& operator++() {
    expect_current();
    ++cursor_->next;
    cursor_->read = false;
    position_ = cursor_->next;
    return *this;
  }
  void operator++(int) { ++*this; }
  friend bool operator==(const Once& left, const Once& right) {
    return left.done() == right.done();
  }
  friend bool operator==(const Once& iterator, std::default_sentinel_t /*end*/) {
    return iterator.done();
  }
  // The element this one stands at.
  [[nodiscard]] T* position() const { return position_; }

 private:
  [[nodiscard]] bool done() const { return cursor_ == nullptr || cursor_->next == cursor_->end; }
  void expect_current() const {
    if (cursor_ == nullptr || position_ != cursor_->next) {
      misuse("a copy used after another moved on");
    }
  }

  Cursor<T>* cursor_ = nullptr;
  T* position_ = nullptr;
};

// The elements behind a cursor as the least a range can be: single-pass, without an iterator
// category, ending in a sentinel of another type, and begun once only.
template <typename T>
class Range {
 public:
  explicit Range(Cursor<T>& cursor) : cursor_(&cursor) {}
  [[nodiscard]] Once<T, false> begin() const {
    if (begun_) {
      misuse("begin() called twice");
    }
    begun_ = true;
    return Once<T, false>(*cursor_);
  }
  [[nodiscard]] static std::default_sentinel_t end() { return {}; }

 private:
  Cursor<T>* cursor_;
  mutable bool begun_ = false;
};

}  // namespace single_pass

// A Range does not own its elements.
template <typename T>
inline constexpr bool std::ranges::enable_borrowed_range<single_pass::Range<T>> = true;
