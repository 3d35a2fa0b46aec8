// Iterators that throw: every member that reads a range runs once with each of the source
// iterator's increments and dereferences failing in turn. Whatever fails, every element the
// container made must be destroyed exactly once (Counted sees a leak, and an element built over
// while alive), and where the operation refuses with nothing changed or keeps the prefix, it
// must.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <ranges>
#include <string>
#include <vector>

#include "container_testing.hpp"
#include "counted.hpp"
#include "stack_vector"

namespace {

using namespace testing_kinds;  // NOLINT(google-build-using-namespace): the tests' vocabulary
using counted::Counted;
using Vector = Vec<Counted>;

struct IteratorFault {};

// Counts the increments and dereferences of every faulty iterator, and throws on the one
// numbered `fails_at`.
struct Fault {
  static inline long calls = 0;
  static inline long fails_at = -1;
  static void tick() {
    if (calls++ == fails_at) {
      throw IteratorFault{};
    }
  }
};

// Over an array of Counted; a forward iterator, or an input iterator that the container can
// neither measure nor read twice.
template <typename Category>
class Faulty {
 public:
  using iterator_category = Category;
  using iterator_concept = Category;
  using value_type = Counted;
  using difference_type = std::ptrdiff_t;
  using reference = const Counted&;
  using pointer = const Counted*;

  Faulty() = default;
  explicit Faulty(const Counted* position) : position_(position) {}

  reference operator*() const {
    Fault::tick();
    return *position_;
  }
  Faulty& operator++() {
    Fault::tick();
    ++position_;
    return *this;
  }
  // NOLINTNEXTLINE(cert-dcl21-cpp): a forward iterator's i++ is a copy of its own type
  Faulty operator++(int) {
    Faulty before = *this;
    ++*this;
    return before;
  }
  friend bool operator==(const Faulty& left, const Faulty& right) {
    return left.position_ == right.position_;
  }

 private:
  const Counted* position_ = nullptr;
};
static_assert(std::forward_iterator<Faulty<std::forward_iterator_tag>>);
static_assert(std::input_iterator<Faulty<std::input_iterator_tag>> &&
              !std::forward_iterator<Faulty<std::input_iterator_tag>>);

class IteratorThrows : public testing::Test {
 protected:
  void TearDown() override {
    Fault::fails_at = -1;
    EXPECT_EQ(counted::live(), 0) << "an element leaked or was destroyed twice";
    counted::reset();
  }
};

// What the container must hold after a fault: as before, or as before up to `kept` elements
// and then anything live.
enum class Promise { nothing_changed, prefix_kept, valid };

// Runs operation(vector, first, last) with a container of `had` elements and a source of three,
// its iterators' call number k failing, for k = 0, 1, ... until a run completes, which must
// leave `expected`.
template <typename Category, typename Operation>
void fail_each_call(std::size_t had, Promise promise, const std::vector<int>& expected,
                    Operation operation) {
  const std::vector<Counted> from{Counted(100), Counted(101), Counted(102)};
  for (long k = 0;; ++k) {
    SCOPED_TRACE(testing::Message() << "iterator call " << k << " throws");
    ASSERT_LT(k, 100) << "the operation throws on every run";
    {
      Vector vector = filled<Counted>(had);
      const std::vector<int> before = contents(vector);
      Fault::calls = 0;
      Fault::fails_at = k;
      bool threw = false;
      try {
        operation(vector, Faulty<Category>(from.data()), Faulty<Category>(from.data() + 3));
      } catch (const IteratorFault&) {
        threw = true;
      }
      Fault::fails_at = -1;
      const std::vector<int> after = contents(vector);  // reads every element: all alive
      EXPECT_EQ(counted::live(), static_cast<long>(from.size() + vector.size()));
      if (!threw) {
        EXPECT_EQ(after, expected);
        return;
      }
      if (promise == Promise::nothing_changed) {
        EXPECT_EQ(after, before);
      } else if (promise == Promise::prefix_kept) {
        ASSERT_GE(after.size(), had);
        EXPECT_EQ(std::vector<int>(after.begin(), after.begin() + static_cast<long>(had)), before);
      }
    }
    EXPECT_EQ(counted::live(), static_cast<long>(from.size()));
  }
}

template <typename Category>
void every_member() {
  // filled(2) holds 10 and 20; the source 100, 101, 102.
  const std::vector<int> three{100, 101, 102};
  {
    SCOPED_TRACE("constructor from an iterator pair");
    fail_each_call<Category>(0, Promise::valid, three, [](Vector& vector, auto first, auto last) {
      vector = Vector(first, last);
    });
  }
  {
    SCOPED_TRACE("constructor from a range");
    fail_each_call<Category>(0, Promise::valid, three, [](Vector& vector, auto first, auto last) {
      vector = Vector(sv::from_range, span(first, last));
    });
  }
  {
    SCOPED_TRACE("insert(position, first, last)");
    fail_each_call<Category>(2, Promise::prefix_kept, {10, 100, 101, 102, 20},
                             [](Vector& vector, auto first, auto last) {
                               vector.insert(vector.begin() + 1, first, last);
                             });
  }
  {
    SCOPED_TRACE("insert_range");
    fail_each_call<Category>(2, Promise::prefix_kept, {10, 100, 101, 102, 20},
                             [](Vector& vector, auto first, auto last) {
                               vector.insert_range(vector.begin() + 1, span(first, last));
                             });
  }
  {
    SCOPED_TRACE("append_range");
    fail_each_call<Category>(
        2, Promise::prefix_kept, {10, 20, 100, 101, 102},
        [](Vector& vector, auto first, auto last) { vector.append_range(span(first, last)); });
  }
  {
    SCOPED_TRACE("assign(first, last)");
    fail_each_call<Category>(2, Promise::valid, three, [](Vector& vector, auto first, auto last) {
      vector.assign(first, last);
    });
  }
  {
    SCOPED_TRACE("assign_range");
    fail_each_call<Category>(2, Promise::valid, three, [](Vector& vector, auto first, auto last) {
      vector.assign_range(span(first, last));
    });
  }
}

TEST_F(IteratorThrows, ForwardIteratorsLeakNothing) { every_member<std::forward_iterator_tag>(); }

TEST_F(IteratorThrows, InputIteratorsLeakNothing) { every_member<std::input_iterator_tag>(); }

}  // namespace
