// StackVector and inplace_vector against what a user would write instead: a plain array with a
// count, with the same checks written inline; std::vector with reserve and the same capacity
// rule; and Boost.Container's static_vector, through its own interface (it refuses a full push
// itself; pop_back on an empty one gets the check that StackVector makes, and so does
// inplace_vector's, whose emptiness is a precondition). All of them run the same loops, over int
// and over short strings; a few run over 64 ints, 100 shorts or 255 bytes as well, where
// inplace_vector's count is narrower than StackVector's size_t. Each container is handed whole to
// DoNotOptimize at the start and end of every pass (and between its two halves), as if a caller had
// passed it in and will read it back: inside the pass the compiler may keep whatever it can in
// registers, and it can do so for one container exactly when it can for the others.
//
// BENCH_SIZES=1 prints each benchmark's container size in bytes and runs nothing.
// BENCH_PASSES=N runs every benchmark for exactly N passes, once. Under callgrind each
// benchmark's instructions are written to a dump of their own, named after the benchmark, so
// that two runs with different N give the instructions of one pass (bench/run --matrix).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <boost/container/static_vector.hpp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <type_traits>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

#include "stack_vector"
#include "stack_vector_print.hpp"

namespace {

constexpr std::size_t slots = 1024;
// Insertions and erasures work among this many live elements.
constexpr std::size_t partly = 32;
// Every loop's container starts on a page of its own. Where a local lands depends on the stack
// address the process happens to get, and a block that insert or erase moves across a page
// boundary takes twice as long: unaligned, the same code measured 1.5 to 2 times slower at 2
// of 64 stack offsets.
constexpr std::size_t page = 4096;
// Short enough for std::string to hold it inside itself: no string loop allocates.
constexpr const char* text = "short text";

// Every container of a loop has the same capacity; each type carries its own.
template <typename T, std::size_t N>
using Stack = sv::StackVector<T, N>;
template <typename T, std::size_t N>
using Inplace = sv::inplace_vector<T, N>;
template <typename T, std::size_t N>
using Boost = boost::container::static_vector<T, N>;
// std::vector, given the capacity rule of the others by the loops.
template <typename T, std::size_t N>
struct StdVector : std::vector<T> {
  using std::vector<T>::vector;
  static constexpr std::size_t limit = N;
};

template <typename Vector>
constexpr bool is_std_vector = false;
template <typename T, std::size_t N>
constexpr bool is_std_vector<StdVector<T, N>> = true;
template <typename Vector>
constexpr bool is_static_vector = false;
template <typename T, std::size_t N>
constexpr bool is_static_vector<Boost<T, N>> = true;
template <typename Vector>
constexpr bool is_inplace_vector = false;
template <typename T, std::size_t N>
constexpr bool is_inplace_vector<Inplace<T, N>> = true;

template <typename Vector>
constexpr std::size_t limit_of = Vector::capacity();
template <typename T, std::size_t N>
constexpr std::size_t limit_of<StdVector<T, N>> = N;
template <typename T, std::size_t N>
constexpr std::size_t limit_of<Boost<T, N>> = N;

[[noreturn]] void full_error() { throw std::out_of_range("StackVector is full"); }
[[noreturn]] void empty_error() { throw std::out_of_range("StackVector is empty"); }

// ---- The hand-written equivalents: the same storage, the same checks, the same messages.
// Slots past the count are left unfilled, as StackVector leaves them.

// The elements are 16-byte aligned, as the x86-64 ABI places a local array of 16 bytes or more:
// what a hand-written array and its count, as two locals, get without asking.
template <typename T, std::size_t N>
struct PlainArray {  // NOLINT(cppcoreguidelines-pro-type-member-init,hicpp-member-init)
  using value_type = T;
  static constexpr std::size_t capacity() { return N; }
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-c-arrays,modernize-avoid-c-arrays)
  alignas(sizeof(T) * N >= 16 ? 16 : alignof(T)) T elements[N];
  std::size_t count = 0;
};

template <typename T, std::size_t N>
void push(PlainArray<T, N>& plain, std::type_identity_t<T> value) {
  if (plain.count == N) [[unlikely]] {
    full_error();
  }
  plain.elements[plain.count++] = value;
}

