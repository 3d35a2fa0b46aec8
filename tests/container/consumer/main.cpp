// Exercises the installed container through its public header alone. Prints the listing that
// .ci/run expects, and exits with status 0 only when every step did what it should.
#include <cstdlib>
#include <numeric>
#include <stack_vector>
#include <stack_vector_print.hpp>
#include <stdexcept>
#include <string_view>

static_assert(__cplusplus >= 202002L, "linking sv::stack_vector must bring C++20");

// The container works in constant expressions, too.
static_assert([] {
  sv::StackVector<int, 4> vector;
  vector.push_back(7);
  vector.push_back(8);
  vector.pop_back();
  return vector.size() == 1 && vector.at(0) == 7;
}());

int main() {
  sv::StackVector<int, 3> vector;
  try {
    for (const int value : {1, 2, 3}) {
      vector.push_back(value);
    }
    vector.at(1) = 20;
    vector.pop_back();
    vector.print();
    if (vector.size() != 2 || std::accumulate(vector.begin(), vector.end(), 0) != 21) {
      return EXIT_FAILURE;
    }
    vector.push_back(3);
    vector.push_back(4);
  } catch (const std::out_of_range& error) {
    return error.what() == std::string_view("StackVector is full") ? EXIT_SUCCESS : EXIT_FAILURE;
  }
  return EXIT_FAILURE;
}
