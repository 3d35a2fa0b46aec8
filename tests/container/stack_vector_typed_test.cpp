// The whole interface, over element kinds that reach different parts of the container: int and
// a trivially copyable struct (copied as bytes), std::string (its own constructors and
// destructor), std::unique_ptr (move-only), and counted::Counted, which also shows every object
// that leaks or dies twice. Each operation runs at every fill level, against a std::vector<int>
// model of the values.
#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <cstddef>
#include <forward_list>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <memory>
#include <ranges>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "container_testing.hpp"
#include "counted.hpp"
#include "stack_vector"
#include "stack_vector_print.hpp"

namespace {

using namespace testing_kinds;  // NOLINT(google-build-using-namespace): the tests' vocabulary

template <typename T>
class EachKind : public testing::Test {
 protected:
  void TearDown() override {
    if constexpr (is_counted<T>) {
      EXPECT_EQ(counted::live(), 0) << "an element leaked or was destroyed twice";
      counted::reset();
    }
  }
};
TYPED_TEST_SUITE(EachKind, Kinds);

// ---- construct/copy/destroy

TYPED_TEST(EachKind, ConstructsEmpty) {
  const Vec<TypeParam> vector;
  expect_contents(vector, {});
  EXPECT_EQ(vector.begin(), vector.end());
  const Vec<TypeParam> braced{};
  expect_contents(braced, {});
}

TYPED_TEST(EachKind, ConstructsCountsOfElements) {
  using T = TypeParam;
  for (std::size_t n = 0; n <= capacity; ++n) {
    SCOPED_TRACE(testing::Message() << n << " elements");
    const Vec<T> defaulted(n);
    expect_contents(defaulted, std::vector<int>(n, read(T{})));
    if constexpr (copyable<T>) {
      const Vec<T> copies(n, make<T>(7));
      expect_contents(copies, std::vector<int>(n, 7));
      expect_live<T>(defaulted, copies);
    }
  }
  for (const std::size_t n : {capacity + 1, largest}) {
    EXPECT_EQ(refusal([n] { static_cast<void>(Vec<T>(n)); }), full);
    if constexpr (copyable<T>) {
      EXPECT_EQ(refusal([n] { static_cast<void>(Vec<T>(n, make<T>(7))); }), full);
    }
  }
}

TYPED_TEST(EachKind, ConstructsFromIteratorsAndRanges) {
  using T = TypeParam;
  for (std::size_t n = 0; n <= capacity + 1; ++n) {
    SCOPED_TRACE(testing::Message() << n << " elements");
    // make_vector(source) builds a container from the elements of source.
    const auto check = [n](const char* form, auto make_vector) {
      SCOPED_TRACE(form);
      std::vector<T> from = source<T>(n);
      if (n <= capacity) {
        const Vec<T> vector = make_vector(from);
        expect_contents(vector, numbers(n));
        expect_live<T>(vector, from);
      } else {
        EXPECT_EQ(refusal([&] { static_cast<void>(make_vector(from)); }), full);
        expect_live<T>(from);
      }
    };
    check("iterator pair", [](std::vector<T>& from) {
      auto&& range = elements(from);
      return Vec<T>(range.begin(), range.end());
    });
    check("range", [](std::vector<T>& from) { return Vec<T>(sv::from_range, elements(from)); });
    check("single-pass iterator pair", [](std::vector<T>& from) {
      Cursor<T> cursor = cursor_over(from);
      return Vec<T>(SinglePass<T>(cursor), SinglePass<T>());
    });
    check("single-pass range", [](std::vector<T>& from) {
      Cursor<T> cursor = cursor_over(from);
      return Vec<T>(sv::from_range, single_pass_range(cursor));
    });
    if constexpr (copyable<T>) {
      check("range of unknown size", [](std::vector<T>& from) {
        return Vec<T>(sv::from_range, std::forward_list<T>(from.begin(), from.end()));
      });
    }
  }
  if constexpr (copyable<T>) {
    const Vec<T> listed{make<T>(1), make<T>(2), make<T>(3)};
    expect_contents(listed, {1, 2, 3});
    const auto six = {make<T>(1), make<T>(2), make<T>(3), make<T>(4), make<T>(5), make<T>(6)};
    EXPECT_EQ(refusal([&] { static_cast<void>(Vec<T>(six)); }), full);
  }
}

TYPED_TEST(EachKind, CopiesAndMovesAtEveryFillLevel) {
  using T = TypeParam;
  for (std::size_t n = 0; n <= capacity; ++n) {
    SCOPED_TRACE(testing::Message() << n << " elements");
    Vec<T> original = filled<T>(n);
    if constexpr (copyable<T>) {
      const Vec<T> copy(original);  // NOLINT(performance-unnecessary-copy-initialization)
      expect_contents(copy, filled_values(n));
      expect_contents(original, filled_values(n));
      expect_live<T>(original, copy);
    }
    const Vec<T> moved(std::move(original));
    expect_contents(moved, filled_values(n));
    expect_live<T>(original, moved);  // NOLINT(bugprone-use-after-move): still counts its own
  }
}

TYPED_TEST(EachKind, AssignsBetweenEveryPairOfSizes) {
  using T = TypeParam;
  for (std::size_t had = 0; had <= capacity; ++had) {
    for (std::size_t n = 0; n <= capacity + 1; ++n) {
      SCOPED_TRACE(testing::Message() << had << " elements, assigned " << n);
      const bool fits = n <= capacity;
      // assign(target, from) replaces the elements of target with those of from, or with
      // `expected` when the form says what it assigns.
      const auto check = [&](const char* form, auto assign, const std::vector<int>& expected = {}) {
        SCOPED_TRACE(form);
        Vec<T> target = filled<T>(had);
        std::vector<T> from = source<T>(n);
        if (fits) {
          assign(target, from);
          expect_contents(target, expected.empty() ? numbers(n) : expected);
        } else {
          expect_refused(target, full, [&] { assign(target, from); });
        }
        expect_live<T>(target, from);
      };
      check("assign(first, last)", [](Vec<T>& target, std::vector<T>& from) {
        auto&& range = elements(from);
        target.assign(range.begin(), range.end());
      });
      check("assign_range",
            [](Vec<T>& target, std::vector<T>& from) { target.assign_range(elements(from)); });
      if constexpr (copyable<T>) {
        check(
            "assign(n, value)",
            [n](Vec<T>& target, std::vector<T>& /*from*/) { target.assign(n, make<T>(7)); },
            std::vector<int>(n, 7));
      }
      if (!fits) {
        // The length of a single pass is known only as it is read, and a source container
        // that long cannot exist.
        Vec<T> target = filled<T>(had);
        std::vector<T> from = source<T>(n);
        Cursor<T> cursor = cursor_over(from);
        EXPECT_EQ(refusal([&] { target.assign_range(single_pass_range(cursor)); }), full);
        expect_live<T>(target, from);
        continue;
      }
      check("assign from a single pass", [](Vec<T>& target, std::vector<T>& from) {
        Cursor<T> cursor = cursor_over(from);
        target.assign(SinglePass<T>(cursor), SinglePass<T>());
      });
      check("assign_range from a single pass", [](Vec<T>& target, std::vector<T>& from) {
        Cursor<T> cursor = cursor_over(from);
        target.assign_range(single_pass_range(cursor));
      });
      check("move assignment", [](Vec<T>& target, std::vector<T>& from) {
        Vec<T> other(sv::from_range, elements(from));
        target = std::move(other);
        expect_live<T>(target, other, from);  // NOLINT(bugprone-use-after-move)
      });
      if constexpr (copyable<T>) {
        check("copy assignment", [](Vec<T>& target, std::vector<T>& from) {
          const Vec<T> other(sv::from_range, from);
          target = other;
          expect_contents(other, contents(from));
        });
      }
    }
  }
}

TYPED_TEST(EachKind, AssignsFromItsOwnElementsAndLists) {
  using T = TypeParam;
  if constexpr (copyable<T>) {
    for (std::size_t had = 1; had <= capacity; ++had) {
      for (std::size_t n = 0; n <= capacity; ++n) {
        SCOPED_TRACE(testing::Message() << had << " elements, assigned " << n);
        Vec<T> vector = filled<T>(had);
        vector.assign(n, vector.back());  // the value may be one of the elements it replaces
        expect_contents(vector, std::vector<int>(n, 10 * static_cast<int>(had)));
        expect_live<T>(vector);
      }
    }
    Vec<T> vector = filled<T>(3);
    const Vec<T>& alias = vector;
    vector = alias;
    expect_contents(vector, {10, 20, 30});
    vector = {make<T>(1), make<T>(2)};
    expect_contents(vector, {1, 2});
    vector.assign({make<T>(3), make<T>(4), make<T>(5), make<T>(6)});
    expect_contents(vector, {3, 4, 5, 6});
    const auto six = {make<T>(1), make<T>(2), make<T>(3), make<T>(4), make<T>(5), make<T>(6)};
    expect_refused(vector, full, [&] { vector = six; });
    expect_refused(vector, full, [&] { vector.assign(six); });
    expect_refused(vector, full, [&] { vector.assign(capacity + 1, make<T>(1)); });
    expect_refused(vector, full, [&] { vector.assign(largest, make<T>(1)); });
    expect_live<T>(vector, six);
  }
  Vec<T> vector = filled<T>(2);
  Vec<T>& alias = vector;
  vector = std::move(alias);
  EXPECT_LE(vector.size(), capacity);  // valid, whatever it holds
  expect_live<T>(vector);
}

// ---- iterators

TYPED_TEST(EachKind, IteratorsWalkTheLiveElements) {
  using T = TypeParam;
  static_assert(std::is_same_v<typename Vec<T>::iterator, T*>);
  static_assert(std::is_same_v<typename Vec<T>::const_iterator, const T*>);
  for (std::size_t n = 0; n <= capacity; ++n) {
    SCOPED_TRACE(testing::Message() << n << " elements");
    Vec<T> vector = filled<T>(n);
    const Vec<T>& constant = vector;
    ASSERT_EQ(vector.end() - vector.begin(), static_cast<std::ptrdiff_t>(n));
    EXPECT_EQ(vector.begin(), vector.data());
    EXPECT_EQ(constant.begin(), vector.cbegin());
    EXPECT_EQ(constant.end(), vector.cend());
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_EQ(std::addressof(vector.begin()[i]), vector.data() + i);
      EXPECT_EQ(std::addressof(constant.cbegin()[i]), vector.data() + i);
    }
    std::vector<int> backwards = filled_values(n);
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(contents(span(vector.rbegin(), vector.rend())), backwards);
    EXPECT_EQ(contents(span(constant.rbegin(), constant.rend())), backwards);
    EXPECT_EQ(contents(span(vector.crbegin(), vector.crend())), backwards);
    const typename Vec<T>::const_iterator converted = vector.begin();
    EXPECT_EQ(converted, vector.cbegin());
  }
}