// For int, emplace_back is push_back; the plain array has nothing else to write.
template <typename T, std::size_t N>
void emplace(PlainArray<T, N>& plain, std::type_identity_t<T> value) {
  push(plain, value);
}

template <typename T, std::size_t N>
void pop(PlainArray<T, N>& plain) {
  if (plain.count == 0) [[unlikely]] {
    empty_error();
  }
  --plain.count;
}

// A pop whose emptiness is the caller's to know, as inplace_vector's pop_back.
template <typename T, std::size_t N>
void pop_unchecked(PlainArray<T, N>& plain) {
  --plain.count;
}

// cppcheck-suppress constParameter ; the element returned is written through
template <typename T, std::size_t N>
T& at(PlainArray<T, N>& plain, std::size_t index) {
  if (index >= plain.count) [[unlikely]] {
    throw std::out_of_range("Index out of range");
  }
  return plain.elements[index];
}

// cppcheck-suppress constParameter ; the element returned is written through
template <typename T, std::size_t N>
T& element(PlainArray<T, N>& plain, std::size_t index) {
  return plain.elements[index];
}

template <typename T, std::size_t N>
void insert_at(PlainArray<T, N>& plain, std::size_t index, std::type_identity_t<T> value) {
  if (plain.count == N) [[unlikely]] {
    full_error();
  }
  T* const position = plain.elements + index;
  std::copy_backward(position, plain.elements + plain.count, plain.elements + plain.count + 1);
  *position = value;
  ++plain.count;
}

template <typename T, std::size_t N>
void erase_at(PlainArray<T, N>& plain, std::size_t index) {
  std::copy(plain.elements + index + 1, plain.elements + plain.count, plain.elements + index);
  --plain.count;
}

template <typename T, std::size_t N>
void assign_n(PlainArray<T, N>& plain, std::size_t count, std::type_identity_t<T> value) {
  if (count > N) [[unlikely]] {
    full_error();
  }
  std::fill_n(plain.elements, count, value);
  plain.count = count;
}

// The common elements are exchanged, the longer one's rest copied across.
template <typename T, std::size_t N>
void swap_contents(PlainArray<T, N>& left, PlainArray<T, N>& right) {
  PlainArray<T, N>& shorter = left.count < right.count ? left : right;
  PlainArray<T, N>& longer = left.count < right.count ? right : left;
  std::swap_ranges(shorter.elements, shorter.elements + shorter.count, longer.elements);
  std::copy(longer.elements + shorter.count, longer.elements + longer.count,
            shorter.elements + shorter.count);
  std::swap(left.count, right.count);
}

template <typename T, std::size_t N>
void clear(PlainArray<T, N>& plain) {
  plain.count = 0;
}

// Construction from a contiguous range: one block copy, as std::vector makes.
template <typename T, std::size_t N>
void construct_from(PlainArray<T, N>& plain, const T* first, const T* last) {
  const auto length = static_cast<std::size_t>(last - first);
  if (length > N) [[unlikely]] {
    full_error();
  }
  std::memcpy(plain.elements, first, length * sizeof(T));
  plain.count = length;
}

// Raw slots, each string constructed in place when it arrives and destroyed when it leaves.
struct PlainStrings {
  using value_type = std::string;
  static constexpr std::size_t capacity() { return slots; }
  // NOLINTNEXTLINE(modernize-use-equals-default): = default would be deleted
  PlainStrings() {}
  PlainStrings(const PlainStrings&) = delete;
  PlainStrings(PlainStrings&&) = delete;
  PlainStrings& operator=(const PlainStrings&) = delete;
  PlainStrings& operator=(PlainStrings&&) = delete;
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access)
  ~PlainStrings() { std::destroy_n(elements, count); }
  union {
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-c-arrays,modernize-avoid-c-arrays)
    std::string elements[slots];
  };
  std::size_t count = 0;
};

// NOLINTBEGIN(cppcoreguidelines-pro-type-union-access): the union is the slot array
void push(PlainStrings& plain, const std::string& value) {
  if (plain.count == slots) [[unlikely]] {
    full_error();
  }
  std::construct_at(plain.elements + plain.count, value);
  ++plain.count;
}

