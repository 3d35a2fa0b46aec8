// Elements that throw: every operation that copies or moves elements runs once with each of its
// copies and moves failing in turn (counted::throw_after), and what the operation promises when
// T throws is checked after each failure: nothing changed, or the elements before the insertion
// point kept, or at least a container that holds only live elements. Counted also shows every
// object that leaks or is destroyed twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <forward_list>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "container_testing.hpp"
#include "counted.hpp"
#include "stack_vector"

namespace {

using namespace testing_kinds;  // NOLINT(google-build-using-namespace): the tests' vocabulary
using counted::Counted;
using Vector = Vec<Counted>;
using Source = std::vector<Counted>;

class Throwing : public testing::Test {
 protected:
  void TearDown() override {
    EXPECT_EQ(counted::live(), 0) << "an element leaked or was destroyed twice";
    counted::reset();
  }
};

// What an operation promises about its container when a copy or move of T throws.
enum class Promise {
  nothing_changed,  // as before the call
  prefix_kept,      // the first `kept` elements as before, and at least that many
  appended_kept,    // as before, then the first elements of the source that were appended
  valid,            // live elements only, whatever they are
};

struct Case {
  std::size_t had;            // elements of the container before the call
  std::size_t sources;        // elements of the source the operation reads
  Promise promise;            //
  std::size_t kept;           // for prefix_kept
  std::vector<int> expected;  // the container after a run that did not throw
};

// Checks what a run that threw left, `after`, against the promise and what was there `before`.
void expect_promise_kept(const Case& run, const std::vector<int>& before,
                         const std::vector<int>& after) {
  switch (run.promise) {
    case Promise::nothing_changed:
      EXPECT_EQ(after, before);
      break;
    case Promise::prefix_kept:
      ASSERT_GE(after.size(), run.kept);
      EXPECT_TRUE(
          std::equal(before.begin(), before.begin() + static_cast<long>(run.kept), after.begin()))
          << "an element before the insertion point changed";
      break;
    case Promise::appended_kept: {
      ASSERT_GE(after.size(), before.size());
      std::vector<int> model = before;
      const std::vector<int> appended = numbers(after.size() - before.size());
      model.insert(model.end(), appended.begin(), appended.end());
      EXPECT_EQ(after, model);
      break;
    }
    case Promise::valid:
      EXPECT_LE(after.size(), capacity);
      break;
  }
}

// Runs operation(container, source) on fresh copies of both, with copy or move number k from
// the call on throwing, for k = 0, 1, ... until a run completes, and checks each outcome.
template <typename Operation>
void fail_each_copy(const Case& run, Operation operation) {
  for (long k = 0;; ++k) {
    SCOPED_TRACE(testing::Message() << "copy or move " << k << " throws");
    ASSERT_LT(k, 1000) << "the operation throws on every run";
    Vector vector = filled<Counted>(run.had);
    Source from = source<Counted>(run.sources);
    const std::vector<int> before = contents(vector);
    bool threw = false;
    counted::throw_after(k);
    try {
      operation(vector, from);
    } catch (const counted::Injected&) {
      threw = true;
    }
    counted::never_throw();
    const std::vector<int> after = contents(vector);  // reads every element: all must be alive
    expect_live<Counted>(vector, from);
    if (!threw) {
      EXPECT_EQ(after, run.expected);
      return;
    }
    expect_promise_kept(run, before, after);
  }
}

// Like fail_each_copy, for operations between two containers, the second made from the
// source; after a throw both must hold live elements only. Checks `other` after a complete run
// only where the operation says what it holds.
template <typename Operation>
void fail_each_copy_between(std::size_t had, std::size_t n, const std::vector<int>& expected,
                            const std::optional<std::vector<int>>& expected_other,
                            Operation operation) {
  for (long k = 0;; ++k) {
    SCOPED_TRACE(testing::Message() << "copy or move " << k << " throws");
    ASSERT_LT(k, 1000) << "the operation throws on every run";
    Vector vector = filled<Counted>(had);
    Source from = source<Counted>(n);
    Vector other(sv::from_range, from);
    bool threw = false;
    counted::throw_after(k);
    try {
      operation(vector, other);
    } catch (const counted::Injected&) {
      threw = true;
    }
    counted::never_throw();
    const std::vector<int> after = contents(vector);
    const std::vector<int> other_after = contents(other);
    expect_live<Counted>(vector, other, from);
    if (!threw) {
      EXPECT_EQ(after, expected);
      if (expected_other) {
        EXPECT_EQ(other_after, *expected_other);
      }
      return;
    }
  }
}

std::vector<int> inserted(std::size_t had, std::size_t at, const std::vector<int>& values) {
  std::vector<int> model = filled_values(had);
  model.insert(model.begin() + static_cast<long>(at), values.begin(), values.end());
  return model;
}

TEST_F(Throwing, AppendsChangeNothing) {
  for (std::size_t had = 0; had < capacity; ++had) {
    SCOPED_TRACE(testing::Message() << had << " elements");
    std::vector<int> appended = filled_values(had);
    appended.push_back(100);
    const Case run{had, 1, Promise::nothing_changed, 0, appended};
    fail_each_copy(run, [](Vector& v, Source& from) { v.push_back(from[0]); });
    fail_each_copy(run, [](Vector& v, Source& from) { v.push_back(std::move(from[0])); });
    fail_each_copy(run, [](Vector& v, Source& from) { v.emplace_back(from[0]); });
    fail_each_copy(run,
                   [](Vector& v, Source& from) { static_cast<void>(v.try_push_back(from[0])); });
    fail_each_copy(run, [](Vector& v, Source& from) { v.unchecked_push_back(from[0]); });
    for (std::size_t n = had; n <= capacity; ++n) {
      std::vector<int> resized = filled_values(had);
      resized.resize(n, 100);
      fail_each_copy({had, 1, Promise::nothing_changed, 0, resized},
                     [n](Vector& v, Source& from) { v.resize(n, from[0]); });
    }
  }
}

TEST_F(Throwing, InsertionsKeepTheElementsBeforeThePosition) {
  for (std::size_t had = 0; had <= capacity; ++had) {
    for (std::size_t at = 0; at <= had; ++at) {
      for (std::size_t n = 0; had + n <= capacity; ++n) {
        SCOPED_TRACE(testing::Message() << had << " elements, inserting " << n << " at " << at);
        const Case range{had, n, Promise::prefix_kept, at, inserted(had, at, numbers(n))};
        fail_each_copy(range, [at](Vector& v, Source& from) {
          v.insert(v.begin() + at, from.begin(), from.end());
        });
        fail_each_copy(range, [at](Vector& v, Source& from) {
          Cursor<Counted> cursor = cursor_over(from);
          v.insert(v.begin() + at, SinglePass<Counted>(cursor), SinglePass<Counted>());
        });
        fail_each_copy(range,
                       [at](Vector& v, Source& from) { v.insert_range(v.begin() + at, from); });
        fail_each_copy(
            {had, 1, Promise::prefix_kept, at, inserted(had, at, std::vector<int>(n, 100))},
            [at, n](Vector& v, Source& from) { v.insert(v.begin() + at, n, from[0]); });
        if (n == 1) {
          fail_each_copy(range,
                         [at](Vector& v, Source& from) { v.insert(v.begin() + at, from[0]); });
          fail_each_copy(range, [at](Vector& v, Source& from) {
            v.insert(v.begin() + at, std::move(from[0]));
          });
          fail_each_copy(range,
                         [at](Vector& v, Source& from) { v.emplace(v.begin() + at, from[0]); });
        }
        if (n == 2) {
          fail_each_copy(range, [at](Vector& v, Source& /*from*/) {
            v.insert(v.begin() + at, {Counted(100), Counted(101)});
          });
        }
      }
    }
  }
}

TEST_F(Throwing, AppendedRangesKeepWhatWasThere) {
  for (std::size_t had = 0; had <= capacity; ++had) {
    for (std::size_t n = 0; n <= capacity + 1; ++n) {
      SCOPED_TRACE(testing::Message() << had << " elements, appending " << n);
      const std::size_t taken = std::min(n, capacity - had);
      fail_each_copy({had, n, Promise::appended_kept, 0, inserted(had, had, numbers(taken))},
                     [](Vector& v, Source& from) { static_cast<void>(v.try_append_range(from)); });
      if (had + n <= capacity) {
        fail_each_copy({had, n, Promise::prefix_kept, had, inserted(had, had, numbers(n))},
                       [](Vector& v, Source& from) { v.append_range(from); });
      }
    }
  }
}

TEST_F(Throwing, AssignmentsAndSwapsLeaveLiveElements) {
  for (std::size_t had = 0; had <= capacity; ++had) {
    for (std::size_t n = 0; n <= capacity; ++n) {
      SCOPED_TRACE(testing::Message() << had << " elements, assigned " << n);
      const Case run{had, n, Promise::valid, 0, numbers(n)};
      fail_each_copy(run, [](Vector& v, Source& from) { v.assign(from.begin(), from.end()); });
      fail_each_copy(run, [](Vector& v, Source& from) { v.assign_range(from); });
      fail_each_copy(run, [](Vector& v, Source& from) {
        Cursor<Counted> cursor = cursor_over(from);
        v.assign_range(single_pass_range(cursor));
      });
      fail_each_copy({had, 1, Promise::valid, 0, std::vector<int>(n, 100)},
                     [n](Vector& v, Source& from) { v.assign(n, from[0]); });
      fail_each_copy_between(had, n, numbers(n), numbers(n),
                             // cppcheck-suppress constParameter ; every operation takes the same
                             [](Vector& v, Vector& other) { v = other; });
      fail_each_copy_between(had, n, numbers(n), std::nullopt,
                             [](Vector& v, Vector& other) { v = std::move(other); });
      fail_each_copy_between(had, n, numbers(n), filled_values(had),
                             [](Vector& v, Vector& other) { v.swap(other); });
    }
  }
}

TEST_F(Throwing, ConstructionsLeaveNothingBehind) {
  for (std::size_t n = 0; n <= capacity; ++n) {
    SCOPED_TRACE(testing::Message() << n << " elements");
    // The container is the source here: copying it must not change it.
    const Case copied{n, n, Promise::nothing_changed, 0, filled_values(n)};
    fail_each_copy(copied, [](Vector& /*vector*/, Source& from) {
      const Vector made(from.begin(), from.end());
      expect_contents(made, contents(from));
    });
    fail_each_copy(copied, [](Vector& /*vector*/, Source& from) {
      const Vector made(sv::from_range, from);
      expect_contents(made, contents(from));
    });
    fail_each_copy(copied, [](Vector& /*vector*/, Source& from) {
      const Vector made(sv::from_range, std::forward_list<Counted>(from.begin(), from.end()));
      expect_contents(made, contents(from));
    });
    fail_each_copy({n, 1, Promise::nothing_changed, 0, filled_values(n)},
                   [n](Vector& /*vector*/, Source& from) {
                     const Vector made(n, from.at(0));
                     expect_contents(made, std::vector<int>(n, 100));
                   });
    fail_each_copy(copied, [](Vector& v, Source& /*from*/) {
      const Vector made(v);  // NOLINT(performance-unnecessary-copy-initialization)
      expect_contents(made, contents(v));
    });
    // A move may leave moved-from elements behind.
    fail_each_copy({n, 0, Promise::valid, 0, std::vector<int>(n, no_value)},
                   [](Vector& v, Source&) {
                     const Vector made(std::move(v));
                     expect_contents(made, filled_values(made.size()));
                   });
  }
}

TEST_F(Throwing, ErasuresLeaveLiveElements) {
  for (std::size_t had = 0; had <= capacity; ++had) {
    for (std::size_t first = 0; first <= had; ++first) {
      for (std::size_t last = first; last <= had; ++last) {
        SCOPED_TRACE(testing::Message()
                     << had << " elements, erasing [" << first << ", " << last << ")");
        std::vector<int> model = filled_values(had);
        model.erase(model.begin() + static_cast<long>(first),
                    model.begin() + static_cast<long>(last));
        fail_each_copy({had, 0, Promise::valid, 0, model}, [first, last](Vector& v, Source&) {
          v.erase(v.begin() + first, v.begin() + last);
        });
      }
    }
    std::vector<int> without_twenty = filled_values(had);
    std::erase(without_twenty, 20);
    fail_each_copy({had, 0, Promise::valid, 0, without_twenty},
                   [](Vector& v, Source&) { erase(v, Counted(20)); });
  }
}

// A call that cannot fit must refuse before it copies anything: with every copy and move set to
// throw, it throws std::out_of_range, not counted::Injected.
TEST_F(Throwing, RefusalsComeBeforeAnyCopy) {
  for (std::size_t had = 0; had <= capacity; ++had) {
    SCOPED_TRACE(testing::Message() << had << " elements");
    const std::size_t room = capacity - had;
    Source too_many = source<Counted>(room + 1);
    std::forward_list<Counted> unsized(too_many.begin(), too_many.end());
    Source all = source<Counted>(capacity + 1);
    std::vector<std::pair<const char*, std::function<void(Vector&)>>> calls = {
        {"insert(n, value)", [&](Vector& v) { v.insert(v.begin(), room + 1, all[0]); }},
        {"insert(first, last)",
         [&](Vector& v) { v.insert(v.begin(), too_many.begin(), too_many.end()); }},
        {"insert_range", [&](Vector& v) { v.insert_range(v.end(), too_many); }},
        {"insert_range of unknown size", [&](Vector& v) { v.insert_range(v.end(), unsized); }},
        {"append_range", [&](Vector& v) { v.append_range(too_many); }},
        {"append_range of unknown size", [&](Vector& v) { v.append_range(unsized); }},
        {"resize(n, value)", [&](Vector& v) { v.resize(capacity + 1, all[0]); }},
        {"assign(first, last)", [&](Vector& v) { v.assign(all.begin(), all.end()); }},
        {"assign_range", [&](Vector& v) { v.assign_range(all); }},
        {"assign(n, value)", [&](Vector& v) { v.assign(capacity + 1, all[0]); }},
        {"constructor(first, last)",
         [&](Vector& /*v*/) { static_cast<void>(Vector(all.begin(), all.end())); }},
        {"constructor(from_range)",
         [&](Vector& /*v*/) { static_cast<void>(Vector(sv::from_range, all)); }},
        {"constructor(n, value)",
         [&](Vector& /*v*/) { static_cast<void>(Vector(capacity + 1, all[0])); }},
    };
    if (room == 0) {
      calls.emplace_back("push_back", [&](Vector& v) { v.push_back(all[0]); });
      calls.emplace_back("emplace_back", [&](Vector& v) { v.emplace_back(all[0]); });
      calls.emplace_back("insert", [&](Vector& v) { v.insert(v.begin(), all[0]); });
      calls.emplace_back("emplace", [&](Vector& v) { v.emplace(v.begin(), all[0]); });
    }
    for (const auto& entry : calls) {
      const auto& call = entry.second;  // not a structured binding: clang 14 cannot capture one
      SCOPED_TRACE(entry.first);
      Vector vector = filled<Counted>(had);
      counted::throw_after(0);
      expect_refused(vector, full, [&] {
        try {
          call(vector);
        } catch (const counted::Injected&) {
          ADD_FAILURE() << "copied or moved before refusing";
        }
      });
      EXPECT_TRUE(counted::armed()) << "copied or moved before refusing";
      counted::never_throw();
      Counted kept(7);
      counted::throw_after(0);
      if (had == capacity) {
        EXPECT_EQ(added(vector.try_push_back(std::move(kept))), nullptr);
        EXPECT_EQ(added(vector.try_emplace_back(kept)), nullptr);
      }
      counted::never_throw();
      EXPECT_EQ(kept.checked_value(), 7);
    }
  }
}

// ---- Iterators that throw: each of the source iterator's increments and dereferences fails in
// turn, for every member that reads a range. Whatever fails, every element the container made
// must be destroyed exactly once (Counted sees a leak, and an element built over while alive).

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

// Runs operation(vector, first, last) over the run's source with its iterators' call number k
// failing, for k = 0, 1, ... until a run completes, and checks each outcome.
template <typename Category, typename Operation>
void fail_each_iterator_call(const Case& run, Operation operation) {
  const Source from = source<Counted>(run.sources);
  for (long k = 0;; ++k) {
    SCOPED_TRACE(testing::Message() << "iterator call " << k << " throws");
    ASSERT_LT(k, 100) << "the operation throws on every run";
    Vector vector = filled<Counted>(run.had);
    const std::vector<int> before = contents(vector);
    Fault::calls = 0;
    Fault::fails_at = k;
    bool threw = false;
    try {
      operation(vector, Faulty<Category>(from.data()), Faulty<Category>(from.data() + from.size()));
    } catch (const IteratorFault&) {
      threw = true;
    }
    Fault::fails_at = -1;
    const std::vector<int> after = contents(vector);  // reads every element: all must be alive
    expect_live<Counted>(vector, from);
    if (!threw) {
      EXPECT_EQ(after, run.expected);
      break;
    }
    expect_promise_kept(run, before, after);
  }
}

template <typename Category>
void every_member_that_reads_a_range() {
  // filled(2) holds 10 and 20; the source 100, 101, 102.
  const std::vector<int> three{100, 101, 102};
  const std::vector<int> inserted{10, 100, 101, 102, 20};
  const std::vector<int> appended{10, 20, 100, 101, 102};
  {
    SCOPED_TRACE("constructor from an iterator pair");
    fail_each_iterator_call<Category>(
        {0, 3, Promise::valid, 0, three},
        [](Vector& vector, auto first, auto last) { vector = Vector(first, last); });
  }
  {
    SCOPED_TRACE("constructor from a range");
    fail_each_iterator_call<Category>({0, 3, Promise::valid, 0, three},
                                      [](Vector& vector, auto first, auto last) {
                                        vector = Vector(sv::from_range, span(first, last));
                                      });
  }
  {
    SCOPED_TRACE("insert(position, first, last)");
    fail_each_iterator_call<Category>({2, 3, Promise::prefix_kept, 2, inserted},
                                      [](Vector& vector, auto first, auto last) {
                                        vector.insert(vector.begin() + 1, first, last);
                                      });
  }
  {
    SCOPED_TRACE("insert_range");
    fail_each_iterator_call<Category>({2, 3, Promise::prefix_kept, 2, inserted},
                                      [](Vector& vector, auto first, auto last) {
                                        vector.insert_range(vector.begin() + 1, span(first, last));
                                      });
  }
  {
    SCOPED_TRACE("append_range");
    fail_each_iterator_call<Category>(
        {2, 3, Promise::prefix_kept, 2, appended},
        [](Vector& vector, auto first, auto last) { vector.append_range(span(first, last)); });
  }
  {
    SCOPED_TRACE("assign(first, last)");
    fail_each_iterator_call<Category>(
        {2, 3, Promise::valid, 0, three},
        [](Vector& vector, auto first, auto last) { vector.assign(first, last); });
  }
  {
    SCOPED_TRACE("assign_range");
    fail_each_iterator_call<Category>(
        {2, 3, Promise::valid, 0, three},
        [](Vector& vector, auto first, auto last) { vector.assign_range(span(first, last)); });
  }
}

TEST_F(Throwing, ForwardIteratorsLeakNothing) {
  every_member_that_reads_a_range<std::forward_iterator_tag>();
}

TEST_F(Throwing, InputIteratorsLeakNothing) {
  every_member_that_reads_a_range<std::input_iterator_tag>();
}

}  // namespace
