#pragma once

#include <cstddef>

#include "stack_vector"

namespace menu {

inline constexpr std::size_t capacity = 6;
using Vector = sv::StackVector<int, capacity>;

// Runs the numbered menu on std::cin and std::cout until the exit choice or until input or
// output ends, and returns the exit status: 0 after the exit choice or when input ends at the
// choice prompt, 1 when input ends inside a command, input cannot be read, or anything could
// not be written.
[[nodiscard]] int run(Vector& vector);

}  // namespace menu
