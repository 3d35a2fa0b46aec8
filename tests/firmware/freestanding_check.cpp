// Which members of sv::inplace_vector can be called, by the standard's marks: where the
// implementation is freestanding (-ffreestanding sets __STDC_HOSTED__ to 0), every member marked
// freestanding-deleted is not callable and every other member is; where it is hosted, all are.
// Compiled only (-fsyntax-only), both ways, by the host's g++ and by arm-none-eabi-g++.
//
// With FREESTANDING_STACK_VECTOR defined, this file names sv::StackVector instead, which must not
// compile where the implementation is freestanding: its refusals are its behaviour, and they
// need a hosted implementation.
#include <array>
#include <cstddef>
#include <initializer_list>

#include "stack_vector"

#ifdef FREESTANDING_STACK_VECTOR
template class sv::StackVector<int, 4>;
#else
namespace {

constexpr bool hosted = __STDC_HOSTED__ != 0;

using V = sv::inplace_vector<int, 4>;
using Range = std::array<int, 2>;

// Each requires-expression depends on Vector, so that a member that cannot be called makes it
// false instead of making this file ill-formed.
template <typename Vector>
concept sized_constructor = requires(std::size_t n) { Vector(n); };
template <typename Vector>
concept sized_value_constructor = requires(std::size_t n, const int& value) { Vector(n, value); };
template <typename Vector>
concept iterator_constructor = requires(const int* first) { Vector(first, first); };
template <typename Vector>
concept range_constructor = requires(const Range& range) { Vector(sv::from_range, range); };
template <typename Vector>
concept list_constructor = requires(std::initializer_list<int> list) { Vector(list); };
template <typename Vector>
concept list_assignment =
    requires(Vector& vector, std::initializer_list<int> list) { vector = list; };
template <typename Vector>
concept assign_iterators =
    requires(Vector& vector, const int* first) { vector.assign(first, first); };
template <typename Vector>
concept assign_range = requires(Vector& vector, const Range& range) { vector.assign_range(range); };
template <typename Vector>
concept assign_copies =
    requires(Vector& vector, std::size_t n, const int& value) { vector.assign(n, value); };
template <typename Vector>
concept assign_list =
    requires(Vector& vector, std::initializer_list<int> list) { vector.assign(list); };
template <typename Vector>
concept resize = requires(Vector& vector, std::size_t n) { vector.resize(n); };
template <typename Vector>
concept resize_with_value =
    requires(Vector& vector, std::size_t n, const int& value) { vector.resize(n, value); };
template <typename Vector>
concept reserve = requires(std::size_t n) { Vector::reserve(n); };
template <typename Vector>
concept at = requires(Vector& vector, std::size_t n) { vector.at(n); };
template <typename Vector>
concept const_at = requires(const Vector& vector, std::size_t n) { vector.at(n); };
template <typename Vector>
concept emplace_back = requires(Vector& vector) { vector.emplace_back(1); };
template <typename Vector>
concept push_back_copy = requires(Vector& vector, const int& value) { vector.push_back(value); };
template <typename Vector>
concept push_back_move =
    requires(Vector& vector, int&& value) { vector.push_back(static_cast<int&&>(value)); };
template <typename Vector>
concept append_range = requires(Vector& vector, const Range& range) { vector.append_range(range); };
template <typename Vector>
concept emplace = requires(Vector& vector) { vector.emplace(vector.cbegin(), 1); };
template <typename Vector>
concept insert_copy =
    requires(Vector& vector, const int& value) { vector.insert(vector.cbegin(), value); };
template <typename Vector>
concept insert_move = requires(Vector& vector, int&& value) {
  vector.insert(vector.cbegin(), static_cast<int&&>(value));
};
template <typename Vector>
concept insert_copies = requires(Vector& vector, std::size_t n, const int& value) {
  vector.insert(vector.cbegin(), n, value);
};
template <typename Vector>
concept insert_iterators =
    requires(Vector& vector, const int* first) { vector.insert(vector.cbegin(), first, first); };
template <typename Vector>
concept insert_range =
    requires(Vector& vector, const Range& range) { vector.insert_range(vector.cbegin(), range); };
template <typename Vector>
concept insert_list = requires(Vector& vector, std::initializer_list<int> list) {
  vector.insert(vector.cbegin(), list);
};

static_assert(sized_constructor<V> == hosted && sized_value_constructor<V> == hosted);
static_assert(iterator_constructor<V> == hosted && range_constructor<V> == hosted);
static_assert(list_constructor<V> == hosted && list_assignment<V> == hosted);
static_assert(assign_iterators<V> == hosted && assign_range<V> == hosted);
static_assert(assign_copies<V> == hosted && assign_list<V> == hosted);
static_assert(resize<V> == hosted && resize_with_value<V> == hosted && reserve<V> == hosted);
static_assert(at<V> == hosted && const_at<V> == hosted);
static_assert(emplace_back<V> == hosted && push_back_copy<V> == hosted);
static_assert(push_back_move<V> == hosted && append_range<V> == hosted);
static_assert(emplace<V> == hosted && insert_copy<V> == hosted && insert_move<V> == hosted);
static_assert(insert_copies<V> == hosted && insert_iterators<V> == hosted);
static_assert(insert_range<V> == hosted && insert_list<V> == hosted);

// What stays everywhere: the rest of the interface, called once each.
template <typename Vector>
concept kept = requires(Vector& vector, const Vector& other, const Vector& another,
                        const int& value, int&& moved, const Range& range) {
  Vector();
  Vector(other);
  Vector(static_cast<Vector&&>(vector));
  vector = other;
  vector = static_cast<Vector&&>(vector);
  vector.begin();
  vector.end();
  other.cbegin();
  other.cend();
  vector.rbegin();
  vector.rend();
  other.crbegin();
  other.crend();
  other.empty();
  other.size();
  Vector::max_size();
  Vector::capacity();
  Vector::shrink_to_fit();
  vector[0];
  other[0];
  vector.front();
  other.back();
  vector.data();
  other.data();
  vector.pop_back();
  vector.try_emplace_back(1);
  vector.try_push_back(value);
  vector.try_push_back(static_cast<int&&>(moved));
  vector.try_append_range(range);
  vector.unchecked_emplace_back(1);
  vector.unchecked_push_back(value);
  vector.unchecked_push_back(static_cast<int&&>(moved));
  vector.erase(other.cbegin());
  vector.erase(other.cbegin(), other.cend());
  vector.swap(vector);
  vector.clear();
  other == another;
  other <=> another;
  swap(vector, vector);
  erase(vector, value);
  erase_if(vector, [](int element) { return element < 0; });
};
static_assert(kept<V>);

// And in a constant expression, by the kept members alone.
constexpr bool usable_in_a_constant_expression() {
  V vector;
  vector.unchecked_push_back(3);
  vector.try_emplace_back(1);
  const Range more{4, 1};
  vector.try_append_range(more);
  vector.erase(vector.begin() + 1);
  vector.pop_back();
  return vector.size() == 2 && vector[0] == 3 && vector.back() == 4;
}
static_assert(usable_in_a_constant_expression());

}  // namespace
#endif