// ---- capacity

TYPED_TEST(EachKind, CapacityIsFixedAndReserveChecks) {
  using T = TypeParam;
  static_assert(Vec<T>::capacity() == capacity && Vec<T>::max_size() == capacity);
  for (std::size_t n = 0; n <= capacity; ++n) {
    SCOPED_TRACE(testing::Message() << n << " elements");
    Vec<T> vector = filled<T>(n);
    for (std::size_t reserved = 0; reserved <= capacity; ++reserved) {
      vector.reserve(reserved);
    }
    vector.shrink_to_fit();
    expect_contents(vector, filled_values(n));
    EXPECT_EQ(vector.capacity(), capacity);
    expect_refused(vector, full, [&] { vector.reserve(capacity + 1); });
    expect_refused(vector, full, [&] { vector.reserve(largest); });
  }
}

TYPED_TEST(EachKind, ResizesBetweenEveryPairOfSizes) {
  using T = TypeParam;
  for (std::size_t had = 0; had <= capacity; ++had) {
    for (std::size_t n = 0; n <= capacity; ++n) {
      SCOPED_TRACE(testing::Message() << had << " elements, resized to " << n);
      std::vector<int> model = filled_values(had);
      Vec<T> vector = filled<T>(had);
      vector.resize(n);
      model.resize(n, read(T{}));
      expect_contents(vector, model);
      if constexpr (copyable<T>) {
        Vec<T> copies = filled<T>(had);
        copies.resize(n, make<T>(7));
        std::vector<int> copies_model = filled_values(had);
        copies_model.resize(n, 7);
        expect_contents(copies, copies_model);
        expect_refused(copies, full, [&] { copies.resize(capacity + 1, make<T>(7)); });
      }
      expect_refused(vector, full, [&] { vector.resize(capacity + 1); });
      expect_refused(vector, full, [&] { vector.resize(largest); });
      expect_live<T>(vector);
    }
  }
}