void emplace(PlainStrings& plain, const char* value) {
  if (plain.count == slots) [[unlikely]] {
    full_error();
  }
  std::construct_at(plain.elements + plain.count, value);
  ++plain.count;
}

void pop(PlainStrings& plain) {
  if (plain.count == 0) [[unlikely]] {
    empty_error();
  }
  --plain.count;
  std::destroy_at(plain.elements + plain.count);
}

void clear(PlainStrings& plain) {
  std::destroy_n(plain.elements, plain.count);
  plain.count = 0;
}

// Copy assignment: over the live strings first, then the rest constructed or destroyed.
void copy_assign(PlainStrings& target, const PlainStrings& source) {
  const std::size_t common = std::min(target.count, source.count);
  std::copy_n(source.elements, common, target.elements);
  if (target.count > common) {
    std::destroy(target.elements + common, target.elements + target.count);
  } else {
    std::uninitialized_copy(source.elements + common, source.elements + source.count,
                            target.elements + common);
  }
  target.count = source.count;
}
// NOLINTEND(cppcoreguidelines-pro-type-union-access)

// ---- StackVector, std::vector and static_vector, each through its own interface. Where the
// interface leaves a check out that StackVector makes, it is written here: std::vector's
// capacity, and pop_back of an empty std::vector or static_vector.

template <typename Vector>
void check_room(const Vector& vector, std::size_t added) {
  if constexpr (is_std_vector<Vector>) {
    if (added > limit_of<Vector> - vector.size()) [[unlikely]] {
      full_error();
    }
  }
}

template <typename Vector>
void push(Vector& vector, const typename Vector::value_type& value) {
  check_room(vector, 1);
  vector.push_back(value);
}

template <typename Vector, typename Value>
void emplace(Vector& vector, const Value& value) {
  check_room(vector, 1);
  vector.emplace_back(value);
}

template <typename Vector>
void pop(Vector& vector) {
  if constexpr (is_std_vector<Vector> || is_static_vector<Vector> || is_inplace_vector<Vector>) {
    if (vector.empty()) [[unlikely]] {
      empty_error();
    }
  }
  vector.pop_back();
}

// StackVector's pop_back has its refusal; the others' emptiness is a precondition.
template <typename Vector>
void pop_unchecked(Vector& vector) {
  vector.pop_back();
}

template <typename Vector>
auto& at(Vector& vector, std::size_t index) {
  return vector.at(index);
}

template <typename Vector>
auto& element(Vector& vector, std::size_t index) {
  return vector[index];
}

template <typename Vector>
void insert_at(Vector& vector, std::size_t index, typename Vector::value_type value) {
  check_room(vector, 1);
  vector.insert(vector.begin() + static_cast<std::ptrdiff_t>(index), value);
}

template <typename Vector>
void erase_at(Vector& vector, std::size_t index) {
  vector.erase(vector.begin() + static_cast<std::ptrdiff_t>(index));
}

template <typename Vector>
void assign_n(Vector& vector, std::size_t count, typename Vector::value_type value) {
  if constexpr (is_std_vector<Vector>) {
    if (count > limit_of<Vector>) [[unlikely]] {
      full_error();
    }
  }
  vector.assign(count, value);
}

template <typename Vector>
void swap_contents(Vector& left, Vector& right) {
  left.swap(right);
}

template <typename Vector>
void clear(Vector& vector) {
  vector.clear();
}

template <typename Vector>
void copy_assign(Vector& target, const Vector& source) {
  target = source;
}

template <typename Vector, typename T>
void construct_from(Vector& vector, const T* first, const T* last) {
  if constexpr (is_std_vector<Vector>) {
    if (static_cast<std::size_t>(last - first) > limit_of<Vector>) [[unlikely]] {
      full_error();
    }
  }
  std::construct_at(&vector, first, last);
}

// Reserves std::vector's slots, then appends count copies of value.
template <typename Vector, typename Value>
void start(Vector& vector, std::size_t count, const Value& value) {
  if constexpr (is_std_vector<Vector>) {
    vector.reserve(limit_of<Vector>);
  }
  for (std::size_t i = 0; i < count; ++i) {
    push(vector, static_cast<typename Vector::value_type>(value));
  }
}

