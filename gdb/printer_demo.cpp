// The program that gdb/check_printers.py inspects in gdb. Its containers are globals, or reached
// through a reference parameter, so that gdb finds every one of them at any optimisation level.
// At -O2 no build has code of its own for the members that the xmethods stand in for.
#include <cstdlib>
#include <memory>
#include <stack_vector>
#include <string>

namespace {

// Trivially destructible, but with default member initializers, so that it is not trivially
// default-constructible: the storage holds it in a union, unlike int's plain array.
struct Point {
  int x = 0;
  int y = 0;
};

}  // namespace

sv::StackVector<std::string, 4> strings;
sv::inplace_vector<int, 8> numbers;
sv::StackVector<int, 4> nothing;
sv::StackVector<int, 0> no_room;
sv::StackVector<Point, 3> points;
sv::StackVector<std::unique_ptr<int>, 2> owners;
// Of external linkage, so that it is kept although the program never reads it.
extern const sv::StackVector<int, 3> constant;
const sv::StackVector<int, 3> constant{7, 8, 9};

// gdb stops here; the empty asm keeps the call and the reference it is given.
[[gnu::noinline]] void inspect(const sv::StackVector<std::string, 4>& view) {
  asm volatile("" : : "r"(&view) : "memory");
}

int main() try {
  // Four strings, two of them erased: their slots past the count hold dead objects then.
  strings.push_back("alpha");
  strings.push_back("beta");
  strings.push_back("gamma");
  strings.push_back("delta");
  strings.erase(strings.begin() + 2, strings.end());
  numbers.push_back(1);
  numbers.push_back(2);
  numbers.push_back(3);
  points.push_back(Point{1, 2});
  points.push_back(Point{3, 4});
  owners.push_back(std::make_unique<int>(42));
  owners.push_back(nullptr);
  inspect(strings);
} catch (...) {
  return EXIT_FAILURE;  // and gdb, never stopped in inspect(), fails the test
}
