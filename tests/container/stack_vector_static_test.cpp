// Compile-time facts: the special members are trivial, deleted or noexcept exactly as the element
// type's are; the object is its elements and a count; the iterators are contiguous; and whole
// sequences of operations run in constant expressions.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <type_traits>
#include <utility>

#include "container_testing.hpp"
#include "counted.hpp"
#include "stack_vector"

namespace {

using testing_kinds::Pair;

// Element types, each for a branch of the rules below.
struct NoDefault {  // trivially copyable, not default-constructible
  explicit NoDefault(int initial) : value(initial) {}
  int value;
};
struct Defaulted {  // trivially copyable, not trivially default-constructible
  int value = -1;
  friend constexpr bool operator==(const Defaulted&, const Defaulted&) = default;
  // NOLINTNEXTLINE(modernize-use-nullptr): the defaulted comparison compares with a literal 0
  friend constexpr auto operator<=>(const Defaulted&, const Defaulted&) = default;
};
struct ConstMember {  // trivially copyable, not assignable
  const int value;
};
// NOLINTBEGIN(*-use-equals-default,cert-oop54-cpp,*-special-member-functions,*-noexcept-move-*)
// Special members as odd as the rules allow, on purpose.
struct CopiedByHand {  // copyable, nothing trivial but destruction; moves are copies
  CopiedByHand() = default;
  CopiedByHand(const CopiedByHand& /*other*/) {}
  CopiedByHand& operator=(const CopiedByHand& /*other*/) { return *this; }
  ~CopiedByHand() = default;
};
struct MovedTrivially {  // copied by hand, moved trivially
  MovedTrivially() = default;
  MovedTrivially(const MovedTrivially& /*other*/) {}
  MovedTrivially(MovedTrivially&&) = default;
  MovedTrivially& operator=(const MovedTrivially& /*other*/) { return *this; }
  MovedTrivially& operator=(MovedTrivially&&) = default;
  ~MovedTrivially() = default;
};
struct Destroyed {  // copied trivially, destroyed by hand
  int value;
  Destroyed(const Destroyed&) = default;
  Destroyed& operator=(const Destroyed&) = default;
  ~Destroyed() {}  // not trivial
};
struct Immovable {  // neither copied nor moved
  Immovable() = default;
  Immovable(const Immovable&) = delete;
  Immovable& operator=(const Immovable&) = delete;
  ~Immovable() = default;
};
struct ThrowingMove {  // moves may throw
  ThrowingMove() = default;
  ThrowingMove(const ThrowingMove& /*other*/) {}
  ThrowingMove(ThrowingMove&& /*other*/) noexcept(false) {}
  ThrowingMove& operator=(const ThrowingMove& /*other*/) { return *this; }
  ThrowingMove& operator=(ThrowingMove&& /*other*/) noexcept(false) { return *this; }
  ~ThrowingMove() = default;
};
struct TriviallyMoveOnly {  // trivially copyable, and never copied
  TriviallyMoveOnly() = default;
  TriviallyMoveOnly(const TriviallyMoveOnly&) = delete;
  TriviallyMoveOnly(TriviallyMoveOnly&&) = default;
  TriviallyMoveOnly& operator=(const TriviallyMoveOnly&) = delete;
  TriviallyMoveOnly& operator=(TriviallyMoveOnly&&) = default;
  ~TriviallyMoveOnly() = default;
  int value = 0;
};
// NOLINTEND(*-use-equals-default,cert-oop54-cpp,*-special-member-functions,*-noexcept-move-*)
struct alignas(32) Aligned {
  char value;
};

template <typename V>
concept swaps = requires(V& left, V& right) { left.swap(right); };

// With no room, nothing of T is made: every member compiles whatever T is.
template <typename T>
constexpr bool holds_nothing() {
  using None = testing_kinds::Tested<T, 0>;
  None none(0);
  const None copy = none;
  None other;
  other = copy;
  none.swap(other);
  swap(none, other);
  none.resize(0);
  return none.empty() && other.empty();
}

// What the standard's fixed-capacity vector promises for each special member, in terms of T's.
template <typename T, std::size_t N = 3>
constexpr bool follows_its_element() {
  using V = testing_kinds::Tested<T, N>;
  static_assert(std::is_trivially_copy_constructible_v<V> ==
                std::is_trivially_copy_constructible_v<T>);
  static_assert(std::is_trivially_move_constructible_v<V> ==
                std::is_trivially_move_constructible_v<T>);
  static_assert(std::is_trivially_destructible_v<V> == std::is_trivially_destructible_v<T>);
  static_assert(std::is_trivially_copy_assignable_v<V> ==
                (std::is_trivially_destructible_v<T> && std::is_trivially_copy_constructible_v<T> &&
                 std::is_trivially_copy_assignable_v<T>));
  static_assert(std::is_trivially_move_assignable_v<V> ==
                (std::is_trivially_destructible_v<T> && std::is_trivially_move_constructible_v<T> &&
                 std::is_trivially_move_assignable_v<T>));
  static_assert(std::is_trivially_copyable_v<V> == std::is_trivially_copyable_v<T>);

  static_assert(std::is_copy_constructible_v<V> == std::is_copy_constructible_v<T>);
  static_assert(std::is_move_constructible_v<V> == std::is_move_constructible_v<T>);
  static_assert(std::is_copy_assignable_v<V> ==
                (std::is_copy_constructible_v<T> && std::is_copy_assignable_v<T>));
  static_assert(std::is_move_assignable_v<V> ==
                (std::is_move_constructible_v<T> && std::is_move_assignable_v<T>));

  static_assert(std::is_nothrow_default_constructible_v<V>);
  static_assert(std::is_nothrow_move_constructible_v<V> == std::is_nothrow_move_constructible_v<T>);
  if constexpr (std::is_move_assignable_v<V>) {
    static_assert(
        std::is_nothrow_move_assignable_v<V> ==
        (std::is_nothrow_move_assignable_v<T> && std::is_nothrow_move_constructible_v<T>));
  }
  if constexpr (std::is_swappable_v<T>) {
    static_assert(std::is_nothrow_swappable_v<V> ==
                  (std::is_nothrow_swappable_v<T> && std::is_nothrow_move_constructible_v<T>));
  }
  static_assert(swaps<V> == (std::is_swappable_v<T> && std::is_move_constructible_v<T>));
  static_assert(std::is_swappable_v<V> ==
                (std::is_swappable_v<T> && std::is_move_constructible_v<T>));

  // With no room, there is nothing to copy, move, swap or destroy.
  using None = testing_kinds::Tested<T, 0>;
  static_assert(std::is_empty_v<None> && std::is_trivially_copyable_v<None> &&
                std::is_trivially_default_constructible_v<None>);
  static_assert(std::is_copy_constructible_v<None> && std::is_copy_assignable_v<None>);
  static_assert(std::is_nothrow_swappable_v<None> && swaps<None>);
  static_assert(holds_nothing<T>());
  return true;
}
static_assert(follows_its_element<int>());
static_assert(follows_its_element<Pair>());
static_assert(follows_its_element<std::string>());
static_assert(follows_its_element<std::unique_ptr<int>>());
static_assert(follows_its_element<counted::Counted>());
static_assert(follows_its_element<NoDefault>());
static_assert(follows_its_element<Defaulted>());
static_assert(follows_its_element<ConstMember>());
static_assert(follows_its_element<CopiedByHand>());
static_assert(follows_its_element<MovedTrivially>());
static_assert(follows_its_element<Destroyed>());
static_assert(follows_its_element<Immovable>());
static_assert(follows_its_element<TriviallyMoveOnly>());
static_assert(follows_its_element<ThrowingMove>());
static_assert(follows_its_element<Aligned>());
static_assert(follows_its_element<int, 1 << 20>());

// Nothing beyond the elements and one count. StackVector's count is a size_t, as its data model
// has it; inplace_vector's is the narrowest unsigned type that holds N, and any widening of it
// must cost no byte.
template <typename T, std::size_t N, typename Count>
struct ElementsAndCount {
  T elements[N];  // NOLINT(*-avoid-c-arrays): the layout being compared with
  Count count;
};
template <std::size_t N>
using narrowest_count = std::conditional_t<
    N <= 0xff, unsigned char,
    std::conditional_t<N <= 0xffff, unsigned short,
                       std::conditional_t<N <= 0xffffffff, unsigned int, std::size_t>>>;
template <typename T, std::size_t N>
constexpr bool no_overhead() {
  using Count = std::conditional_t<testing_kinds::ours, std::size_t, narrowest_count<N>>;
  return sizeof(testing_kinds::Tested<T, N>) == sizeof(ElementsAndCount<T, N, Count>) &&
         alignof(testing_kinds::Tested<T, N>) == alignof(ElementsAndCount<T, N, Count>);
}
static_assert(no_overhead<char, 3>() && no_overhead<int, 5>() && no_overhead<Pair, 5>());
static_assert(no_overhead<std::string, 5>() && no_overhead<std::unique_ptr<int>, 5>());
static_assert(no_overhead<counted::Counted, 5>() && no_overhead<Aligned, 3>());
static_assert(no_overhead<std::size_t, 4>() && no_overhead<long, 4>() &&
              no_overhead<int, 1 << 20>() && no_overhead<char, 255>() && no_overhead<char, 256>() &&
              no_overhead<std::uint16_t, 100>() && no_overhead<std::uint16_t, 0x10000>());
static_assert(testing_kinds::ours || (sizeof(sv::inplace_vector<char, 3>) <= 4 &&
                                      sizeof(sv::inplace_vector<std::uint8_t, 255>) <= 256 &&
                                      sizeof(sv::inplace_vector<std::uint16_t, 100>) <= 202 &&
                                      sizeof(sv::inplace_vector<int, 3>) <= 16));

// The try_ forms return the draft's optional<reference> where the library has optional<T&>
// (libc++ 22 in C++26), and a pointer before it.
#if defined(__cpp_lib_optional) && __cpp_lib_optional >= 202506L
template <typename T>
using TryResult = std::optional<T&>;
#else
template <typename T>
using TryResult = T*;
#endif
template <typename T>
constexpr bool tries_return_the_element() {
  using V = testing_kinds::Tested<T, 2>;
  return std::is_same_v<decltype(std::declval<V&>().try_emplace_back()), TryResult<T>> &&
         std::is_same_v<decltype(std::declval<V&>().try_push_back(std::declval<T>())),
                        TryResult<T>>;
}
static_assert(tries_return_the_element<int>() && tries_return_the_element<std::string>());

// The standard's member types, and contiguous iterators.
template <typename T>
constexpr bool iterates_contiguously() {
  using V = testing_kinds::Tested<T, 4>;
  static_assert(std::is_same_v<typename V::value_type, T>);
  static_assert(std::is_same_v<typename V::reference, T&>);
  static_assert(std::is_same_v<typename V::const_reference, const T&>);
  static_assert(std::is_same_v<typename V::pointer, T*>);
  static_assert(std::is_same_v<typename V::const_pointer, const T*>);
  static_assert(std::is_same_v<typename V::size_type, std::size_t>);
  static_assert(std::is_same_v<typename V::difference_type, std::ptrdiff_t>);
  static_assert(std::contiguous_iterator<typename V::iterator>);
  static_assert(std::contiguous_iterator<typename V::const_iterator>);
  static_assert(
      std::is_same_v<typename V::reverse_iterator, std::reverse_iterator<typename V::iterator>>);
  static_assert(std::is_same_v<typename V::const_reverse_iterator,
                               std::reverse_iterator<typename V::const_iterator>>);
  static_assert(std::ranges::contiguous_range<V> && std::ranges::sized_range<V>);
  static_assert(std::ranges::contiguous_range<const V> && std::ranges::sized_range<const V>);
  static_assert(
      std::is_same_v<decltype(std::declval<const V&>().begin()), typename V::const_iterator>);
  return true;
}
static_assert(iterates_contiguously<int>() && iterates_contiguously<std::string>() &&
              iterates_contiguously<std::unique_ptr<int>>());

// Ordering is the element's where it has <=>, weak from < alone, and absent without either.
struct OnlyLess {
  int value;
  friend bool operator<(const OnlyLess& left, const OnlyLess& right) {
    return left.value < right.value;
  }
};
struct Unordered {
  int value;
};
static_assert(std::is_same_v<std::compare_three_way_result_t<testing_kinds::Tested<int, 2>>,
                             std::strong_ordering>);
static_assert(std::is_same_v<std::compare_three_way_result_t<testing_kinds::Tested<double, 2>>,
                             std::partial_ordering>);
static_assert(std::is_same_v<decltype(std::declval<const testing_kinds::Tested<OnlyLess, 2>&>() <=>
                                      std::declval<const testing_kinds::Tested<OnlyLess, 2>&>()),
                             std::weak_ordering>);
template <typename V>
concept three_way = requires(const V& vector) {
  vector <=> vector;  // NOLINT(misc-redundant-expression)
};
static_assert(three_way<testing_kinds::Tested<OnlyLess, 2>> &&
              !three_way<testing_kinds::Tested<Unordered, 2>>);

// Element types for constant evaluation, beside int, Pair and Defaulted: one for each row of the
// table in docs/container.md of what each compiler can evaluate.
// NOLINTBEGIN(*-use-equals-default,*-special-member-functions,cert-oop54-cpp)
struct SlowDefault {  // trivially copyable; its default constructor is constexpr, not noexcept
  constexpr SlowDefault() noexcept(false) : value(-1) {}
  constexpr explicit SlowDefault(int initial) : value(initial) {}
  int value;
  friend constexpr bool operator==(const SlowDefault&, const SlowDefault&) = default;
  // NOLINTNEXTLINE(modernize-use-nullptr): the defaulted comparison compares with a literal 0
  friend constexpr auto operator<=>(const SlowDefault&, const SlowDefault&) = default;
};
struct Bare {  // trivially copyable; no default constructor
  constexpr explicit Bare(int initial) : value(initial) {}
  int value;
  friend constexpr bool operator==(const Bare&, const Bare&) = default;
  // NOLINTNEXTLINE(modernize-use-nullptr): the defaulted comparison compares with a literal 0
  friend constexpr auto operator<=>(const Bare&, const Bare&) = default;
};
struct Literal {  // a literal type that is not trivially copyable
  constexpr Literal() : value(-1) {}
  constexpr explicit Literal(int initial) : value(initial) {}
  constexpr Literal(const Literal& other) : value(other.value) {}
  constexpr Literal& operator=(const Literal& other) {
    value = other.value;
    return *this;
  }
  constexpr ~Literal() {}
  int value;
  friend constexpr bool operator==(const Literal&, const Literal&) = default;
  // NOLINTNEXTLINE(modernize-use-nullptr): the defaulted comparison compares with a literal 0
  friend constexpr auto operator<=>(const Literal&, const Literal&) = default;
};
struct BareLiteral : Literal {  // the same without a default constructor
  constexpr explicit BareLiteral(int initial) : Literal(initial) {}
};
// NOLINTEND(*-use-equals-default,*-special-member-functions,cert-oop54-cpp)

template <typename T>
constexpr T element(int value) {
  if constexpr (std::is_same_v<T, Pair>) {
    return Pair{value, -value};
  } else if constexpr (std::is_same_v<T, std::string>) {
    return std::string(1, static_cast<char>('0' + value));
  } else {
    return T{value};
  }
}

template <typename T>
constexpr bool whole_interface_at_compile_time() {
  using V = testing_kinds::Tested<T, 6>;
  const auto e = element<T>;
  V vector{e(1), e(2), e(3)};
  vector.push_back(e(4));                                       // 1 2 3 4
  vector.insert(vector.begin() + 1, e(9));                      // 1 9 2 3 4
  vector.erase(vector.begin() + 2);                             // 1 9 3 4
  vector.resize(2, e(0));                                       // 1 9
  vector.resize(4, e(7));                                       // 1 9 7 7
  V other(2, e(5));                                             // 5 5
  other.assign({e(8), e(6), e(4)});                             // 8 6 4
  vector.swap(other);                                           // 8 6 4 | 1 9 7 7
  const V copy = vector;                                        // 8 6 4
  vector.insert(vector.end(), other.begin() + 1, other.end());  // 8 6 4 9 7 7
  const bool refused = !vector.try_push_back(e(0));
  vector.erase(vector.begin(), vector.begin() + 1);  // 6 4 9 7 7
  erase(vector, e(7));                               // 6 4 9
  other.pop_back();                                  // 1 9 7
  other.emplace(other.begin(), e(3));                // 3 1 9 7
  V moved = std::move(other);
  moved.append_range(V{e(8), e(6)});  // 3 1 9 7 8 6
  V assigned;
  assigned = moved;
  assigned.assign(2, e(2));  // 2 2
  return refused && vector == V{e(6), e(4), e(9)} && vector < copy && assigned == V(2, e(2)) &&
         moved.size() == 6 && moved.back() == e(6) && moved.at(2) == e(9) &&
         std::is_eq(moved <=> V{e(3), e(1), e(9), e(7), e(8), e(6)}) && *moved.rbegin() == e(6);
}
// Whether the sequence above is a constant expression for T, and if so, right.
template <typename T>
concept evaluates = requires {
  typename std::bool_constant<whole_interface_at_compile_time<T>()>;
} && whole_interface_at_compile_time<T>();

// docs/container.md's table. g++ constructs an element in any slot during constant evaluation;
// clang only in one that holds an object already, so that T{} must be a constant expression, and it
// cannot evaluate libstdc++ 12's std::string at all.
#ifdef __clang__
constexpr bool any_slot = false;
#else
constexpr bool any_slot = true;
#endif
#ifdef _LIBCPP_VERSION
constexpr bool libcxx = true;
#else
constexpr bool libcxx = false;
#endif
static_assert(evaluates<int> && evaluates<Pair> && evaluates<Defaulted> && evaluates<SlowDefault> &&
              evaluates<Literal>);
static_assert(evaluates<Bare> == any_slot && evaluates<BareLiteral> == any_slot);
static_assert(evaluates<std::string> == (any_slot || libcxx));

// A constant of the type, with room left unused.
constexpr testing_kinds::Tested<int, 4> constant{1, 2, 3};
static_assert(constant.size() == 3 && constant[2] == 3 && constant.back() == 3);
constexpr testing_kinds::Tested<Pair, 3> pairs{Pair{1, -1}};
static_assert(pairs.front() == Pair{1, -1} && pairs.size() == 1);
constexpr testing_kinds::Tested<Defaulted, 2> defaulted(1);
static_assert(defaulted.front().value == -1);
constexpr testing_kinds::Tested<SlowDefault, 5> slow(2, SlowDefault(3));
static_assert(slow.size() == 2 && slow[1].value == 3);
constexpr testing_kinds::Tested<Literal, 3> literals(1, Literal(4));
static_assert(literals.size() == 1 && literals[0].value == 4);
constexpr testing_kinds::Tested<int, 0> none{};
static_assert(none.empty() && none.begin() == none.end());

}  // namespace
