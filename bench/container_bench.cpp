// StackVector against what a user would write instead: a plain int array with a count, with
// the same checks written inline, and a std::vector<int> with reserve and the same capacity
// rule. All three run the same loops. Each container is handed whole to DoNotOptimize once
// before and once after every pass, as if a caller had passed it in and will read it back:
// inside the pass the compiler may keep whatever it can in registers, and it can do so for
// one container exactly when it can for the others.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <stdexcept>
#include <streambuf>
#include <type_traits>
#include <vector>

#include "stack_vector"

namespace {

constexpr std::size_t slots = 1024;
// Insertions and erasures work among this many live elements.
constexpr std::size_t partly = 32;
// Every loop's container starts on a page of its own. Where a local lands depends on the stack
// address the process happens to get, and a block that insert or erase moves across a page
// boundary takes twice as long: unaligned, the same code measured 1.5 to 2 times slower at 2
// of 64 stack offsets.
constexpr std::size_t page = 4096;

using Stack = sv::StackVector<int, slots>;

[[noreturn]] void full_error() { throw std::out_of_range("StackVector is full"); }
[[noreturn]] void empty_error() { throw std::out_of_range("StackVector is empty"); }

// The hand-written equivalent: the same storage, the same checks, the same messages. Its
// slots are left unfilled, as StackVector leaves them.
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

void insert(PlainArray& plain, std::size_t index, int value) {
  if (plain.count == slots) [[unlikely]] {
    full_error();
  }
  int* const position = plain.elements + index;
  std::copy_backward(position, plain.elements + plain.count, plain.elements + plain.count + 1);
  *position = value;
  ++plain.count;
}

void erase(PlainArray& plain, std::size_t index) {
  std::copy(plain.elements + index + 1, plain.elements + plain.count, plain.elements + index);
  --plain.count;
}

void clear(PlainArray& plain) { plain.count = 0; }

// StackVector as its users call it.
void push(Stack& vector, int value) { vector.push_back(value); }
void emplace(Stack& vector, int value) { vector.emplace_back(value); }
void pop(Stack& vector) { vector.pop_back(); }
int& at(Stack& vector, std::size_t index) { return vector.at(index); }
// cppcheck takes the null data() of a StackVector without capacity for this one's.
void insert(Stack& vector, std::size_t index, int value) {
  // cppcheck-suppress nullPointerArithmetic
  vector.insert(vector.begin() + index, value);
}
void erase(Stack& vector, std::size_t index) {
  // cppcheck-suppress nullPointerArithmetic
  vector.erase(vector.begin() + index);
}
void clear(Stack& vector) { vector.clear(); }

// std::vector, kept to the same capacity and the same checks.
void push(std::vector<int>& vector, int value) {
  if (vector.size() == slots) [[unlikely]] {
    full_error();
  }
  vector.push_back(value);
}

void emplace(std::vector<int>& vector, int value) {
  if (vector.size() == slots) [[unlikely]] {
    full_error();
  }
  vector.emplace_back(value);
}

void pop(std::vector<int>& vector) {
  if (vector.empty()) [[unlikely]] {
    empty_error();
  }
  vector.pop_back();
}

int& at(std::vector<int>& vector, std::size_t index) { return vector.at(index); }

void insert(std::vector<int>& vector, std::size_t index, int value) {
  if (vector.size() == slots) [[unlikely]] {
    full_error();
  }
  vector.insert(vector.begin() + static_cast<std::ptrdiff_t>(index), value);
}

void erase(std::vector<int>& vector, std::size_t index) {
  vector.erase(vector.begin() + static_cast<std::ptrdiff_t>(index));
}

void clear(std::vector<int>& vector) { vector.clear(); }

// For int, emplace_back is push_back; the plain array has nothing else to write.
void emplace(PlainArray& plain, int value) { push(plain, value); }

template <typename Vector>
Vector filled(std::size_t count) {
  Vector vector;
  if constexpr (std::is_same_v<Vector, std::vector<int>>) {
    vector.reserve(slots);
  }
  for (std::size_t i = 0; i < count; ++i) {
    push(vector, static_cast<int>(i));
  }
  return vector;
}

void count_items(benchmark::State& state, std::size_t per_iteration) {
  state.SetItemsProcessed(state.iterations() *
                          static_cast<benchmark::IterationCount>(per_iteration));
}

// --- push_back of every slot, then pop_back of every one

template <typename Vector>
void PushPop(benchmark::State& state) {
  alignas(page) auto vector = filled<Vector>(0);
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

// --- emplace_back of every slot, then clear

template <typename Vector>
void Emplace(benchmark::State& state) {
  alignas(page) auto vector = filled<Vector>(0);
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

// --- at reads over every live element

template <typename Vector>
void Read(benchmark::State& state) {
  alignas(page) auto vector = filled<Vector>(slots);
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

// --- at writes over every live element

template <typename Vector>
void Write(benchmark::State& state) {
  alignas(page) auto vector = filled<Vector>(slots);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vector);
    for (std::size_t i = 0; i < slots; ++i) {
      at(vector, i) = static_cast<int>(i);
    }
    benchmark::DoNotOptimize(vector);
  }
  count_items(state, slots);
}

// --- insertion into a partly filled container, at each position in turn; pop_back keeps its
// size. (At one fixed position the loop would measure how the moved block happens to fall on
// cache lines and store buffers, which differs between the stack and the heap.)

template <typename Vector>
void Insert(benchmark::State& state) {
  alignas(page) auto vector = filled<Vector>(partly);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vector);
    for (std::size_t i = 0; i < slots; ++i) {
      insert(vector, i % partly, static_cast<int>(i));
      pop(vector);
    }
    benchmark::DoNotOptimize(vector);
  }
  count_items(state, slots);
}