// ---- element access

TYPED_TEST(EachKind, AccessesOnlyLivePositions) {
  using T = TypeParam;
  for (std::size_t n = 0; n <= capacity; ++n) {
    SCOPED_TRACE(testing::Message() << n << " elements");
    Vec<T> vector = filled<T>(n);
    const Vec<T>& constant = vector;
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_EQ(read(vector[i]), 10 * static_cast<int>(i + 1));
      EXPECT_EQ(std::addressof(constant[i]), vector.data() + i);
      EXPECT_EQ(std::addressof(vector.at(i)), vector.data() + i);
      EXPECT_EQ(std::addressof(constant.at(i)), vector.data() + i);
    }
    if (n > 0) {
      EXPECT_EQ(std::addressof(vector.front()), vector.data());
      EXPECT_EQ(std::addressof(constant.front()), vector.data());
      EXPECT_EQ(std::addressof(vector.back()), vector.data() + n - 1);
      EXPECT_EQ(std::addressof(constant.back()), vector.data() + n - 1);
    }
    for (const std::size_t position : {n, n + 1, capacity, largest}) {
      const std::string refused = testing_kinds::index_refusal(position, n);
      expect_refused(vector, refused, [&] { static_cast<void>(vector.at(position)); });
      expect_refused(vector, refused, [&] { static_cast<void>(constant.at(position)); });
    }
    if (n > 0) {
      vector.at(0) = make<T>(-1);
      vector[n - 1] = make<T>(-2);
      std::vector<int> model = filled_values(n);
      model.front() = -1;
      model.back() = -2;
      expect_contents(vector, model);
    }
    expect_live<T>(vector);
  }
}

