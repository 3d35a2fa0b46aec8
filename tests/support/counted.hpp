// counted::Counted, an element type that keeps score of its own lives, for tests and fuzz
// harnesses of containers:
// - live() is the number of Counted objects constructed and not yet destroyed, so a container
//   that leaks or destroys twice shows it in the balance;
// - every object carries a mark that its destructor clears, and the destructor, copy, move,
//   assignment and comparison check it: touching an object that is not alive (destroyed, or
//   never constructed) prints a line on stderr and aborts, which a death test and libFuzzer
//   both see;
// - throw_after(k) lets the next k copies or moves (construction or assignment) succeed and
//   makes the one after throw counted::Injected, once; never_throw() disarms it.
// A moved-from object stays alive and holds the value moved_from; so does one moved onto itself.
// Not thread-safe: the score is global, as the tests that read it are single-threaded.
#pragma once

#include <compare>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <ostream>

namespace counted {

// What an injected failure throws; deliberately not a std::exception, so that it cannot be
// mistaken for the container's own errors.
struct Injected {};

inline constexpr int moved_from = std::numeric_limits<int>::min();

namespace detail {
inline long live = 0;
inline long copies_before_throw = -1;  // negative: never

[[noreturn]] inline void violated(const char* what) noexcept {
  static_cast<void>(std::fprintf(stderr, "counted: %s\n", what));
  std::abort();
}

// Called before every copy or move changes anything.
inline void tick() {
  if (copies_before_throw == 0) {
    copies_before_throw = -1;
#ifdef __cpp_exceptions
    throw Injected{};
#else
    std::abort();  // built without exceptions, nothing arms a failure
#endif
  }
  if (copies_before_throw > 0) {
    --copies_before_throw;
  }
}
}  // namespace detail

[[nodiscard]] inline long live() noexcept { return detail::live; }
inline void throw_after(long copies) noexcept { detail::copies_before_throw = copies; }
inline void never_throw() noexcept { detail::copies_before_throw = -1; }
// Disarms and starts the count again from zero, so that a leak is reported once, by the test
// that made it, and not again by every test after it.
inline void reset() noexcept {
  detail::live = 0;
  never_throw();
}
// True while an injected throw is armed and has not fired.
[[nodiscard]] inline bool armed() noexcept { return detail::copies_before_throw >= 0; }

class Counted {
 public:
  Counted() noexcept : Counted(0) {}
  // Implicit, so that lists of values read as {1, 2, 3}.
  // cppcheck-suppress noExplicitConstructor
  Counted(int initial) noexcept : value(initial) { ++detail::live; }
  Counted(const Counted& other) : value(other.checked_value()) {
    detail::tick();
    ++detail::live;
  }
  // Moves are not noexcept: an injected throw may come from any of them.
  // NOLINTNEXTLINE(*-noexcept-move-*,bugprone-exception-escape)
  Counted(Counted&& other) : value(other.checked_value()) {
    detail::tick();
    other.value = moved_from;
    ++detail::live;
  }
  // A copy onto itself is harmless, and counts as a copy like any other.
  // NOLINTNEXTLINE(cert-oop54-cpp)
  Counted& operator=(const Counted& other) {
    expect_alive();
    const int copied = other.checked_value();
    detail::tick();
    value = copied;
    return *this;
  }
  // NOLINTNEXTLINE(*-noexcept-move-*,bugprone-exception-escape)
  Counted& operator=(Counted&& other) {
    expect_alive();
    const int moved = other.checked_value();
    detail::tick();
    value = moved;
    other.value = moved_from;  // even when other is *this, so that a self-move shows
    return *this;
  }
  ~Counted() {
    expect_alive();
    // Through volatile, so that the store survives the optimiser: the object is dying, and
    // only a later, faulty destruction or use will read it.
    *static_cast<volatile std::uint32_t*>(&mark) = dead;
    --detail::live;
  }

  friend bool operator==(const Counted& left, const Counted& right) {
    return left.checked_value() == right.checked_value();
  }
  friend std::strong_ordering operator<=>(const Counted& left, const Counted& right) {
    return left.checked_value() <=> right.checked_value();
  }
  friend std::ostream& operator<<(std::ostream& out, const Counted& counted) {
    return out << counted.checked_value();
  }

  // The value, once the object is known to be alive.
  [[nodiscard]] int checked_value() const noexcept {
    expect_alive();
    return value;
  }

  // Public, for tests to read and set as they like; the checks above are for the container.
  int value;  // NOLINT(*-non-private-member-variables-in-classes)

 private:
  static constexpr std::uint32_t alive = 0xA11CE5EDU;
  static constexpr std::uint32_t dead = 0xDEADDEADU;

  void expect_alive() const noexcept {
    if (*static_cast<const volatile std::uint32_t*>(&mark) != alive) {
      detail::violated("use or destruction of an object that is not alive");
    }
  }

  std::uint32_t mark = alive;
};

}  // namespace counted
