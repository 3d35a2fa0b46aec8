// Random sequences of every operation, checked step by step against a std::vector with the same
// capacity rule: after each step, the contents of both containers, whether the operation threw
// and with which message, and the position it returned. Seeds are fixed, so every run is the
// same run.
#include <gtest/gtest.h>

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <ranges>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "container_testing.hpp"
#include "counted.hpp"
#include "single_pass.hpp"
#include "stack_vector"

namespace {

using testing_kinds::empty;
using testing_kinds::full;
using testing_kinds::index_refusal;
using testing_kinds::is_counted;
using testing_kinds::make;
using testing_kinds::Refusal;
using testing_kinds::refusal;
using testing_kinds::Tested;

enum Operation {
  push_copy,
  push_move,
  emplace_back,
  try_push,
  try_emplace,
  unchecked_push,
  pop,
  insert_copy,
  insert_move,
  insert_copies,
  insert_iterators,
  insert_single_pass,
  insert_list,
  insert_range,
  emplace,
  erase_one,
  erase_range,
  resize,
  resize_value,
  assign_copies,
  assign_iterators,
  assign_single_pass,
  assign_list,
  assign_range,
  append_range,
  append_single_pass,
  try_append_range,
  swap,
  clear,
  copy,
  compare,
  at_read,
  at_write,
  construct,
  erase_value,
  reserve,
  operations
};

template <typename T, std::size_t Capacity>
class Sequence {
 public:
  using Vector = Tested<T, Capacity>;
  using Model = std::vector<T>;
  using Cursor = single_pass::Cursor<const T>;
  using Once = single_pass::Once<const T>;
  using Range = single_pass::Range<const T>;

  explicit Sequence(std::uint64_t seed) : random_(seed) {}