// ---- modifiers

TYPED_TEST(EachKind, AppendsReturnTheNewElementUntilFull) {
  using T = TypeParam;
  // append(vector, value) appends the element value and returns what the call returns.
  const auto check = [](const char* form, auto append) {
    SCOPED_TRACE(form);
    Vec<T> vector;
    std::vector<int> model;
    for (std::size_t n = 0; n < capacity; ++n) {
      const int value = static_cast<int>(n) + 1;
      T& appended = append(vector, value);
      model.push_back(value);
      EXPECT_EQ(std::addressof(appended), std::addressof(vector.back()));
      expect_contents(vector, model);
      expect_live<T>(vector);
    }
    expect_refused(vector, full, [&] { append(vector, 99); });
    expect_live<T>(vector);
  };
  check("emplace_back", [](Vec<T>& v, int value) -> T& { return v.emplace_back(make<T>(value)); });
  check("push_back(T&&)", [](Vec<T>& v, int value) -> T& { return v.push_back(make<T>(value)); });
  if constexpr (copyable<T>) {
    check("push_back(const T&)", [](Vec<T>& v, int value) -> T& {
      const T element = make<T>(value);
      return v.push_back(element);
    });
  }
  Vec<T> vector;
  vector.emplace_back();
  expect_contents(vector, {read(T{})});
}

TYPED_TEST(EachKind, TryAppendsKeepTheArgumentWhenFull) {
  using T = TypeParam;
  // append(vector, element) tries to append element and returns the pointer it gets.
  const auto check = [](const char* form, auto append) {
    SCOPED_TRACE(form);
    Vec<T> vector;
    std::vector<int> model;
    for (std::size_t n = 0; n <= capacity; ++n) {
      T element = make<T>(static_cast<int>(n) + 1);
      T* const appended = append(vector, element);
      if (n < capacity) {
        model.push_back(static_cast<int>(n) + 1);
        EXPECT_EQ(appended, std::addressof(vector.back()));
      } else {
        EXPECT_EQ(appended, nullptr);
        EXPECT_EQ(read(element), static_cast<int>(n) + 1) << "consumed though full";
      }
      expect_contents(vector, model);
    }
  };
  check("try_emplace_back",
        [](Vec<T>& v, T& element) { return added(v.try_emplace_back(std::move(element))); });
  check("try_push_back(T&&)",
        [](Vec<T>& v, T& element) { return added(v.try_push_back(std::move(element))); });
  if constexpr (copyable<T>) {
    check("try_push_back(const T&)",
          [](Vec<T>& v, T& element) { return added(v.try_push_back(std::as_const(element))); });
  }
}