void count_items(benchmark::State& state, std::size_t per_iteration) {
  state.SetItemsProcessed(state.iterations() *
                          static_cast<benchmark::IterationCount>(per_iteration));
}

// The element a loop writes at step i.
template <typename Vector>
typename Vector::value_type value_at(std::size_t i) {
  return static_cast<typename Vector::value_type>(i);
}

// ---- int: push_back of every slot, then pop_back of every one. Unchecked (PopAll), the pops
// leave emptiness to the caller (inplace_vector's precondition; StackVector's pop_back keeps
// its refusal), and may fold into one subtraction.

template <typename Vector, bool Unchecked = false>
void PushPop(benchmark::State& state) {
  constexpr std::size_t n = limit_of<Vector>;
  alignas(page) Vector vector;
  start(vector, 0, 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vector);
    for (std::size_t i = 0; i < n; ++i) {
      push(vector, value_at<Vector>(i));
    }
    benchmark::DoNotOptimize(vector);
    for (std::size_t i = 0; i < n; ++i) {
      if constexpr (Unchecked) {
        pop_unchecked(vector);
      } else {
        pop(vector);
      }
    }
    benchmark::DoNotOptimize(vector);
  }
  count_items(state, 2 * n);
}

// ---- emplace_back of every slot, then clear

template <typename Vector>
void Emplace(benchmark::State& state) {
  constexpr std::size_t n = limit_of<Vector>;
  alignas(page) Vector vector;
  start(vector, 0, 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vector);
    for (std::size_t i = 0; i < n; ++i) {
      emplace(vector, value_at<Vector>(i));
    }
    benchmark::DoNotOptimize(vector);
    clear(vector);
  }
  count_items(state, n);
}

// ---- reads of every element, through `at` (checked) and operator[] (not)

template <typename Vector>
void AtRead(benchmark::State& state) {
  constexpr std::size_t n = limit_of<Vector>;
  alignas(page) Vector vector;
  start(vector, n, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vector);
    long sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
      sum += at(vector, i);
    }
    benchmark::DoNotOptimize(sum);
  }
  count_items(state, n);
}

template <typename Vector>
void IndexRead(benchmark::State& state) {
  constexpr std::size_t n = limit_of<Vector>;
  alignas(page) Vector vector;
  start(vector, n, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vector);
    long sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
      sum += element(vector, i);
    }
    benchmark::DoNotOptimize(sum);
  }
  count_items(state, n);
}

// ---- writes to every element, through `at` and operator[]

template <typename Vector>
void AtWrite(benchmark::State& state) {
  constexpr std::size_t n = limit_of<Vector>;
  alignas(page) Vector vector;
  start(vector, n, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vector);
    for (std::size_t i = 0; i < n; ++i) {
      at(vector, i) = value_at<Vector>(i);
    }
    benchmark::DoNotOptimize(vector);
  }
  count_items(state, n);
}

template <typename Vector>
void IndexWrite(benchmark::State& state) {
  constexpr std::size_t n = limit_of<Vector>;
  alignas(page) Vector vector;
  start(vector, n, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vector);
    for (std::size_t i = 0; i < n; ++i) {
      element(vector, i) = value_at<Vector>(i);
    }
    benchmark::DoNotOptimize(vector);
  }
  count_items(state, n);
}

// ---- insertion into a partly filled container, at each position in turn; pop_back keeps its
// size. (At one fixed position the loop would measure how the moved block happens to fall on
// cache lines and store buffers, which differs between the stack and the heap.)

template <typename Vector>
void Insert(benchmark::State& state) {
  constexpr std::size_t n = limit_of<Vector>;
  constexpr std::size_t live = std::min(partly, n / 2);
  alignas(page) Vector vector;
  start(vector, live, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vector);
    for (std::size_t i = 0; i < n; ++i) {
      insert_at(vector, i % live, value_at<Vector>(i));
      pop(vector);
    }
    benchmark::DoNotOptimize(vector);
  }
  count_items(state, n);
}

// ---- erasure from a partly filled container, at each position in turn; push_back keeps its
// size

