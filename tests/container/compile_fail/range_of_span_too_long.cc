// A span of fixed extent longer than the capacity.
#include <span>

#include "stack_vector"

void make(std::span<const int, 3> three) {
  const sv::inplace_vector<int, 2> vector(sv::from_range, three);
  static_cast<void>(vector);
}
