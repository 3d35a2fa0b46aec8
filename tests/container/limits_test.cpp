// The edges that adopting the container found: ranges of unknown length that go on and on, a
// length wider than size_t, element types and iterators that take over & and the comma, a
// single-pass range that knows its size, C++20 iterators without a category, explicit
// instantiation, and the standard's range tag.
#include <gtest/gtest.h>

#include <array>
#include <compare>
#include <cstddef>
#include <iterator>
#include <limits>
#include <memory>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>
#include <version>

#include "container_testing.hpp"
#include "stack_vector"

namespace {

using namespace testing_kinds;  // NOLINT(google-build-using-namespace): the tests' vocabulary

__extension__ using wide = __int128;

using Small = Tested<int, 4>;

// How far a container went into a range: the iterators' increments and dereferences.
struct Walk {
  std::size_t steps = 0;
  std::size_t reads = 0;
};

// The naturals 0, 1, 2, ... as a forward iterator that scores in a Walk. Sized, it can tell the
// distance between two of its positions without walking it.
template <typename Difference, bool Sized>
class Naturals {
 public:
  using iterator_concept = std::forward_iterator_tag;
  using iterator_category = std::forward_iterator_tag;
  using value_type = int;
  using difference_type = Difference;
  using reference = int;
  using pointer = void;

  Naturals() = default;
  Naturals(Walk& walk, Difference position) : walk_(&walk), position_(position) {}
  int operator*() const {
    ++walk_->reads;
    return static_cast<int>(position_);
  }
  Naturals& operator++() {
    ++walk_->steps;
    ++position_;
    return *this;
  }
  // NOLINTNEXTLINE(cert-dcl21-cpp): a forward iterator's i++ is a copy of its own type
  Naturals operator++(int) {
    Naturals before = *this;
    ++*this;
    return before;
  }
  friend bool operator==(const Naturals& left, const Naturals& right) {
    return left.position_ == right.position_;
  }
  template <bool Measured = Sized, typename = std::enable_if_t<Measured>>
  friend Difference operator-(const Naturals& left, const Naturals& right) {
    return left.position_ - right.position_;
  }

 private:
  Walk* walk_ = nullptr;
  Difference position_ = 0;
};

using Unsized = Naturals<std::ptrdiff_t, false>;
using Wide = Naturals<wide, true>;
static_assert(std::forward_iterator<Unsized> && !std::sized_sentinel_for<Unsized, Unsized>);
static_assert(std::forward_iterator<Wide> && std::sized_sentinel_for<Wide, Wide>);
static_assert(std::ranges::sized_range<Span<Wide>>);

// 0, 1, ... up to `end` as a C++20 input iterator and no more: move-only, no iterator category,
// and a postfix increment that returns nothing, so that it is no C++17 iterator at all.
class Once {
 public:
  using iterator_concept = std::input_iterator_tag;
  using value_type = int;
  using difference_type = std::ptrdiff_t;

  Once(Walk& walk, int position, int end) : walk_(&walk), position_(position), end_(end) {}
  Once(const Once&) = delete;
  Once& operator=(const Once&) = delete;
  Once(Once&&) = default;
  Once& operator=(Once&&) = default;
  ~Once() = default;
  int operator*() const {
    ++walk_->reads;
    return position_;
  }
  Once& operator++() {
    ++walk_->steps;
    ++position_;
    return *this;
  }
  void operator++(int) { ++*this; }
  friend bool operator==(const Once& left, const Once& right) {
    return left.position_ == right.position_;
  }
  friend bool operator==(const Once& left, std::default_sentinel_t /*end*/) {
    return left.position_ == left.end_;
  }