template <typename Vector>
void Erase(benchmark::State& state) {
  constexpr std::size_t n = limit_of<Vector>;
  constexpr std::size_t live = std::min(partly, n / 2);
  alignas(page) Vector vector;
  start(vector, live, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vector);
    for (std::size_t i = 0; i < n; ++i) {
      erase_at(vector, i % live);
      push(vector, value_at<Vector>(i));
    }
    benchmark::DoNotOptimize(vector);
  }
  count_items(state, n);
}

// ---- assign(n, value) of a full container: half of it (the rest goes), then all of it (half
// over live elements, half appended). The container sits where a local lands after one of 8
// bytes, 8 past a 16-byte boundary when it needs no more alignment than that: a fill of aligned
// vector stores is otherwise partly a fill of stores split across cache lines.

template <typename Vector>
struct AfterWord {
  alignas(page) std::uint64_t word = 0;
  Vector vector;
};

template <typename Vector>
void Assign(benchmark::State& state) {
  constexpr std::size_t n = limit_of<Vector>;
  AfterWord<Vector> placed;
  Vector& vector = placed.vector;
  start(vector, n, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vector);
    assign_n(vector, n / 2, 2);
    benchmark::DoNotOptimize(vector);
    assign_n(vector, n, 3);
    benchmark::DoNotOptimize(vector);
  }
  count_items(state, n + n / 2);
}

// ---- swap of two full containers

template <typename Vector>
void Swap(benchmark::State& state) {
  constexpr std::size_t n = limit_of<Vector>;
  alignas(page) Vector left;
  alignas(page) Vector right;
  start(left, n, 1);
  start(right, n, 2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(left);
    benchmark::DoNotOptimize(right);
    swap_contents(left, right);
    benchmark::DoNotOptimize(left);
    benchmark::DoNotOptimize(right);
  }
  count_items(state, n);
}

// ---- construction from a contiguous range of every slot's worth: an iterator pair of
// pointers into an array

template <typename Vector>
void RangeConstruct(benchmark::State& state) {
  using T = typename Vector::value_type;
  constexpr std::size_t n = limit_of<Vector>;
  alignas(page) std::array<T, n> source{};
  std::fill(source.begin(), source.end(), T{1});
  for (auto _ : state) {
    benchmark::DoNotOptimize(source);
    // A union, so that the container's constructor is the only one that runs.
    union Slot {
      Slot() {}
      ~Slot() {}
      Slot(const Slot&) = delete;
      Slot(Slot&&) = delete;
      Slot& operator=(const Slot&) = delete;
      Slot& operator=(Slot&&) = delete;
      Vector vector;
    };
    alignas(page) Slot slot;
    construct_from(slot.vector, source.data(), source.data() + n);
    benchmark::DoNotOptimize(slot.vector);
    std::destroy_at(&slot.vector);
  }
  count_items(state, n);
}

// ---- a copy of a container that holds three ints, as a new object and onto one that holds
// three: what a trivially copyable StackVector pays for copying its whole capacity

constexpr std::size_t copied = 3;

template <typename Vector>
void Copy(benchmark::State& state) {
  alignas(page) Vector source;
  start(source, copied, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(source);
    alignas(page) Vector copy = source;
    benchmark::DoNotOptimize(copy);
  }
}

template <typename Vector>
void CopyAssign(benchmark::State& state) {
  alignas(page) Vector source;
  alignas(page) Vector target;
  start(source, copied, 1);
  start(target, copied, 2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(source);
    benchmark::DoNotOptimize(target);
    copy_assign(target, source);
    benchmark::DoNotOptimize(target);
  }
}

// ---- short strings: push_back of a copy into every slot, then pop_back of every one

template <typename Vector>
void StringPushPop(benchmark::State& state) {
  const std::string value = text;
  alignas(page) Vector vector;
  start(vector, 0, value);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vector);
    for (std::size_t i = 0; i < slots; ++i) {
      push(vector, value);
    }
    benchmark::DoNotOptimize(vector);
    for (std::size_t i = 0; i < slots; ++i) {
      pop(vector);
    }
    benchmark::DoNotOptimize(vector);
  }
  count_items(state, 2 * slots);
}

// ---- emplace_back from a C string into every slot, then clear