  // One random operation on the container and on the model; fails the test at the first
  // difference.
  void step(int number) {
    const auto operation = static_cast<Operation>(below(operations));
    SCOPED_TRACE(testing::Message()
                 << "step " << number << ", operation " << operation << ", size " << model_.size());
    Refusal got;
    Refusal want;
    // Where the returned reference, pointer or iterator points, as a distance from the start
    // of what it points into; -1 for a null pointer.
    std::optional<std::ptrdiff_t> got_at;
    std::optional<std::ptrdiff_t> want_at;
    const std::size_t size = model_.size();
    const std::size_t room = Capacity - size;
    const std::size_t position = below(size + 1);
    const std::size_t count = below(Capacity + 2);
    auto at = [&](const T* element) { got_at = distance(element); };
    auto refuse_unless = [&](bool fits, std::size_t where) {
      if (fits) {
        want_at = static_cast<std::ptrdiff_t>(where);
      } else {
        want = full;
      }
      return fits;
    };

    switch (operation) {
      case push_copy: {
        const Alias item = alias();
        got = refusal([&] { at(&vector_.push_back(item.element)); });
        if (refuse_unless(room > 0, size)) {
          model_.push_back(item.value);
        }
        break;
      }
      case push_move:
      case emplace_back: {
        const T item = value();
        got = refusal([&] {
          T moved = item;
          if (operation == push_move) {
            at(&vector_.push_back(std::move(moved)));
          } else {
            at(&vector_.emplace_back(std::move(moved)));
          }
        });
        if (refuse_unless(room > 0, size)) {
          model_.push_back(item);
        }
        break;
      }
      case try_push:
      case try_emplace: {
        const T item = value();
        T moved = item;
        const T* added = nullptr;
        if (operation == try_push) {
          added = testing_kinds::added(vector_.try_push_back(std::move(moved)));
        } else {
          added = testing_kinds::added(vector_.try_emplace_back(std::move(moved)));
        }
        got_at = added == nullptr ? -1 : distance(added);
        want_at = room > 0 ? static_cast<std::ptrdiff_t>(size) : -1;
        if (room > 0) {
          model_.push_back(item);
        } else {
          // A refused argument must stay as it was.
          // cppcheck-suppress accessMoved
          ASSERT_EQ(moved, item);  // NOLINT(bugprone-use-after-move)
        }
        break;
      }
      case unchecked_push:
        // Only within the capacity: past it the call is a broken precondition, and with no
        // capacity it is nothing else.
        if (Capacity > 0 && room > 0) {
          const T item = value();
          T moved = item;
          at(below(2) == 0 ? &vector_.unchecked_push_back(item)
                           : &vector_.unchecked_emplace_back(std::move(moved)));
          want_at = static_cast<std::ptrdiff_t>(size);
          model_.push_back(item);
        }
        break;
      case pop:
        // Only StackVector refuses an empty container: for the standard's name it is a broken
        // precondition.
        if (size == 0 && !testing_kinds::ours) {
          break;
        }
        got = refusal([&] { vector_.pop_back(); });
        if (size == 0) {
          want = empty;
        } else {
          model_.pop_back();
        }
        break;
      case insert_copy: {
        const Alias item = alias();
        got = refusal([&] { at(vector_.insert(place(position), item.element)); });
        if (refuse_unless(room > 0, position)) {
          model_.insert(model_.begin() + offset(position), item.value);
        }
        break;
      }
      case insert_move:
      case emplace: {
        const T item = value();
        got = refusal([&] {
          T moved = item;
          if (operation == insert_move) {
            at(vector_.insert(place(position), std::move(moved)));
          } else {
            at(vector_.emplace(place(position), std::move(moved)));
          }
        });
        if (refuse_unless(room > 0, position)) {
          model_.insert(model_.begin() + offset(position), item);
        }
        break;
      }
      case insert_copies: {
        const Alias item = alias();
        got = refusal([&] { at(vector_.insert(place(position), count, item.element)); });
        if (refuse_unless(count <= room, position)) {
          model_.insert(model_.begin() + offset(position), count, item.value);
        }
        break;
      }
      case insert_iterators:
      case insert_single_pass:
      case insert_range: {
        const Model source = values(count);
        got = refusal([&] {
          const auto target = place(position);
          if (operation == insert_iterators) {
            at(vector_.insert(target, source.begin(), source.end()));
          } else if (operation == insert_single_pass) {
            Cursor cursor = over(source);
            at(vector_.insert(target, Once(cursor), Once()));
          } else if (below(2) == 0) {
            at(vector_.insert_range(target, source));
          } else {
            Cursor cursor = over(source);
            at(vector_.insert_range(target, Range(cursor)));
          }
        });
        if (refuse_unless(count <= room, position)) {
          model_.insert(model_.begin() + offset(position), source.begin(), source.end());
        }
        break;
      }
      case insert_list: {
        const std::array<T, 2> items = {value(), value()};
        got = refusal([&] { at(vector_.insert(place(position), {items[0], items[1]})); });
        if (refuse_unless(items.size() <= room, position)) {
          model_.insert(model_.begin() + offset(position), items.begin(), items.end());
        }
        break;
      }
      case erase_one:
        // Only a live position: any other is a broken precondition.
        if (size > 0) {
          const std::size_t erased = below(size);
          at(vector_.erase(place(erased)));
          want_at = static_cast<std::ptrdiff_t>(erased);
          model_.erase(model_.begin() + offset(erased));
        }
        break;
      case erase_range: {
        const std::size_t last = position + below(size - position + 1);
        at(vector_.erase(place(position), place(last)));
        want_at = static_cast<std::ptrdiff_t>(position);
        model_.erase(model_.begin() + offset(position), model_.begin() + offset(last));
        break;
      }
      case resize:
        got = refusal([&] { vector_.resize(count); });
        if (count <= Capacity) {
          model_.resize(count);
        } else {
          want = full;
        }
        break;
      case resize_value: {
        const Alias item = alias();
        got = refusal([&] { vector_.resize(count, item.element); });
        if (count <= Capacity) {
          model_.resize(count, item.value);
        } else {
          want = full;
        }
        break;
      }
      case assign_copies: {
        const Alias item = alias();
        got = refusal([&] { vector_.assign(count, item.element); });
        if (count <= Capacity) {
          model_.assign(count, item.value);
        } else {
          want = full;
        }
        break;
      }
      case assign_iterators:
      case assign_range: {
        const Model source = values(count);
        got = refusal([&] {
          if (operation == assign_iterators) {
            vector_.assign(source.begin(), source.end());
          } else {
            vector_.assign_range(source);
          }
        });
        if (count <= Capacity) {
          model_ = source;
        } else {
          want = full;
        }
        break;
      }
      case assign_single_pass: {
        // A range that cannot be measured first is found too long only once the container is
        // full: then it holds a beginning of the range, and the model takes that.
        const Model source = values(count);
        got = refusal([&] {
          Cursor cursor = over(source);
          vector_.assign(Once(cursor), Once());
        });
        if (count <= Capacity) {
          model_ = source;
        } else {
          want = full;
          ASSERT_LE(vector_.size(), Capacity);
          ASSERT_TRUE(std::equal(vector_.begin(), vector_.end(), source.begin()));
          model_.assign(vector_.begin(), vector_.end());
        }
        break;
      }
      case assign_list: {
        const std::array<T, 3> items = {value(), value(), value()};
        got = refusal([&] {
          if (below(2) == 0) {
            vector_.assign({items[0], items[1], items[2]});
          } else {
            vector_ = {items[0], items[1], items[2]};
          }
        });
        if (items.size() <= Capacity) {
          model_.assign(items.begin(), items.end());
        } else {
          want = full;
        }
        break;
      }
      case append_range:
      case append_single_pass: {
        const Model source = values(count);
        got = refusal([&] {
          if (operation == append_range) {
            vector_.append_range(source);
          } else {
            Cursor cursor = over(source);
            vector_.append_range(Range(cursor));
          }
        });
        if (count <= room) {
          model_.insert(model_.end(), source.begin(), source.end());
        } else {
          want = full;
        }
        break;
      }
      case try_append_range: {
        const Model source = values(count);
        got_at = vector_.try_append_range(source) - source.begin();
        const std::size_t taken = std::min(count, room);
        want_at = static_cast<std::ptrdiff_t>(taken);
        model_.insert(model_.end(), source.begin(), source.begin() + offset(taken));
        break;
      }
      case swap:
        switch (below(3)) {
          case 0:
            vector_.swap(other_);
            std::swap(model_, other_model_);
            break;
          case 1: {
            using std::swap;
            swap(vector_, other_);
            std::swap(model_, other_model_);
            break;
          }
          default:
            vector_.swap(vector_);
            break;
        }
        break;
      case clear:
        vector_.clear();
        model_.clear();
        break;
      case copy:
        switch (below(4)) {
          case 0:
            other_ = vector_;
            other_model_ = model_;
            break;
          case 1: {
            const Vector& self = vector_;
            vector_ = self;
            break;
          }
          case 2: {
            Vector copied(vector_);
            other_ = std::move(copied);
            other_model_ = model_;
            break;
          }
          default: {
            Vector copied(other_);
            vector_ = Vector(std::move(copied));
            model_ = other_model_;
            break;
          }
        }
        break;
      case compare:
        ASSERT_EQ(vector_ == other_, model_ == other_model_);
        ASSERT_EQ(vector_ != other_, model_ != other_model_);
        ASSERT_EQ(vector_ < other_, model_ < other_model_);
        ASSERT_EQ((vector_ <=> other_), (model_ <=> other_model_));
        ASSERT_TRUE(vector_ == vector_);
        break;
      case at_read:
      case at_write: {
        const std::size_t where = probe();
        const T item = value();
        T read{};
        got = refusal([&] {
          if (operation == at_write) {
            vector_.at(where) = item;
          } else {
            read = std::as_const(vector_).at(where);
          }
        });
        if (where >= size) {
          want = index_refusal(where, size);
        } else if (operation == at_write) {
          model_[where] = item;
        } else {
          ASSERT_EQ(read, model_[where]);
        }
        break;
      }
      case construct: {
        const Model source = values(count);
        Model made_model;
        got = refusal([&] {
          switch (below(5)) {
            case 0:
              made_model.resize(count);
              vector_ = Vector(count);
              break;
            case 1:
              made_model.assign(count, source.empty() ? T{} : source.front());
              vector_ = Vector(count, source.empty() ? T{} : source.front());
              break;
            case 2:
              made_model = source;
              vector_ = Vector(source.begin(), source.end());
              break;
            case 3:
              made_model = source;
              vector_ = Vector(sv::from_range, source);
              break;
            default:
              made_model = {value(), value()};
              vector_ = Vector{made_model[0], made_model[1]};
              break;
          }
        });
        if (made_model.size() <= Capacity) {
          model_ = made_model;
        } else {
          want = full;
        }
        break;
      }
      case erase_value: {
        std::size_t erased = 0;
        if (below(2) == 0) {
          const T item = size > 0 && below(2) == 0 ? model_[below(size)] : value();
          erased = sv::erase(vector_, item);
          ASSERT_EQ(erased, std::erase(model_, item));
        } else {
          const T pivot = value();
          auto smaller = [&](const T& element) { return element < pivot; };
          erased = sv::erase_if(vector_, smaller);
          ASSERT_EQ(erased, std::erase_if(model_, smaller));
        }
        break;
      }
      case reserve:
        got = refusal([&] { Vector::reserve(count); });
        if (count > Capacity) {
          want = full;
        }
        Vector::shrink_to_fit();
        break;
      case operations:
        break;
    }

    ASSERT_EQ(got, want);
    if (!got) {
      ASSERT_EQ(got_at, want_at);
    }
    expect_same(vector_, model_);
    expect_same(other_, other_model_);
    if constexpr (is_counted<T>) {
      // Every Counted alive is held by one of these: none leaked, none destroyed twice.
      ASSERT_EQ(counted::live(), static_cast<long>(vector_.size() + other_.size() + model_.size() +
                                                   other_model_.size() + 1));
    }
  }

