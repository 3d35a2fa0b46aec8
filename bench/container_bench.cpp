// StackVector against what a user would write instead: a plain array with a count, with the
// same checks written inline; std::vector with reserve and the same capacity rule; and
// Boost.Container's static_vector, through its own interface (it refuses a full push itself;
// pop_back on an empty one gets the check that StackVector makes). All of them run the same
// loops, over int and over short strings. Each container is handed whole to DoNotOptimize at
// the start and end of every pass (and between its two halves), as if a caller had passed it
// in and will read it back: inside the pass the compiler may keep whatever it can in
// registers, and it can do so for one container exactly when it can for the others.
//
// BENCH_PASSES=N runs every benchmark for exactly N passes, once. Under callgrind each
// benchmark's instructions are written to a dump of their own, named after the benchmark, so
// that two runs with different N give the instructions of one pass (bench/run --matrix).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/container/static_vector.hpp>
#include <cstddef>
#include <cstdlib>
#include <iostream>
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

template <typename T>
using Stack = sv::StackVector<T, slots>;
template <typename T>
using Boost = boost::container::static_vector<T, slots>;

template <typename Vector>
constexpr bool is_std_vector = false;
template <typename T>
constexpr bool is_std_vector<std::vector<T>> = true;
template <typename Vector>
constexpr bool is_static_vector = false;
template <typename T>
constexpr bool is_static_vector<Boost<T>> = true;

[[noreturn]] void full_error() { throw std::out_of_range("StackVector is full"); }
[[noreturn]] void empty_error() { throw std::out_of_range("StackVector is empty"); }

// ---- The hand-written equivalents: the same storage, the same checks, the same messages.
// Slots past the count are left unfilled, as StackVector leaves them.

struct PlainArray {     // NOLINT(cppcoreguidelines-pro-type-member-init,hicpp-member-init)
  int elements[slots];  // NOLINT(cppcoreguidelines-avoid-c-arrays,modernize-avoid-c-arrays)
  std::size_t count = 0;
};

void push(PlainArray& plain, int value) {
  if (plain.count == slots) [[unlikely]] {
    full_error();
  }
  plain.elements[plain.count++] = value;
}

// For int, emplace_back is push_back; the plain array has nothing else to write.
void emplace(PlainArray& plain, int value) { push(plain, value); }

void pop(PlainArray& plain) {
  if (plain.count == 0) [[unlikely]] {
    empty_error();
  }
  --plain.count;
}

// cppcheck-suppress constParameter ; the element returned is written through
int& at(PlainArray& plain, std::size_t index) {
  if (index >= plain.count) [[unlikely]] {
    throw std::out_of_range("Index out of range");
  }
  return plain.elements[index];
}

// cppcheck-suppress constParameter ; the element returned is written through
int& element(PlainArray& plain, std::size_t index) { return plain.elements[index]; }

void insert_at(PlainArray& plain, std::size_t index, int value) {
  if (plain.count == slots) [[unlikely]] {
    full_error();
  }
  int* const position = plain.elements + index;
  std::copy_backward(position, plain.elements + plain.count, plain.elements + plain.count + 1);
  *position = value;
  ++plain.count;
}

void erase_at(PlainArray& plain, std::size_t index) {
  std::copy(plain.elements + index + 1, plain.elements + plain.count, plain.elements + index);
  --plain.count;
}

void assign_n(PlainArray& plain, std::size_t count, int value) {
  if (count > slots) [[unlikely]] {
    full_error();
  }
  std::fill_n(plain.elements, count, value);
  plain.count = count;
}

// The common elements are exchanged, the longer one's rest copied across.
void swap_contents(PlainArray& left, PlainArray& right) {
  PlainArray& shorter = left.count < right.count ? left : right;
  PlainArray& longer = left.count < right.count ? right : left;
  std::swap_ranges(shorter.elements, shorter.elements + shorter.count, longer.elements);
  std::copy(longer.elements + shorter.count, longer.elements + longer.count,
            shorter.elements + shorter.count);
  std::swap(left.count, right.count);
}

