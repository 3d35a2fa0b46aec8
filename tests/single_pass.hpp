#pragma once

// For the random-sequence test and the container fuzzer; without GoogleTest, so that a fuzz
// harness can use it too.

#include <cstddef>
#include <iterator>

namespace single_pass {

// An input iterator over an array: a range the container can neither measure before it reads
// it nor read twice.
template <typename T>
class Once {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = T;
  using difference_type = std::ptrdiff_t;
  using pointer = const T*;
  using reference = const T&;

  Once() = default;
  Once(const T* element, const T* end) : element_(element), end_(end) {}
  const T& operator*() const { return *element_; }
  Once& operator++() {
    ++element_;
    return *this;
  }
  void operator++(int) { ++element_; }
  friend bool operator==(const Once& left, const Once& right) {
    return left.element_ == right.element_;
  }
  friend bool operator==(const Once& left, std::default_sentinel_t /*end*/) {
    return left.element_ == left.end_;
  }

 private:
  const T* element_ = nullptr;
  const T* end_ = nullptr;
};

// The same elements as a range that ends where its iterator says so, as ranges of C++20 may.
template <typename T>
struct SinglePass {
  [[nodiscard]] Once<T> begin() const { return first; }
  [[nodiscard]] static std::default_sentinel_t end() { return {}; }
  Once<T> first;
};

}  // namespace single_pass
