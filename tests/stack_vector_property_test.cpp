// Random sequences of operations, checked step by step against a std::vector with the same
// capacity rule.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "stack_vector"

namespace {

// The message of the std::out_of_range that `call` throws, or nothing when it returns.
template <typename Call>
std::optional<std::string> refusal(Call call) {
  try {
    call();
  } catch (const std::out_of_range& error) {
    return error.what();
  }
  return std::nullopt;
}

template <std::size_t Capacity>
void check_random_sequences(std::uint64_t seed, int sequences, int steps) {
  std::mt19937_64 random(seed);
  for (int sequence = 0; sequence < sequences; ++sequence) {
    sv::StackVector<int, Capacity> vector;
    std::vector<int> model;
    for (int step = 0; step < steps; ++step) {
      SCOPED_TRACE(testing::Message() << "capacity " << Capacity << ", seed " << seed
                                      << ", sequence " << sequence << ", step " << step);
      // Positions inside, at and past the live size, and the largest one.
      const std::array<std::size_t, 5> positions = {model.empty() ? 0 : random() % model.size(),
                                                    model.size(), model.size() + 1, Capacity,
                                                    std::numeric_limits<std::size_t>::max()};
      const std::size_t position = positions.at(random() % positions.size());
      const int value = static_cast<int>(static_cast<std::uint32_t>(random()));
      const bool live = position < model.size();

      std::optional<std::string> got;
      std::optional<std::string> want;
      switch (random() % 4) {
        case 0:
          got = refusal([&] { vector.push_back(value); });
          if (model.size() == Capacity) {
            want = "StackVector is full";
          } else {
            model.push_back(value);
          }
          break;
        case 1:
          got = refusal([&] { vector.pop_back(); });
          if (model.empty()) {
            want = "StackVector is empty";
          } else {
            model.pop_back();
          }
          break;
        case 2: {
          int read = 0;
          got = refusal([&] { read = vector.at(position); });
          if (live) {
            ASSERT_EQ(read, model[position]);
          } else {
            want = "Index out of range";
          }
          break;
        }
        default:
          got = refusal([&] { vector.at(position) = value; });
          if (live) {
            model.at(position) = value;
          } else {
            want = "Index out of range";
          }
          break;
      }
      ASSERT_EQ(got, want);
      for (std::size_t i = 0; i < model.size(); ++i) {
        ASSERT_EQ(vector.at(i), model[i]) << "position " << i;
      }
      ASSERT_TRUE(refusal([&] { static_cast<void>(vector.at(model.size())); }));
    }
  }
}

TEST(RandomSequences, MatchAModelAtSeveralCapacities) {
  check_random_sequences<1>(1, 1000, 20);
  check_random_sequences<6>(6, 2000, 40);
  check_random_sequences<64>(64, 500, 400);
}

}  // namespace