TYPED_TEST(EachKind, UncheckedAppendsReturnTheNewElement) {
  using T = TypeParam;
  Vec<T> vector;
  EXPECT_EQ(std::addressof(vector.unchecked_emplace_back(make<T>(1))), vector.data());
  EXPECT_EQ(std::addressof(vector.unchecked_push_back(make<T>(2))), vector.data() + 1);
  if constexpr (copyable<T>) {
    const T element = make<T>(3);
    EXPECT_EQ(std::addressof(vector.unchecked_push_back(element)), vector.data() + 2);
    expect_contents(vector, {1, 2, 3});
  } else {
    expect_contents(vector, {1, 2});
  }
  expect_live<T>(vector);
}

TYPED_TEST(EachKind, AppendsRangesWholeOrNotAtAll) {
  using T = TypeParam;
  for (std::size_t had = 0; had <= capacity; ++had) {
    for (std::size_t n = 0; n <= capacity + 1; ++n) {
      SCOPED_TRACE(testing::Message() << had << " elements, appending " << n);
      std::vector<int> model = filled_values(had);
      const std::vector<int> added = numbers(n);
      model.insert(model.end(), added.begin(), added.end());
      // append(vector, source) appends the elements of source.
      const auto check = [&](const char* form, auto append) {
        SCOPED_TRACE(form);
        Vec<T> vector = filled<T>(had);
        std::vector<T> from = source<T>(n);
        if (model.size() <= capacity) {
          append(vector, from);
          expect_contents(vector, model);
        } else {
          expect_refused(vector, full, [&] { append(vector, from); });
        }
        expect_live<T>(vector, from);
      };
      check("append_range",
            [](Vec<T>& v, std::vector<T>& from) { v.append_range(elements(from)); });
      check("append_range from a single pass", [](Vec<T>& v, std::vector<T>& from) {
        Cursor<T> cursor = cursor_over(from);
        v.append_range(single_pass_range(cursor));
      });
    }
  }
}

TYPED_TEST(EachKind, TryAppendRangeReturnsWhatDidNotFit) {
  using T = TypeParam;
  for (std::size_t had = 0; had <= capacity; ++had) {
    for (std::size_t n = 0; n <= capacity + 1; ++n) {
      SCOPED_TRACE(testing::Message() << had << " elements, appending " << n);
      const std::size_t taken = std::min(n, capacity - had);
      std::vector<int> model = filled_values(had);
      const std::vector<int> added = numbers(taken);
      model.insert(model.end(), added.begin(), added.end());

      Vec<T> vector = filled<T>(had);
      std::vector<T> from = source<T>(n);
      auto&& range = elements(from);
      const auto rest = vector.try_append_range(range);
      EXPECT_EQ(rest - range.begin(), static_cast<std::ptrdiff_t>(taken));
      expect_contents(vector, model);

      Vec<T> once = filled<T>(had);
      std::vector<T> once_from = source<T>(n);
      Cursor<T> cursor = cursor_over(once_from);
      auto single = single_pass_range(cursor);
      const auto once_rest = once.try_append_range(single);
      EXPECT_EQ(once_rest.position(), once_from.data() + taken);
      expect_contents(once, model);
      if (taken < n) {
        EXPECT_EQ(read(*once_rest), 100 + static_cast<int>(taken)) << "read past the last taken";
      }
      expect_live<T>(vector, from, once, once_from);
    }
  }
  // A range that does not outlive the call leaves nothing to point into.
  if constexpr (copyable<T>) {
    static_assert(std::is_same_v<decltype(std::declval<Vec<T>&>().try_append_range(source<T>(1))),
                                 std::ranges::dangling>);
  }
}

TYPED_TEST(EachKind, PopsTheLastUntilEmpty) {
  using T = TypeParam;
  Vec<T> vector = filled<T>(capacity);
  for (std::size_t n = capacity; n > 0; --n) {
    vector.pop_back();
    expect_contents(vector, filled_values(n - 1));
    expect_live<T>(vector);
  }
  if constexpr (ours) {  // for the standard's name, a broken precondition
    expect_refused(vector, empty, [&] { vector.pop_back(); });
  }
  vector.push_back(make<T>(5));
  expect_contents(vector, {5});
}

