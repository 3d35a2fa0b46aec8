#include "check_modes.hpp"
#include "stack_vector"

int read_past_the_end_unchecked() {
  sv::StackVector<int, 4> vector{1, 2, 3};
  vector.pop_back();
  return vector[2];
}

int holder_read_past_the_end_unchecked() {
  Holder holder;
  return holder.read_past_the_end();
}