 private:
  Walk* walk_;
  int position_;
  int end_;
};
static_assert(std::input_iterator<Once> && !std::copyable<Once>);
template <typename It, typename = void>
struct categorised : std::false_type {};
template <typename It>
struct categorised<It, std::void_t<typename std::iterator_traits<It>::iterator_category>>
    : std::true_type {};
static_assert(!categorised<Once>::value);

// A single-pass range that knows its length, as a counted view of a stream does.
struct SizedOnce {
  Walk* walk;
  int length;
  [[nodiscard]] Once begin() const { return {*walk, 0, length}; }
  [[nodiscard]] static std::default_sentinel_t end() { return {}; }
  [[nodiscard]] std::size_t size() const { return static_cast<std::size_t>(length); }
};
static_assert(std::ranges::sized_range<SizedOnce> && !std::ranges::forward_range<SizedOnce>);

// A member that takes a range, or its ends, with the room it has in a Small holding one element.
template <typename R>
struct RangeForm {
  const char* name;
  std::size_t room;
  void (*call)(Small& vector, R& range);
};

template <typename R>
std::vector<RangeForm<R>> range_forms() {
  std::vector<RangeForm<R>> forms{
      {"range constructor", 4,
       [](Small& /*vector*/, R& range) { static_cast<void>(Small(sv::from_range, range)); }},
      {"assign_range", 4, [](Small& vector, R& range) { vector.assign_range(range); }},
      {"insert_range", 3,
       [](Small& vector, R& range) { vector.insert_range(vector.begin(), range); }},
      {"append_range", 3, [](Small& vector, R& range) { vector.append_range(range); }},
  };
  if constexpr (std::ranges::common_range<R>) {
    forms.insert(forms.end(),
                 {
                     {"iterator-pair constructor", 4,
                      // cppcheck-suppress constParameter ; the form's type takes any range
                      [](Small& /*vector*/, R& range) {
                        static_cast<void>(Small(range.begin(), range.end()));
                      }},
                     {"assign(first, last)", 4,
                      // cppcheck-suppress constParameter ; as above
                      [](Small& vector, R& range) { vector.assign(range.begin(), range.end()); }},
                     {"insert(position, first, last)", 3,
                      // cppcheck-suppress constParameter ; as above
                      [](Small& vector, R& range) {
                        vector.insert(vector.begin(), range.begin(), range.end());
                      }},
                 });
  }
  return forms;
}

// Every form, given a range from make_range(walk) that cannot fit, must refuse with nothing
// changed, having stepped at most one element past its room and read no more than that (none,
// where the range's length is known).
template <typename MakeRange>
void expect_every_form_refuses(MakeRange make_range, bool length_known) {
  using R = decltype(make_range(std::declval<Walk&>()));
  for (const RangeForm<R>& form : range_forms<R>()) {
    SCOPED_TRACE(form.name);
    Walk walk;
    R range = make_range(walk);
    Small vector{7};
    expect_refused(vector, full, [&] { form.call(vector, range); });
    EXPECT_LE(walk.steps, form.room + 1);
    EXPECT_LE(walk.reads, length_known ? 0 : form.room + 1);
  }
}

// ---- A forward range of unknown length is walked only one element past the room.

TEST(Limits, UnsizedRangesAreWalkedOnlyPastTheRoom) {
  // Ending at a million, at a number no walk reaches, and never.
  for (const std::ptrdiff_t last :
       {std::ptrdiff_t{1'000'000}, std::numeric_limits<std::ptrdiff_t>::max()}) {
    SCOPED_TRACE(testing::Message() << "ending at " << last);
    const auto numbers = [last](Walk& walk) { return Span<Unsized>{{walk, 0}, {walk, last}}; };
    expect_every_form_refuses(numbers, false);
  }
  expect_every_form_refuses(
      [](Walk& walk) {
        return Span<Unsized, std::unreachable_sentinel_t>{{walk, 0}, std::unreachable_sentinel};
      },
      false);
}

// clang before 16 cannot compile the views of g++ 12's standard library.
#if !defined(__clang__) || __clang_major__ >= 16 || defined(_LIBCPP_VERSION)
TEST(Limits, FilteredIotaIsWalkedOnlyPastTheRoom) {
  int tests = 0;
  const auto even = [&tests](int number) {
    ++tests;
    return number % 2 == 0;
  };
  Small vector;
  expect_refused(vector, full, [&] {
    vector.append_range(std::views::iota(0, 1'000'000) | std::views::filter(even));
  });
  EXPECT_LE(tests, 2 * (4 + 1));  // every other number passes
}
#endif

// ---- A length wider than size_t is not cut down to fit.

TEST(Limits, LengthsWiderThanSizeTAreRefused) {
  expect_every_form_refuses(
      [](Walk& walk) {
        const wide length = (wide{1} << 64) + 2;  // 2 once cut down to 64 bits
        return Span<Wide>{{walk, 0}, {walk, length}};
      },
      true);
}

TEST(Limits, LengthsWiderThanSizeTThatFitExactlyAreTaken) {
  for (const RangeForm<Span<Wide>>& form : range_forms<Span<Wide>>()) {
    SCOPED_TRACE(form.name);
    Walk walk;
    Span<Wide> range{{walk, 0}, {walk, static_cast<wide>(form.room)}};
    Small vector{7};
    form.call(vector, range);  // the constructors fill one of their own, and must not throw
    if (std::string_view(form.name).find("constructor") == std::string_view::npos) {
      EXPECT_EQ(vector.size(), Small::capacity());
    }
    EXPECT_EQ(walk.reads, form.room);
  }
}

// ---- Lengths that a range's type fixes: those that fit are taken, and a subrange, a tuple of
// its two ends, is no such length. (A longer one must not compile: compile_fail.)

TEST(Limits, LengthsFixedByTheTypeThatFitAreTaken) {
  const std::array<int, 4> four{1, 2, 3, 4};
  const int array[] = {5, 6, 7, 8};  // NOLINT(*-avoid-c-arrays): the case being tested
  Small vector(sv::from_range, four);
  expect_contents(vector, {1, 2, 3, 4});
  vector.assign_range(array);
  expect_contents(vector, {5, 6, 7, 8});
  vector.assign_range(std::span<const int, 4>(four));
  expect_contents(vector, {1, 2, 3, 4});
  const std::array<int, 5> five{};
  expect_refused(vector, full, [&] { vector.assign_range(std::span<const int>(five)); });
#if !defined(__clang__) || __clang_major__ >= 16 || defined(_LIBCPP_VERSION)  // as above
  vector.assign_range(std::views::single(9));
  expect_contents(vector, {9});
  expect_refused(vector, full, [&] { vector.assign_range(std::ranges::subrange(five)); });
#endif
}

// ---- The erasures take the draft's template arguments.

TEST(Limits, ErasuresTakeTheDraftsTemplateArguments) {
  Small vector{1, 2, 1, 3};
  EXPECT_EQ((sv::erase<int, 4>(vector, 1)), 2U);
  expect_contents(vector, {2, 3});
  EXPECT_EQ((sv::erase<int, 4, long>(vector, 3L)), 1U);
  expect_contents(vector, {2});
  EXPECT_EQ((sv::erase_if<int, 4>(vector, [](int element) { return element == 2; })), 1U);
  EXPECT_TRUE(vector.empty());
}

// ---- A single-pass range that knows its size is refused before it is read.

TEST(Limits, SizedSinglePassRangesAreRefusedUnread) {
  expect_every_form_refuses([](Walk& walk) { return SizedOnce{&walk, 5}; }, true);
}

// ---- The iterator-pair forms take C++20 input iterators; integers stay a count and a value.

TEST(Limits, IteratorPairsTakeCppTwentyInputIterators) {
  Walk walk;
  Small vector(Once(walk, 0, 2), Once(walk, 2, 2));
  expect_contents(vector, {0, 1});
  vector.insert(vector.begin(), Once(walk, 5, 7), Once(walk, 7, 7));
  expect_contents(vector, {5, 6, 0, 1});
  vector.assign(Once(walk, 3, 4), Once(walk, 4, 4));
  expect_contents(vector, {3});
  EXPECT_EQ(refusal([&] { static_cast<void>(Small(Once(walk, 0, 5), Once(walk, 5, 5))); }), full);

  expect_contents(Tested<int, 5>(2, 3), {3, 3});
  vector.insert(vector.begin(), 2, 3);
  expect_contents(vector, {3, 3, 3});
  vector.assign(2, 4);
  expect_contents(vector, {4, 4});
}

// ---- & and the comma, taken over for every argument, are never the container's.

// An element type whose & and comma are deleted for any operands that argument-dependent lookup
// ties to it: the element, pointers to it, containers of it. A container that writes &x, or
// a, b, meets them and does not compile. Its text makes it no trivially copyable type, so that
// the container's own copies, moves and swaps run. (It and its iterator each have a namespace:
// two friends of one signature in one namespace would be one function defined twice.)
namespace element {
struct Hostile {
  Hostile() = default;
  // Implicit, so that lists of values read as {1, 2, 3}.
  // cppcheck-suppress noExplicitConstructor
  Hostile(int initial) : value(initial) {}
  template <typename U>
  friend void operator&(U&&) = delete;
  template <typename U, typename V>
  friend void operator,(U&&, V&&) = delete;
  friend bool operator==(const Hostile&, const Hostile&) = default;
  // NOLINTNEXTLINE(modernize-use-nullptr): the defaulted comparison compares with a literal 0
  friend auto operator<=>(const Hostile&, const Hostile&) = default;
  int value = 0;
  std::string text = "hostile";
};
int read(const Hostile& element) { return element.value; }
}  // namespace element
using element::Hostile;

// A forward iterator over Hostile elements that takes over the same operators for itself.
namespace iterator {
class HostileIt {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = Hostile;
  using difference_type = std::ptrdiff_t;
  using reference = const Hostile&;
  using pointer = const Hostile*;