// Every insertion form at every position of every fill level, against the model. insert(vector,
// position) inserts `inserted` and returns what the form returns.
template <typename T, typename Insert>
void check_insertion(const char* form, const std::vector<int>& inserted, Insert insert) {
  SCOPED_TRACE(form);
  for (std::size_t had = 0; had <= capacity; ++had) {
    for (std::size_t at = 0; at <= had; ++at) {
      SCOPED_TRACE(testing::Message()
                   << had << " elements, inserting " << inserted.size() << " at " << at);
      Vec<T> vector = filled<T>(had);
      std::vector<int> model = filled_values(had);
      if (had + inserted.size() > capacity) {
        expect_refused(vector, full, [&] { insert(vector, vector.cbegin() + at); });
      } else {
        const typename Vec<T>::iterator first = insert(vector, vector.cbegin() + at);
        EXPECT_EQ(first, vector.begin() + at);
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(),
                     inserted.end());
        expect_contents(vector, model);
      }
      expect_live<T>(vector);
    }
  }
}

TYPED_TEST(EachKind, InsertsEveryFormAtEveryPosition) {
  using T = TypeParam;
  using Position = typename Vec<T>::const_iterator;
  check_insertion<T>("emplace", {1},
                     [](Vec<T>& v, Position at) { return v.emplace(at, make<T>(1)); });
  check_insertion<T>("insert(T&&)", {1},
                     [](Vec<T>& v, Position at) { return v.insert(at, make<T>(1)); });
  for (std::size_t n = 0; n <= capacity + 1; ++n) {
    SCOPED_TRACE(testing::Message() << n << " new elements");
    check_insertion<T>("insert(first, last)", numbers(n), [n](Vec<T>& v, Position at) {
      std::vector<T> from = source<T>(n);
      auto&& range = elements(from);
      return v.insert(at, range.begin(), range.end());
    });
    check_insertion<T>("insert_range", numbers(n), [n](Vec<T>& v, Position at) {
      std::vector<T> from = source<T>(n);
      return v.insert_range(at, elements(from));
    });
    check_insertion<T>("insert from a single pass", numbers(n), [n](Vec<T>& v, Position at) {
      std::vector<T> from = source<T>(n);
      Cursor<T> cursor = cursor_over(from);
      return v.insert(at, SinglePass<T>(cursor), SinglePass<T>());
    });
    check_insertion<T>("insert_range from a single pass", numbers(n), [n](Vec<T>& v, Position at) {
      std::vector<T> from = source<T>(n);
      Cursor<T> cursor = cursor_over(from);
      return v.insert_range(at, single_pass_range(cursor));
    });
    if constexpr (copyable<T>) {
      check_insertion<T>("insert(n, value)", std::vector<int>(n, 7),
                         [n](Vec<T>& v, Position at) { return v.insert(at, n, make<T>(7)); });
    }
  }
  if constexpr (copyable<T>) {
    check_insertion<T>("insert(const T&)", {1}, [](Vec<T>& v, Position at) {
      const T element = make<T>(1);
      return v.insert(at, element);
    });
    check_insertion<T>("insert(list)", {1, 2}, [](Vec<T>& v, Position at) {
      return v.insert(at, {make<T>(1), make<T>(2)});
    });
  }
}

TYPED_TEST(EachKind, InsertsCopiesOfItsOwnElements) {
  using T = TypeParam;
  if constexpr (copyable<T>) {
    for (std::size_t had = 1; had < capacity; ++had) {
      for (std::size_t at = 0; at <= had; ++at) {
        SCOPED_TRACE(testing::Message() << had << " elements, inserting at " << at);
        Vec<T> vector = filled<T>(had);
        std::vector<int> model = filled_values(had);
        vector.insert(vector.begin() + at, vector.back());
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), model.back());
        expect_contents(vector, model);

        Vec<T> copies = filled<T>(had);
        std::vector<int> copies_model = filled_values(had);
        const std::size_t n = capacity - had;
        copies.insert(copies.begin() + at, n, copies.front());
        copies_model.insert(copies_model.begin() + static_cast<std::ptrdiff_t>(at), n,
                            copies_model.front());
        expect_contents(copies, copies_model);
        expect_live<T>(vector, copies);
      }
    }
  }
}