template <typename Vector>
void StringEmplace(benchmark::State& state) {
  alignas(page) Vector vector;
  start(vector, 0, std::string());
  for (auto _ : state) {
    benchmark::DoNotOptimize(vector);
    for (std::size_t i = 0; i < slots; ++i) {
      emplace(vector, text);
    }
    benchmark::DoNotOptimize(vector);
    clear(vector);
  }
  count_items(state, slots);
}

// ---- the same emplace_back of every slot, emptied by pop_back instead: against the emplace
// loop, what the pops cost over clear

template <typename Vector>
void StringPop(benchmark::State& state) {
  alignas(page) Vector vector;
  start(vector, 0, std::string());
  for (auto _ : state) {
    benchmark::DoNotOptimize(vector);
    for (std::size_t i = 0; i < slots; ++i) {
      emplace(vector, text);
    }
    benchmark::DoNotOptimize(vector);
    for (std::size_t i = 0; i < slots; ++i) {
      pop(vector);
    }
    benchmark::DoNotOptimize(vector);
  }
  count_items(state, slots);
}

// ---- copy assignment of three strings onto three, once for every slot

template <typename Vector>
void StringCopy(benchmark::State& state) {
  const std::string value = text;
  alignas(page) Vector source;
  alignas(page) Vector target;
  start(source, copied, value);
  start(target, copied, value);
  for (auto _ : state) {
    benchmark::DoNotOptimize(source);
    benchmark::DoNotOptimize(target);
    for (std::size_t i = 0; i < slots; ++i) {
      copy_assign(target, source);
    }
    benchmark::DoNotOptimize(target);
  }
  count_items(state, slots * copied);
}

// ---- construction as a local

template <std::size_t Capacity>
void Construct_StackVector(benchmark::State& state) {
  for (auto _ : state) {
    sv::StackVector<int, Capacity> vector;
    benchmark::DoNotOptimize(vector);
  }
}

template <std::size_t Capacity>
void Construct_StdVector(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<int> vector;
    vector.reserve(Capacity);
    benchmark::DoNotOptimize(vector.data());
  }
}

template <std::size_t Capacity>
void Construct_StaticVector(benchmark::State& state) {
  for (auto _ : state) {
    boost::container::static_vector<int, Capacity> vector;
    benchmark::DoNotOptimize(vector);
  }
}

// ---- a full listing to a stream that discards it

class Discard : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char* /*text*/, std::streamsize count) override { return count; }
};

template <std::size_t Capacity>
void Print_Full(benchmark::State& state) {
  sv::StackVector<int, Capacity> vector;
  for (std::size_t i = 0; i < Capacity; ++i) {
    vector.push_back(-1'000'000 * static_cast<int>(i));
  }
  Discard discard;
  std::streambuf* const saved = std::cout.rdbuf(&discard);
  for (auto _ : state) {
    vector.print();
  }
  std::cout.rdbuf(saved);
  count_items(state, Capacity);
}

// ---- registration

// Each benchmark's container size, for BENCH_SIZES.
std::map<std::string, std::size_t>& sizes() {
  static std::map<std::string, std::size_t> bytes;
  return bytes;
}

// Registers one benchmark. Under callgrind its instructions, from before its setup to after its
// teardown, go to a dump named after it; that part is the same for any number of passes.
void add(const std::string& name, void (*loop)(benchmark::State&), long passes,
         std::size_t bytes = 0) {
  sizes()[name] = bytes;
  auto* const benchmark = benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
#ifdef CALLGRIND_ZERO_STATS
    CALLGRIND_ZERO_STATS;
#endif
    loop(state);
#ifdef CALLGRIND_DUMP_STATS_AT
    CALLGRIND_DUMP_STATS_AT(name.c_str());
#endif
  });
  if (passes > 0) {
    benchmark->Iterations(passes);
  }
}