void clear(PlainArray& plain) { plain.count = 0; }

// Raw slots, each string constructed in place when it arrives and destroyed when it leaves.
struct PlainStrings {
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
    if (added > slots - vector.size()) [[unlikely]] {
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
  if constexpr (is_std_vector<Vector> || is_static_vector<Vector>) {
    if (vector.empty()) [[unlikely]] {
      empty_error();
    }
  }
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
void insert_at(Vector& vector, std::size_t index, int value) {
  check_room(vector, 1);
  vector.insert(vector.begin() + static_cast<std::ptrdiff_t>(index), value);
}

template <typename Vector>
void erase_at(Vector& vector, std::size_t index) {
  vector.erase(vector.begin() + static_cast<std::ptrdiff_t>(index));
}

template <typename Vector>
void assign_n(Vector& vector, std::size_t count, int value) {
  if constexpr (is_std_vector<Vector>) {
    if (count > slots) [[unlikely]] {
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

// Reserves std::vector's slots, then appends count copies of value.
template <typename Vector, typename Value>
void start(Vector& vector, std::size_t count, const Value& value) {
  if constexpr (is_std_vector<Vector>) {
    vector.reserve(slots);
  }
  for (std::size_t i = 0; i < count; ++i) {
    push(vector, value);
  }
}

void count_items(benchmark::State& state, std::size_t per_iteration) {
  state.SetItemsProcessed(state.iterations() *
                          static_cast<benchmark::IterationCount>(per_iteration));
}

// ---- int: push_back of every slot, then pop_back of every one

template <typename Vector>
void PushPop(benchmark::State& state) {
  alignas(page) Vector vector;
  start(vector, 0, 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vector);
    for (std::size_t i = 0; i < slots; ++i) {
      push(vector, static_cast<int>(i));
    }
    benchmark::DoNotOptimize(vector);
    for (std::size_t i = 0; i < slots; ++i) {
      pop(vector);
    }
    benchmark::DoNotOptimize(vector);
  }
  count_items(state, 2 * slots);
}

// ---- emplace_back of every slot, then clear

template <typename Vector>
void Emplace(benchmark::State& state) {
  alignas(page) Vector vector;
  start(vector, 0, 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vector);
    for (std::size_t i = 0; i < slots; ++i) {
      emplace(vector, static_cast<int>(i));
    }
    benchmark::DoNotOptimize(vector);
    clear(vector);
  }
  count_items(state, slots);
}

// ---- reads of every element, through `at` (checked) and operator[] (not)

template <typename Vector>
void AtRead(benchmark::State& state) {
  alignas(page) Vector vector;
  start(vector, slots, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vector);
    long sum = 0;
    for (std::size_t i = 0; i < slots; ++i) {
      sum += at(vector, i);
    }
    benchmark::DoNotOptimize(sum);
  }
  count_items(state, slots);
}

template <typename Vector>
void IndexRead(benchmark::State& state) {
  alignas(page) Vector vector;
  start(vector, slots, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vector);
    long sum = 0;
    for (std::size_t i = 0; i < slots; ++i) {
      sum += element(vector, i);
    }
    benchmark::DoNotOptimize(sum);
  }
  count_items(state, slots);
}

// ---- writes to every element, through `at` and operator[]

template <typename Vector>
void AtWrite(benchmark::State& state) {
  alignas(page) Vector vector;
  start(vector, slots, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vector);
    for (std::size_t i = 0; i < slots; ++i) {
      at(vector, i) = static_cast<int>(i);
    }
    benchmark::DoNotOptimize(vector);
  }
  count_items(state, slots);
}

template <typename Vector>
void IndexWrite(benchmark::State& state) {
  alignas(page) Vector vector;
  start(vector, slots, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vector);
    for (std::size_t i = 0; i < slots; ++i) {
      element(vector, i) = static_cast<int>(i);
    }
    benchmark::DoNotOptimize(vector);
  }
  count_items(state, slots);
}