 private:
  // An argument passed by const reference: sometimes an element of the container itself,
  // which the container must read before it moves or overwrites anything.
  struct Alias {
    const T& element;
    T value;
  };

  Alias alias() {
    if (!model_.empty() && below(3) == 0) {
      const std::size_t where = below(model_.size());
      return {vector_[where], model_[where]};
    }
    fresh_ = value();
    return {fresh_, fresh_};
  }

  std::size_t below(std::size_t bound) { return bound == 0 ? 0 : random_() % bound; }
  T value() { return make<T>(static_cast<int>(below(2000)) - 1000); }
  Model values(std::size_t count) {
    Model result;
    for (std::size_t i = 0; i < count; ++i) {
      result.push_back(value());
    }
    return result;
  }
  static Cursor over(const Model& source) { return {source.data(), source.data() + source.size()}; }
  // cppcheck takes the null data() of a container without capacity for every container's: the
  // two below compute with it only where it is null and the offset 0.
  typename Vector::iterator place(std::size_t position) {
    // cppcheck-suppress nullPointerArithmetic
    return vector_.begin() + offset(position);
  }
  std::ptrdiff_t distance(const T* element) const {
    // cppcheck-suppress nullPointerArithmetic
    return element - vector_.data();
  }

  static std::ptrdiff_t offset(std::size_t position) {
    return static_cast<std::ptrdiff_t>(position);
  }