TYPED_TEST(EachKind, ErasesOneOrARangeAtEveryPosition) {
  using T = TypeParam;
  for (std::size_t had = 0; had <= capacity; ++had) {
    for (std::size_t first = 0; first <= had; ++first) {
      for (std::size_t last = first; last <= had; ++last) {
        SCOPED_TRACE(testing::Message()
                     << had << " elements, erasing [" << first << ", " << last << ")");
        Vec<T> vector = filled<T>(had);
        std::vector<int> model = filled_values(had);
        const auto after = vector.erase(vector.cbegin() + first, vector.cbegin() + last);
        EXPECT_EQ(after, vector.begin() + first);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(first),
                    model.begin() + static_cast<std::ptrdiff_t>(last));
        expect_contents(vector, model);
        expect_live<T>(vector);
      }
      if (first < had) {
        Vec<T> vector = filled<T>(had);
        std::vector<int> model = filled_values(had);
        const auto after = vector.erase(vector.cbegin() + first);
        EXPECT_EQ(after, vector.begin() + first);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(first));
        expect_contents(vector, model);
        expect_live<T>(vector);
      }
    }
    Vec<T> vector = filled<T>(had);
    vector.clear();
    expect_contents(vector, {});
    expect_live<T>(vector);
  }
}

TYPED_TEST(EachKind, SwapsBetweenEveryPairOfSizes) {
  using T = TypeParam;
  for (std::size_t left = 0; left <= capacity; ++left) {
    for (std::size_t right = 0; right <= capacity; ++right) {
      SCOPED_TRACE(testing::Message() << left << " and " << right << " elements");
      Vec<T> one = filled<T>(left);
      std::vector<T> from = source<T>(right);
      Vec<T> other(sv::from_range, elements(from));
      one.swap(other);
      expect_contents(one, numbers(right));
      expect_contents(other, filled_values(left));
      swap(one, other);
      expect_contents(one, filled_values(left));
      expect_contents(other, numbers(right));
      expect_live<T>(one, other, from);
    }
    Vec<T> one = filled<T>(left);
    one.swap(one);
    expect_contents(one, filled_values(left));
  }
}

// ---- comparisons and erasure

TYPED_TEST(EachKind, ComparesLexicographically) {
  using T = TypeParam;
  if constexpr (compares_values<T>) {
    struct Case {
      std::vector<int> left;
      std::vector<int> right;
      std::strong_ordering order = std::strong_ordering::equal;
    };
    // Single digits, so that strings order as the numbers do.
    const std::vector<Case> cases = {
        {{}, {}, std::strong_ordering::equal},
        {{1, 2, 3}, {1, 2, 3}, std::strong_ordering::equal},
        {{}, {1}, std::strong_ordering::less},
        {{1, 2}, {1, 2, 3}, std::strong_ordering::less},
        {{1, 2, 3}, {1, 3}, std::strong_ordering::less},
        {{2}, {1, 9, 9, 9, 9}, std::strong_ordering::greater},
        {{1, 2, 4}, {1, 2, 3, 9}, std::strong_ordering::greater},
    };
    for (const Case& test : cases) {
      SCOPED_TRACE(testing::Message() << test.left.size() << " and " << test.right.size());
      Vec<T> left;
      Vec<T> right;
      for (const int value : test.left) {
        left.push_back(make<T>(value));
      }
      for (const int value : test.right) {
        right.push_back(make<T>(value));
      }
      const std::strong_ordering reversed = std::is_lt(test.order)   ? std::strong_ordering::greater
                                            : std::is_gt(test.order) ? std::strong_ordering::less
                                                                     : test.order;
      EXPECT_EQ(left == right, std::is_eq(test.order));
      EXPECT_EQ(left != right, std::is_neq(test.order));
      EXPECT_TRUE((left <=> right) == test.order);
      EXPECT_TRUE((right <=> left) == reversed);
      EXPECT_EQ(left < right, std::is_lt(test.order));
      EXPECT_EQ(left >= right, std::is_gteq(test.order));
    }
  }
}