  HostileIt() = default;
  explicit HostileIt(const Hostile* element) : element_(element) {}
  const Hostile& operator*() const { return *element_; }
  HostileIt& operator++() {
    ++element_;
    return *this;
  }
  // NOLINTNEXTLINE(cert-dcl21-cpp): as Naturals'
  HostileIt operator++(int) {
    const HostileIt before = *this;
    ++element_;
    return before;
  }
  friend bool operator==(const HostileIt&, const HostileIt&) = default;
  template <typename U>
  friend void operator&(U&&) = delete;
  template <typename U, typename V>
  friend void operator,(U&&, V&&) = delete;

 private:
  const Hostile* element_ = nullptr;
};
}  // namespace iterator
using iterator::HostileIt;
static_assert(std::forward_iterator<HostileIt>);

TEST(Limits, TakenOverAddressAndCommaAreNeverUsed) {
  using V = Vec<Hostile>;
  const std::array<Hostile, 3> source{1, 2, 3};
  const HostileIt first(source.data());
  const HostileIt last(source.data() + source.size());
  const Span<HostileIt> range{first, last};
  const Hostile nine{9};

  // Every constructor.
  const V defaulted;
  const V counted(2);
  const V copies(2, nine);
  V pair(first, last);
  const V ranged(sv::from_range, range);
  const V listed{1, 2};
  V copied(pair);
  V moved(std::move(copied));
  expect_contents(pair, {1, 2, 3});
  expect_contents(moved, {1, 2, 3});

  // Every assignment, onto itself too.
  V vector;
  vector.assign(first, last);
  vector.assign_range(range);
  vector.assign(2, nine);
  vector.assign({4, 5});
  vector = {6, 7};
  // cppcheck-suppress redundantAssignment ; each form of assignment is what is tried
  vector = ranged;
  V& alias = vector;
  vector = alias;
  vector = std::move(alias);
  vector = std::move(moved);
  expect_contents(vector, {1, 2, 3});

  // Every insertion, and the removals.
  vector.clear();
  vector.emplace_back(1);
  vector.push_back(nine);
  vector.push_back(Hostile{2});
  vector.pop_back();
  vector.emplace(vector.begin(), 3);
  vector.insert(vector.begin(), nine);
  vector.insert(vector.begin(), Hostile{4});
  expect_contents(vector, {4, 9, 3, 1, 9});
  vector.erase(vector.begin(), vector.begin() + 3);
  vector.insert(vector.begin(), 1, nine);
  vector.insert(vector.begin(), first, first);
  vector.insert_range(vector.begin(), Span<HostileIt>{first, first});
  vector.insert(vector.begin(), {5});
  vector.erase(vector.begin());
  vector.append_range(Span<HostileIt>{first, first});
  expect_contents(vector, {9, 1, 9});
  vector.resize(1);
  vector.resize(2, nine);
  EXPECT_NE(added(vector.try_emplace_back(1)), nullptr);
  EXPECT_NE(added(vector.try_push_back(nine)), nullptr);
  EXPECT_TRUE(vector.try_append_range(range) == HostileIt(source.data() + 1));
  EXPECT_EQ(added(vector.try_push_back(Hostile{1})), nullptr);
  expect_contents(vector, {9, 9, 1, 9, 1});
  vector.pop_back();
  vector.pop_back();
  vector.unchecked_emplace_back(2);
  vector.unchecked_push_back(nine);
  EXPECT_EQ(sv::erase(vector, nine), 3U);
  EXPECT_EQ(sv::erase_if(vector, [](const Hostile& element) { return element.value == 2; }), 1U);
  expect_contents(vector, {1});
  expect_refused(vector, full, [&] { vector.insert(vector.begin(), 5, nine); });

  // Swaps, with itself too, and the comparisons.
  vector.swap(pair);
  swap(vector, pair);
  vector.swap(alias);
  swap(vector, alias);
  expect_contents(vector, {1});
  expect_contents(pair, {1, 2, 3});
  EXPECT_FALSE(vector == pair);
  EXPECT_TRUE(vector != listed);
  EXPECT_TRUE(pair == V(sv::from_range, range));
  EXPECT_TRUE(vector < pair);
  EXPECT_TRUE((pair <=> copies) == std::strong_ordering::less);
  EXPECT_TRUE(defaulted.empty() && counted.size() == 2);
}

// ---- The standard's range tag, where the standard library has one.

#ifdef __cpp_lib_containers_ranges
static_assert(std::is_same_v<sv::from_range_t, std::from_range_t>);

TEST(Limits, TheStandardRangeTagSelectsTheRangeConstructor) {
  const std::array<int, 2> values{1, 2};
  expect_contents(Small(std::from_range, values), {1, 2});
}
#endif

// ---- Explicit instantiation: every member a type allows compiles for it.

struct NoDefault {
  explicit NoDefault(int initial) : value(initial) {}
  int value;
};
struct ConstMember {
  const int value;  // cppcheck-suppress unusedStructMember ; there for the type it makes
};
struct Immovable {
  explicit Immovable(int initial) : value(initial) {}
  Immovable(const Immovable&) = delete;
  Immovable& operator=(const Immovable&) = delete;
  Immovable(Immovable&&) = delete;
  Immovable& operator=(Immovable&&) = delete;
  ~Immovable() = default;
  int value;
};
struct Mute {  // no <<, no comparisons
  int value;   // cppcheck-suppress unusedStructMember ; there for the type it makes
};

// What sets a name apart, as its implementation base is built with it.
template <typename Derived, typename T, std::size_t N, typename Policy>
Policy policy_of(const sv::detail::vector_interface<Derived, T, N, Policy>& container);
template <typename V>
using policy_t = decltype(policy_of(std::declval<const V&>()));

}  // namespace

