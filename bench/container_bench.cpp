// StackVector against what a user would write instead: a plain int array with a count, with
// the same checks written inline, and a std::vector<int> with reserve. Each container is
// handed whole to DoNotOptimize after every operation or pass, so that the compiler knows no
// more about one than about another (a std::vector whose size it could see would lose its
// bound checks, and be measured against code that keeps them).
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

void count_items(benchmark::State& state, std::size_t per_iteration) {
  state.SetItemsProcessed(state.iterations() *
                          static_cast<benchmark::IterationCount>(per_iteration));
}

// The hand-written equivalent: the same storage, the same checks, the same messages. Its
// slots are left unfilled, as StackVector leaves them.
struct PlainArray {     // NOLINT(cppcoreguidelines-pro-type-member-init)
  int elements[slots];  // NOLINT(cppcoreguidelines-avoid-c-arrays,modernize-avoid-c-arrays)
  std::size_t count = 0;
};

using Stack = sv::StackVector<int, slots>;

// StackVector and std::vector go through the same loops; std::vector is kept to the same
// capacity rule and the same checks.
void push(Stack& vector, int value) { vector.push_back(value); }
void pop(Stack& vector) { vector.pop_back(); }

void push(std::vector<int>& vector, int value) {
  if (vector.size() == slots) [[unlikely]] {
    throw std::out_of_range("StackVector is full");
  }
  vector.push_back(value);
}

void pop(std::vector<int>& vector) {
  if (vector.empty()) [[unlikely]] {
    throw std::out_of_range("StackVector is empty");
  }
  vector.pop_back();
}

template <typename Vector>
Vector empty() {
  Vector vector;
  if constexpr (std::is_same_v<Vector, std::vector<int>>) {
    vector.reserve(slots);
  }
  return vector;
}

template <typename Vector>
Vector full() {
  auto vector = empty<Vector>();
  for (std::size_t i = 0; i < slots; ++i) {
    push(vector, static_cast<int>(i));
  }
  return vector;
}

// --- push_back then pop_back of every slot

template <typename Vector>
void PushPop(benchmark::State& state) {
  auto vector = empty<Vector>();
  for (auto _ : state) {
    for (std::size_t i = 0; i < slots; ++i) {
      push(vector, static_cast<int>(i));
      benchmark::DoNotOptimize(vector);
    }
    for (std::size_t i = 0; i < slots; ++i) {
      pop(vector);
      benchmark::DoNotOptimize(vector);
    }
  }
  count_items(state, 2 * slots);
}

void PushPop_PlainArray(benchmark::State& state) {
  PlainArray plain;
  for (auto _ : state) {
    for (std::size_t i = 0; i < slots; ++i) {
      if (plain.count == slots) [[unlikely]] {
        throw std::out_of_range("StackVector is full");
      }
      plain.elements[plain.count++] = static_cast<int>(i);
      benchmark::DoNotOptimize(plain);
    }
    for (std::size_t i = 0; i < slots; ++i) {
      if (plain.count == 0) [[unlikely]] {
        throw std::out_of_range("StackVector is empty");
      }
      --plain.count;
      benchmark::DoNotOptimize(plain);
    }
  }
  count_items(state, 2 * slots);
}

// --- at reads over every live element

template <typename Vector>
void Read(benchmark::State& state) {
  auto vector = full<Vector>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(vector);
    long sum = 0;
    for (std::size_t i = 0; i < slots; ++i) {
      sum += vector.at(i);
    }
    benchmark::DoNotOptimize(sum);
  }
  count_items(state, slots);
}

void Read_PlainArray(benchmark::State& state) {
  PlainArray plain;
  for (std::size_t i = 0; i < slots; ++i) {
    plain.elements[plain.count++] = static_cast<int>(i);
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(plain);
    long sum = 0;
    for (std::size_t i = 0; i < slots; ++i) {
      if (i >= plain.count) [[unlikely]] {
        throw std::out_of_range("Index out of range");
      }
      sum += plain.elements[i];
    }
    benchmark::DoNotOptimize(sum);
  }
  count_items(state, slots);
}

// --- at writes over every live element

template <typename Vector>
void Write(benchmark::State& state) {
  auto vector = full<Vector>();
  for (auto _ : state) {
    for (std::size_t i = 0; i < slots; ++i) {
      vector.at(i) = static_cast<int>(i);
    }
    benchmark::DoNotOptimize(vector);
  }
  count_items(state, slots);
}

void Write_PlainArray(benchmark::State& state) {
  PlainArray plain;
  plain.count = slots;
  for (auto _ : state) {
    for (std::size_t i = 0; i < slots; ++i) {
      if (i >= plain.count) [[unlikely]] {
        throw std::out_of_range("Index out of range");
      }
      plain.elements[i] = static_cast<int>(i);
    }
    benchmark::DoNotOptimize(plain);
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

BENCHMARK(PushPop<Stack>)->Name("PushPop_StackVector")->ComputeStatistics("min", fastest);
BENCHMARK(PushPop_PlainArray)->ComputeStatistics("min", fastest);
BENCHMARK(PushPop<std::vector<int>>)->Name("PushPop_StdVector")->ComputeStatistics("min", fastest);
BENCHMARK(Read<Stack>)->Name("Read_StackVector")->ComputeStatistics("min", fastest);
BENCHMARK(Read_PlainArray)->ComputeStatistics("min", fastest);
BENCHMARK(Read<std::vector<int>>)->Name("Read_StdVector")->ComputeStatistics("min", fastest);
BENCHMARK(Write<Stack>)->Name("Write_StackVector")->ComputeStatistics("min", fastest);
BENCHMARK(Write_PlainArray)->ComputeStatistics("min", fastest);
BENCHMARK(Write<std::vector<int>>)->Name("Write_StdVector")->ComputeStatistics("min", fastest);
BENCHMARK(Construct_StackVector<6>)->ComputeStatistics("min", fastest);
BENCHMARK(Construct_StackVector<4096>)->ComputeStatistics("min", fastest);
BENCHMARK(Construct_StackVector<1048576>)->ComputeStatistics("min", fastest);
BENCHMARK(Construct_StdVector<6>)->ComputeStatistics("min", fastest);
BENCHMARK(Construct_StdVector<4096>)->ComputeStatistics("min", fastest);
BENCHMARK(Construct_StdVector<1048576>)->ComputeStatistics("min", fastest);
BENCHMARK(Print_Full<6>)->ComputeStatistics("min", fastest);
BENCHMARK(Print_Full<1024>)->ComputeStatistics("min", fastest);

BENCHMARK_MAIN();