// ---- insertion into a partly filled container, at each position in turn; pop_back keeps its
// size. (At one fixed position the loop would measure how the moved block happens to fall on
// cache lines and store buffers, which differs between the stack and the heap.)

template <typename Vector>
void Insert(benchmark::State& state) {
  alignas(page) Vector vector;
  start(vector, partly, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vector);
    for (std::size_t i = 0; i < slots; ++i) {
      insert_at(vector, i % partly, static_cast<int>(i));
      pop(vector);
    }
    benchmark::DoNotOptimize(vector);
  }
  count_items(state, slots);
}

// ---- erasure from a partly filled container, at each position in turn; push_back keeps its
// size

template <typename Vector>
void Erase(benchmark::State& state) {
  alignas(page) Vector vector;
  start(vector, partly, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vector);
    for (std::size_t i = 0; i < slots; ++i) {
      erase_at(vector, i % partly);
      push(vector, static_cast<int>(i));
    }
    benchmark::DoNotOptimize(vector);
  }
  count_items(state, slots);
}

// ---- assign(n, value) of a full container: half of it (the rest goes), then all of it (half
// over live elements, half appended)

template <typename Vector>
void Assign(benchmark::State& state) {
  alignas(page) Vector vector;
  start(vector, slots, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vector);
    assign_n(vector, slots / 2, 2);
    benchmark::DoNotOptimize(vector);
    assign_n(vector, slots, 3);
    benchmark::DoNotOptimize(vector);
  }
  count_items(state, slots + slots / 2);
}

// ---- swap of two full containers

template <typename Vector>
void Swap(benchmark::State& state) {
  alignas(page) Vector left;
  alignas(page) Vector right;
  start(left, slots, 1);
  start(right, slots, 2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(left);
    benchmark::DoNotOptimize(right);
    swap_contents(left, right);
    benchmark::DoNotOptimize(left);
    benchmark::DoNotOptimize(right);
  }
  count_items(state, slots);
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

// Registers one benchmark. Under callgrind its instructions, from before its setup to after its
// teardown, go to a dump named after it; that part is the same for any number of passes.
void add(const std::string& name, void (*loop)(benchmark::State&), long passes) {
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

// Each loop for each container, named Loop_Container.
template <typename Vector>
void add_int(const std::string& container, long passes) {
  add("PushPop_" + container, PushPop<Vector>, passes);
  add("Emplace_" + container, Emplace<Vector>, passes);
  add("AtRead_" + container, AtRead<Vector>, passes);
  add("AtWrite_" + container, AtWrite<Vector>, passes);
  add("IndexRead_" + container, IndexRead<Vector>, passes);
  add("IndexWrite_" + container, IndexWrite<Vector>, passes);
  add("Insert_" + container, Insert<Vector>, passes);
  add("Erase_" + container, Erase<Vector>, passes);
  add("Assign_" + container, Assign<Vector>, passes);
  add("Swap_" + container, Swap<Vector>, passes);
  add("Copy_" + container, Copy<Vector>, passes);
  add("CopyAssign_" + container, CopyAssign<Vector>, passes);
}

template <typename Vector>
void add_string(const std::string& container, long passes) {
  add("StringPushPop_" + container, StringPushPop<Vector>, passes);
  add("StringEmplace_" + container, StringEmplace<Vector>, passes);
  add("StringPop_" + container, StringPop<Vector>, passes);
  add("StringCopy_" + container, StringCopy<Vector>, passes);
}

void add_all(long passes) {
  add_int<Stack<int>>("StackVector", passes);
  add_int<PlainArray>("PlainArray", passes);
  add_int<std::vector<int>>("StdVector", passes);
  add_int<Boost<int>>("StaticVector", passes);
  add_string<Stack<std::string>>("StackVector", passes);
  add_string<PlainStrings>("PlainArray", passes);
  add_string<std::vector<std::string>>("StdVector", passes);
  add_string<Boost<std::string>>("StaticVector", passes);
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
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