// Each binary builds this file for one name, so each name is instantiated once per binary.
template class sv::TESTED_NAME<std::unique_ptr<int>, 4>;
template class sv::TESTED_NAME<NoDefault, 4>;
template class sv::TESTED_NAME<ConstMember, 4>;
template class sv::TESTED_NAME<Immovable, 4>;
template class sv::TESTED_NAME<Mute, 4>;

// The implementation base too: a name's own members are only its constructors. (clang before 15
// instantiates members whose constraints fail.)
#if !defined(__clang__) || __clang_major__ >= 15
template class sv::detail::vector_interface<Tested<std::unique_ptr<int>, 4>, std::unique_ptr<int>,
                                            4, policy_t<Tested<std::unique_ptr<int>, 4>>>;
template class sv::detail::vector_interface<Tested<NoDefault, 4>, NoDefault, 4,
                                            policy_t<Tested<NoDefault, 4>>>;
template class sv::detail::vector_interface<Tested<ConstMember, 4>, ConstMember, 4,
                                            policy_t<Tested<ConstMember, 4>>>;
template class sv::detail::vector_interface<Tested<Immovable, 4>, Immovable, 4,
                                            policy_t<Tested<Immovable, 4>>>;
template class sv::detail::vector_interface<Tested<Mute, 4>, Mute, 4, policy_t<Tested<Mute, 4>>>;
#endif