// --- erasure from a partly filled container, at each position in turn; push_back keeps its
// size

template <typename Vector>
void Erase(benchmark::State& state) {
  alignas(page) auto vector = filled<Vector>(partly);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vector);
    for (std::size_t i = 0; i < slots; ++i) {
      erase(vector, i % partly);
      push(vector, static_cast<int>(i));
    }
    benchmark::DoNotOptimize(vector);
  }
  count_items(state, slots);
}

// --- construction as a local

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

// --- a full listing to a stream that discards it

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

// The fastest repetition: noise from a shared machine only ever adds time, so the minimum is
// the steadiest estimate of what the code itself costs.
double fastest(const std::vector<double>& times) { return *std::ranges::min_element(times); }

}  // namespace

// Each loop for each container, named Loop_Container.
BENCHMARK(PushPop<Stack>)->Name("PushPop_StackVector")->ComputeStatistics("min", fastest);
BENCHMARK(PushPop<PlainArray>)->Name("PushPop_PlainArray")->ComputeStatistics("min", fastest);
BENCHMARK(PushPop<std::vector<int>>)->Name("PushPop_StdVector")->ComputeStatistics("min", fastest);
BENCHMARK(Emplace<Stack>)->Name("Emplace_StackVector")->ComputeStatistics("min", fastest);
BENCHMARK(Emplace<PlainArray>)->Name("Emplace_PlainArray")->ComputeStatistics("min", fastest);
BENCHMARK(Emplace<std::vector<int>>)->Name("Emplace_StdVector")->ComputeStatistics("min", fastest);
BENCHMARK(Read<Stack>)->Name("Read_StackVector")->ComputeStatistics("min", fastest);
BENCHMARK(Read<PlainArray>)->Name("Read_PlainArray")->ComputeStatistics("min", fastest);
BENCHMARK(Read<std::vector<int>>)->Name("Read_StdVector")->ComputeStatistics("min", fastest);
BENCHMARK(Write<Stack>)->Name("Write_StackVector")->ComputeStatistics("min", fastest);
BENCHMARK(Write<PlainArray>)->Name("Write_PlainArray")->ComputeStatistics("min", fastest);
BENCHMARK(Write<std::vector<int>>)->Name("Write_StdVector")->ComputeStatistics("min", fastest);
BENCHMARK(Insert<Stack>)->Name("Insert_StackVector")->ComputeStatistics("min", fastest);
BENCHMARK(Insert<PlainArray>)->Name("Insert_PlainArray")->ComputeStatistics("min", fastest);
BENCHMARK(Insert<std::vector<int>>)->Name("Insert_StdVector")->ComputeStatistics("min", fastest);
BENCHMARK(Erase<Stack>)->Name("Erase_StackVector")->ComputeStatistics("min", fastest);
BENCHMARK(Erase<PlainArray>)->Name("Erase_PlainArray")->ComputeStatistics("min", fastest);
BENCHMARK(Erase<std::vector<int>>)->Name("Erase_StdVector")->ComputeStatistics("min", fastest);
BENCHMARK(Construct_StackVector<6>)->ComputeStatistics("min", fastest);
BENCHMARK(Construct_StackVector<4096>)->ComputeStatistics("min", fastest);
BENCHMARK(Construct_StackVector<1048576>)->ComputeStatistics("min", fastest);
BENCHMARK(Construct_StdVector<6>)->ComputeStatistics("min", fastest);
BENCHMARK(Construct_StdVector<4096>)->ComputeStatistics("min", fastest);
BENCHMARK(Construct_StdVector<1048576>)->ComputeStatistics("min", fastest);
BENCHMARK(Print_Full<6>)->ComputeStatistics("min", fastest);
BENCHMARK(Print_Full<1024>)->ComputeStatistics("min", fastest);

BENCHMARK_MAIN();
