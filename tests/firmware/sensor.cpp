// A firmware-like loop whose image size is compared: the last 16 readings of a sensor, the oldest
// dropped when full; each time, a sorted copy made by insertion, the sum, and the median. Built
// twice from this one file: over sv::inplace_vector, and with HAND_WRITTEN over arrays and counts
// as firmware writes them without a container. Both use the same algorithms, so that the sizes
// differ by the container alone.
#include <algorithm>
#include <cstddef>
#include <numeric>

#ifndef HAND_WRITTEN
#include "stack_vector"
#endif

namespace {

constexpr std::size_t window = 16;

// Where a real part reads its converter and reports to its bus; volatile, so that the loop is
// neither folded away nor run at compile time.
volatile int adc;
volatile int reported_sum;
volatile int reported_median;

#ifdef HAND_WRITTEN
int readings[window];
std::size_t reading_count;
int sorted[window];
std::size_t sorted_count;

void step(int reading) {
  if (reading_count == window) {
    std::move(readings + 1, readings + reading_count, readings);
    --reading_count;
  }
  readings[reading_count++] = reading;
  sorted_count = 0;
  for (std::size_t i = 0; i < reading_count; ++i) {
    int* const place = std::upper_bound(sorted, sorted + sorted_count, readings[i]);
    std::move_backward(place, sorted + sorted_count, sorted + sorted_count + 1);
    *place = readings[i];
    ++sorted_count;
  }
  reported_sum = std::accumulate(readings, readings + reading_count, 0);
  reported_median = sorted[sorted_count / 2];
}
#else
// constinit, as firmware declares what must be ready before main: g++ 12 would otherwise give
// each a start-up routine that stores its empty count (clang needs no telling).
constinit sv::inplace_vector<int, window> readings;
constinit sv::inplace_vector<int, window> sorted;

void step(int reading) {
  if (readings.size() == window) {
    readings.erase(readings.begin());
  }
  readings.push_back(reading);
  sorted.clear();
  for (const int value : readings) {
    sorted.insert(std::upper_bound(sorted.begin(), sorted.end(), value), value);
  }
  reported_sum = std::accumulate(readings.begin(), readings.end(), 0);
  reported_median = sorted[sorted.size() / 2];
}
#endif

}  // namespace

int main() {
  for (;;) {
    step(adc);
  }
}