  // A position inside, at and past the live size, and the largest one.
  std::size_t probe() {
    const std::array<std::size_t, 5> places = {below(model_.size()), model_.size(),
                                               model_.size() + 1, Capacity,
                                               std::numeric_limits<std::size_t>::max()};
    return places.at(below(places.size()));
  }

  static void expect_same(const Vector& vector, const Model& model) {
    ASSERT_EQ(Model(vector.begin(), vector.end()), model);
    ASSERT_EQ(vector.size(), model.size());
    ASSERT_EQ(vector.empty(), model.empty());
    ASSERT_TRUE(std::equal(vector.rbegin(), vector.rend(), model.rbegin(), model.rend()));
    ASSERT_EQ(vector.cend() - vector.cbegin(), static_cast<std::ptrdiff_t>(model.size()));
    if (!model.empty()) {
      ASSERT_EQ(vector.front(), model.front());
      ASSERT_EQ(vector.back(), model.back());
      ASSERT_EQ(vector.data(), &vector.front());
    }
    ASSERT_EQ(refusal([&] { static_cast<void>(vector.at(model.size())); }),
              index_refusal(model.size(), model.size()));
  }

  std::mt19937_64 random_;
  Vector vector_;
  Vector other_;
  Model model_;
  Model other_model_;
  T fresh_{};
};

template <typename T, std::size_t Capacity>
void check_random_sequences(std::uint64_t seed, int sequences, int steps) {
  for (int sequence = 0; sequence < sequences; ++sequence) {
    SCOPED_TRACE(testing::Message()
                 << "capacity " << Capacity << ", seed " << seed << ", sequence " << sequence);
    Sequence<T, Capacity> run(seed + static_cast<std::uint64_t>(sequence));
    for (int step = 0; step < steps; ++step) {
      run.step(step);
      if (testing::Test::HasFatalFailure()) {
        return;
      }
    }
  }
}

template <typename T>
void check_every_capacity() {
  check_random_sequences<T, 0>(100, 50, 40);
  check_random_sequences<T, 1>(200, 200, 40);
  check_random_sequences<T, 6>(300, 200, 80);
  check_random_sequences<T, 40>(400, 40, 400);
}

TEST(RandomSequences, IntMatchesAModel) { check_every_capacity<int>(); }

TEST(RandomSequences, StringMatchesAModel) { check_every_capacity<std::string>(); }

// Counted aborts on any use of an object that is not alive, such as an argument read after
// the container destroyed the element it referred to.
TEST(RandomSequences, CountedMatchesAModel) {
  check_every_capacity<counted::Counted>();
  EXPECT_EQ(counted::live(), 0);
}

}  // namespace
