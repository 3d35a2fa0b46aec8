// A range whose length is part of its type and exceeds the capacity: refused where it is
// written, not thrown at run time.
#include <array>

#include "stack_vector"

const sv::inplace_vector<int, 2> vector(sv::from_range, std::array<int, 3>{1, 2, 3});