TYPED_TEST(EachKind, ErasesByValueAndByPredicate) {
  using T = TypeParam;
  for (std::size_t n = 0; n <= capacity; ++n) {
    SCOPED_TRACE(testing::Message() << n << " elements");
    // 0, 1, 2, 0, 1: the values repeat, and each run of one value is erased together.
    const auto pattern = [n] {
      Vec<T> vector;
      for (std::size_t i = 0; i < n; ++i) {
        vector.push_back(make<T>(static_cast<int>(i % 3)));
      }
      return vector;
    };
    std::vector<int> model;
    for (std::size_t i = 0; i < n; ++i) {
      model.push_back(static_cast<int>(i % 3));
    }
    Vec<T> by_predicate = pattern();
    std::vector<int> predicate_model = model;
    const auto odd = [](int value) { return value % 2 != 0; };
    EXPECT_EQ(erase_if(by_predicate, [&](const T& element) { return odd(read(element)); }),
              std::erase_if(predicate_model, odd));
    expect_contents(by_predicate, predicate_model);
    if constexpr (compares_values<T>) {
      Vec<T> by_value = pattern();
      std::vector<int> value_model = model;
      EXPECT_EQ(erase(by_value, make<T>(0)), std::erase(value_model, 0));
      expect_contents(by_value, value_model);
      expect_live<T>(by_value, by_predicate);
    }
  }
}

// ---- output

TYPED_TEST(EachKind, PrintsWhereTheElementsCanBeWritten) {
  using T = TypeParam;
  if constexpr (std::is_same_v<T, Pair> || !ours) {
    static_assert(!requires(const Vec<T>& vector) { vector.print(); });
  } else if constexpr (!std::is_same_v<T, std::unique_ptr<int>>) {
    std::ostringstream out;
    std::streambuf* const saved = std::cout.rdbuf(out.rdbuf());
    Vec<T>().print();
    filled<T>(3).print();
    std::cout.rdbuf(saved);
    EXPECT_EQ(out.str(), "StackVector contents: \nStackVector contents: 10 20 30 \n");
  }
}

// ---- capacity 0

TYPED_TEST(EachKind, CapacityZeroHoldsNothing) {
  using T = TypeParam;
  using Empty = Tested<T, 0>;
  static_assert(std::is_empty_v<Empty> && std::is_trivially_copyable_v<Empty> &&
                std::is_trivially_default_constructible_v<Empty>);
  Empty vector;
  EXPECT_EQ(vector.begin(), vector.end());
  EXPECT_TRUE(vector.empty());
  EXPECT_EQ(vector.capacity(), 0U);
  std::vector<T> none;
  std::vector<T> one = source<T>(1);
  expect_refused(vector, full, [&] { vector.emplace_back(); });
  expect_refused(vector, full, [&] { vector.push_back(make<T>(1)); });
  expect_refused(vector, full, [&] { vector.insert(vector.begin(), make<T>(1)); });
  expect_refused(vector, full, [&] { vector.append_range(elements(one)); });
  expect_refused(vector, full, [&] { vector.resize(1); });
  expect_refused(vector, full, [&] { vector.reserve(1); });
  expect_refused(vector, full, [&] { static_cast<void>(Empty(1)); });
  expect_refused(vector, full, [&] { static_cast<void>(Empty(sv::from_range, elements(one))); });
  expect_refused(vector, testing_kinds::index_refusal(0, 0),
                 [&] { static_cast<void>(vector.at(0)); });
  if constexpr (ours) {
    expect_refused(vector, empty, [&] { vector.pop_back(); });
  }
  {
    T element = make<T>(1);
    EXPECT_EQ(added(vector.try_push_back(std::move(element))), nullptr);
    EXPECT_EQ(read(element), 1);  // NOLINT(bugprone-use-after-move): a refusal must not take it
  }
  EXPECT_EQ(added(vector.try_emplace_back()), nullptr);
  auto&& range = elements(one);
  EXPECT_TRUE(vector.try_append_range(range) == range.begin());
  vector.append_range(elements(none));
  vector.resize(0);
  vector.clear();
  Empty other(sv::from_range, elements(none));
  vector.swap(other);
  EXPECT_TRUE(vector == other);
  expect_contents(vector, {});
  expect_live<T>(one);
}

}  // namespace