// Each loop for each container, named Loop_Container; Container is each of the families above,
// instantiated for the element type and capacity of the loop.
template <template <typename, std::size_t> typename Container>
void add_int(const std::string& container, long passes) {
  using Ints = Container<int, slots>;
  const auto ints = [&](const std::string& loop, void (*run)(benchmark::State&)) {
    add(loop + "_" + container, run, passes, sizeof(Ints));
  };
  ints("PushPop", PushPop<Ints>);
  ints("PopAll", PushPop<Ints, true>);
  ints("Emplace", Emplace<Ints>);
  ints("AtRead", AtRead<Ints>);
  ints("AtWrite", AtWrite<Ints>);
  ints("IndexRead", IndexRead<Ints>);
  ints("IndexWrite", IndexWrite<Ints>);
  ints("Insert", Insert<Ints>);
  ints("Erase", Erase<Ints>);
  ints("Assign", Assign<Ints>);
  ints("Swap", Swap<Ints>);
  ints("RangeConstruct", RangeConstruct<Ints>);
  ints("Copy", Copy<Ints>);
  ints("CopyAssign", CopyAssign<Ints>);
  // Small containers: 64 ints swapped; and where inplace_vector's count is one byte (100
  // shorts: a two-byte count could alias the elements) or one byte beside bytes.
  using Ints64 = Container<int, 64>;
  add("Swap64_" + container, Swap<Ints64>, passes, sizeof(Ints64));
  using Shorts = Container<short, 100>;
  using Bytes = Container<std::uint8_t, 255>;
  add("PushPopShort_" + container, PushPop<Shorts>, passes, sizeof(Shorts));
  add("EmplaceShort_" + container, Emplace<Shorts>, passes, sizeof(Shorts));
  add("EraseShort_" + container, Erase<Shorts>, passes, sizeof(Shorts));
  add("PushPopByte_" + container, PushPop<Bytes>, passes, sizeof(Bytes));
  add("EmplaceByte_" + container, Emplace<Bytes>, passes, sizeof(Bytes));
  add("EraseByte_" + container, Erase<Bytes>, passes, sizeof(Bytes));
}

// The raw string slots stand for the plain array.
template <typename T, std::size_t N>
using PlainOrStrings =
    std::conditional_t<std::is_same_v<T, std::string>, PlainStrings, PlainArray<T, N>>;

template <template <typename, std::size_t> typename Container>
void add_string(const std::string& container, long passes) {
  using Strings = Container<std::string, slots>;
  const auto strings = [&](const std::string& loop, void (*run)(benchmark::State&)) {
    add(loop + "_" + container, run, passes, sizeof(Strings));
  };
  strings("StringPushPop", StringPushPop<Strings>);
  strings("StringEmplace", StringEmplace<Strings>);
  strings("StringPop", StringPop<Strings>);
  strings("StringCopy", StringCopy<Strings>);
}

void add_all(long passes) {
  add_int<Stack>("StackVector", passes);
  add_int<Inplace>("InplaceVector", passes);
  add_int<PlainArray>("PlainArray", passes);
  add_int<StdVector>("StdVector", passes);
  add_int<Boost>("StaticVector", passes);
  add_string<Stack>("StackVector", passes);
  add_string<Inplace>("InplaceVector", passes);
  add_string<PlainOrStrings>("PlainArray", passes);
  add_string<StdVector>("StdVector", passes);
  add_string<Boost>("StaticVector", passes);
  add("Construct_StackVector<6>", Construct_StackVector<6>, passes);
  add("Construct_StackVector<4096>", Construct_StackVector<4096>, passes);
  add("Construct_StackVector<1048576>", Construct_StackVector<1048576>, passes);
  add("Construct_StdVector<6>", Construct_StdVector<6>, passes);
  add("Construct_StdVector<4096>", Construct_StdVector<4096>, passes);
  add("Construct_StdVector<1048576>", Construct_StdVector<1048576>, passes);
  add("Construct_StaticVector<6>", Construct_StaticVector<6>, passes);
  add("Construct_StaticVector<4096>", Construct_StaticVector<4096>, passes);
  add("Print_Full<6>", Print_Full<6>, passes);
  add("Print_Full<1024>", Print_Full<1024>, passes);
}

}  // namespace

int main(int argc, char** argv) {
  const char* const passes = std::getenv("BENCH_PASSES");  // NOLINT(concurrency-mt-unsafe)
  add_all(passes != nullptr ? std::strtol(passes, nullptr, 10) : 0);
  if (std::getenv("BENCH_SIZES") != nullptr) {  // NOLINT(concurrency-mt-unsafe)
    for (const auto& [name, bytes] : sizes()) {
      if (bytes != 0) {
        std::cout << name << ' ' << bytes << '\n';
      }
    }
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
