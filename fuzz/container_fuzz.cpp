// Drives two StackVectors of counted::Counted and a std::vector<int> model of each through a
// sequence of operations read from the bytes, with failures injected into the elements' copies
// and moves. After every step the containers must hold what the models hold and no other
// Counted may be alive; after an injected failure the container must keep what its operation
// promises for that case. Any difference aborts with a line on stderr.
//
// Each step is one byte that chooses the operation (its top bit arms an injected failure, the
// next byte says after how many copies or moves), then the bytes of its arguments. Reading past
// the end gives zeros, and the steps end with the bytes.
#include <algorithm>
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "counted.hpp"
#include "single_pass.hpp"
#include "stack_vector"

namespace {

using counted::Counted;
constexpr std::size_t capacity = 8;
using Vector = sv::StackVector<Counted, capacity>;
using Model = std::vector<int>;
using Refusal = std::optional<std::string>;

[[noreturn]] void fail(const char* what) {
  static_cast<void>(std::fprintf(stderr, "container_fuzz: %s\n", what));
  std::abort();
}

void require(bool holds, const char* what) {
  if (!holds) {
    fail(what);
  }
}

// The values of the elements; reading one that is not alive aborts inside Counted.
template <typename Elements>
Model values(const Elements& elements) {
  Model result(elements.size());
  std::transform(elements.begin(), elements.end(), result.begin(),
                 [](const Counted& element) { return element.checked_value(); });
  return result;
}

// What an injected failure may leave behind, as the operation promises it.
enum class Promise {
  nothing,   // no change at all
  prefix,    // the first `kept` elements as they were, and at least that many
  appended,  // the first `kept` elements as they were, then a beginning of the source
  valid,     // some contents: every element alive, none leaked
};

using Once = single_pass::Once<const Counted>;
using SinglePass = single_pass::Range<const Counted>;

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), left_(size) {}

  [[nodiscard]] bool empty() const { return left_ == 0; }
  std::uint8_t next() {
    if (left_ == 0) {
      return 0;
    }
    --left_;
    return *data_++;  // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic)
  }
  std::size_t below(std::size_t bound) { return bound == 0 ? 0 : next() % bound; }
  int value() { return static_cast<std::int8_t>(next()); }

 private:
  const std::uint8_t* data_;
  std::size_t left_;
};

enum Operation : std::uint8_t {
  push_copy,
  push_move,
  emplace_back,
  try_push,
  unchecked_push,
  pop,
  insert_copy,
  insert_move,
  insert_copies,
  insert_iterators,
  insert_single_pass,
  insert_list,
  insert_range,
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
  move,
  compare,
  at,
  construct,
  erase_value,
  operations
};

class Run {
 public:
  explicit Run(Bytes& bytes) : bytes_(bytes) {}

  void step() {
    const std::uint8_t choice = bytes_.next();
    const auto operation = static_cast<Operation>((choice & 0x7FU) % operations);
    const bool inject = (choice & 0x80U) != 0;
    const std::size_t injected_after = inject ? bytes_.below(32) : 0;

    const Model before = model_;
    const Model other_before = other_model_;
    const std::size_t size = model_.size();
    const std::size_t room = capacity - size;
    const std::size_t position = bytes_.below(size + 1);
    const std::size_t count = bytes_.below(capacity + 2);

    // The arguments, made before the failure is armed: making a Counted from an int copies
    // nothing.
    Counted fresh(bytes_.value());
    Counted second(bytes_.value());
    Counted probe(size > 0 && bytes_.below(2) == 0 ? model_[bytes_.below(size)] : bytes_.value());
    // A const reference argument is sometimes an element of the container itself.
    const bool aliased = size > 0 && bytes_.below(4) == 0;
    const std::size_t alias_at = bytes_.below(size);
    const Counted& item = aliased ? vector_[alias_at] : fresh;
    const int item_value = item.checked_value();
    std::vector<Counted> source;
    source.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      source.emplace_back(bytes_.value());
    }
    const Model source_values = values(source);
    const Counted* const end = source.data() + source.size();
    // Each operation below reads it once at the most.
    single_pass::Cursor<const Counted> cursor{source.data(), end};
    const SinglePass once(cursor);
    const long arguments = 3 + static_cast<long>(count);

    Refusal want;
    Promise promise = Promise::nothing;
    Promise other_promise = Promise::nothing;
    std::size_t kept = 0;
    // A container moved from holds valid elements of no particular value.
    const bool moved_from = operation == move;
    // A single-pass range found too long leaves a beginning of itself.
    const bool refusal_assigns = operation == assign_single_pass;

    auto insertion = [&](std::size_t inserted) {
      promise = Promise::prefix;
      kept = position;
      if (inserted > room) {
        want = "StackVector is full";
      } else {
        model_.insert(model_.begin() + offset(position), source_values.begin(),
                      source_values.begin() + offset(inserted));
      }
    };
    auto replacement = [&](const Model& values) {
      promise = Promise::valid;
      if (values.size() > capacity) {
        want = "StackVector is full";
      } else {
        model_ = values;
      }
    };

    if (inject) {
      counted::throw_after(static_cast<long>(injected_after));
    }
    Refusal got;
    bool injected = false;
    try {
      switch (operation) {
        case push_copy:
        case push_move:
        case emplace_back:
        case unchecked_push:
          if (operation == unchecked_push && room == 0) {
            break;  // past the capacity the call is a broken precondition
          }
          if (room == 0) {
            want = "StackVector is full";
          } else {
            model_.push_back(operation == push_copy || operation == unchecked_push ? item_value
                                                                                   : fresh.value);
          }
          if (operation == push_copy) {
            check_reference(vector_.push_back(item));
          } else if (operation == push_move) {
            check_reference(vector_.push_back(std::move(fresh)));
          } else if (operation == emplace_back) {
            check_reference(vector_.emplace_back(std::move(fresh)));
          } else {
            check_reference(vector_.unchecked_push_back(item));
          }
          break;
        case try_push: {
          const int value = fresh.value;
          const Counted* added = nullptr;
          // optional<T&> where the library has it, else a pointer
          const auto address = [](const auto& result) -> const Counted* {
            if constexpr (std::is_pointer_v<std::remove_cvref_t<decltype(result)>>) {
              return result;
            } else {
              return result ? &*result : nullptr;
            }
          };
          if (bytes_.below(2) == 0) {
            added = address(vector_.try_push_back(std::move(fresh)));
          } else {
            added = address(vector_.try_emplace_back(std::move(fresh)));
          }
          if (room == 0) {
            require(added == nullptr, "try_push_back on a full container returned an element");
            // NOLINTNEXTLINE(bugprone-use-after-move): a refused argument must stay as it was
            require(fresh.checked_value() == value, "a refused argument was moved from");
          } else {
            require(added == &vector_.back(), "try_push_back returned another element");
            model_.push_back(value);
          }
          break;
        }
        case pop:
          if (size == 0) {
            want = "StackVector is empty";
          } else {
            model_.pop_back();
          }
          vector_.pop_back();
          break;
        case insert_copy:
        case insert_move:
          promise = Promise::prefix;
          kept = position;
          if (room == 0) {
            want = "StackVector is full";
          } else {
            model_.insert(model_.begin() + offset(position),
                          operation == insert_copy ? item_value : fresh.value);
          }
          check_iterator(operation == insert_copy
                             ? vector_.insert(place(position), item)
                             : vector_.emplace(place(position), std::move(fresh)),
                         position);
          break;
        case insert_copies:
          promise = Promise::prefix;
          kept = position;
          if (count > room) {
            want = "StackVector is full";
          } else {
            model_.insert(model_.begin() + offset(position), count, item_value);
          }
          check_iterator(vector_.insert(place(position), count, item), position);
          break;
        case insert_iterators:
          insertion(count);
          check_iterator(vector_.insert(place(position), source.begin(), source.end()), position);
          break;
        case insert_single_pass:
          insertion(count);
          check_iterator(vector_.insert(place(position), Once(cursor), Once()), position);
          break;
        case insert_range:
          insertion(count);
          check_iterator(bytes_.below(2) == 0 ? vector_.insert_range(place(position), source)
                                              : vector_.insert_range(place(position), once),
                         position);
          break;
        case insert_list: {
          promise = Promise::prefix;
          kept = position;
          const std::array<int, 2> list = {fresh.value, second.value};
          if (room < list.size()) {
            want = "StackVector is full";
          } else {
            model_.insert(model_.begin() + offset(position), list.begin(), list.end());
          }
          check_iterator(vector_.insert(place(position), {fresh, second}), position);
          break;
        }
        case erase_one:
          // Only a position in use: any other is a broken precondition.
          promise = Promise::valid;
          if (size > 0) {
            const std::size_t erased = bytes_.below(size);
            model_.erase(model_.begin() + offset(erased));
            check_iterator(vector_.erase(place(erased)), erased);
          }
          break;
        case erase_range: {
          promise = Promise::valid;
          const std::size_t last = position + bytes_.below(size - position + 1);
          model_.erase(model_.begin() + offset(position), model_.begin() + offset(last));
          check_iterator(vector_.erase(place(position), place(last)), position);
          break;
        }
        case resize:
        case resize_value:
          if (count > capacity) {
            want = "StackVector is full";
          } else if (operation == resize) {
            model_.resize(count);
          } else {
            model_.resize(count, item_value);
          }
          if (operation == resize) {
            vector_.resize(count);
          } else {
            vector_.resize(count, item);
          }
          break;
        case assign_copies:
          replacement(Model(count, item_value));
          vector_.assign(count, item);
          break;
        case assign_iterators:
          replacement(source_values);
          vector_.assign(source.begin(), source.end());
          break;
        case assign_single_pass:
          // A range that cannot be measured first is found too long only once the container
          // is full: then it holds a beginning of the range.
          replacement(source_values);
          vector_.assign(Once(cursor), Once());
          break;
        case assign_range:
          replacement(source_values);
          vector_.assign_range(source);
          break;
        case assign_list:
          replacement({fresh.value, second.value});
          if (bytes_.below(2) == 0) {
            vector_.assign({fresh, second});
          } else {
            vector_ = {fresh, second};
          }
          break;
        case append_range:
        case append_single_pass:
          if (count > room) {
            want = "StackVector is full";
          } else {
            model_.insert(model_.end(), source_values.begin(), source_values.end());
          }
          if (operation == append_range) {
            vector_.append_range(source);
          } else {
            vector_.append_range(once);
          }
          break;
        case try_append_range: {
          promise = Promise::appended;
          kept = size;
          const std::size_t taken = std::min(count, room);
          model_.insert(model_.end(), source_values.begin(), source_values.begin() + offset(taken));
          const auto rest = vector_.try_append_range(source);
          require(rest == source.begin() + offset(taken),
                  "try_append_range returned another position");
          break;
        }
        case swap:
          promise = Promise::valid;
          other_promise = Promise::valid;
          switch (bytes_.below(3)) {
            case 0:
              std::swap(model_, other_model_);
              vector_.swap(other_);
              break;
            case 1: {
              std::swap(model_, other_model_);
              using std::swap;
              swap(vector_, other_);
              break;
            }
            default:
              promise = Promise::nothing;
              vector_.swap(vector_);
              break;
          }
          break;
        case clear:
          model_.clear();
          vector_.clear();
          break;
        case copy:
          switch (bytes_.below(3)) {
            case 0:
              other_promise = Promise::valid;
              other_model_ = model_;
              other_ = vector_;
              break;
            case 1: {
              const Vector copied(vector_);
              require(values(copied) == model_, "a copy differs from its original");
              break;
            }
            default: {
              const Vector& self = vector_;
              vector_ = self;
              break;
            }
          }
          break;
        case move:
          promise = Promise::valid;
          switch (bytes_.below(3)) {
            case 0:
              other_promise = Promise::valid;
              other_model_ = model_;
              other_ = std::move(vector_);
              break;
            case 1: {
              const Vector moved(std::move(vector_));
              require(values(moved) == before, "a container moved to differs from its original");
              break;
            }
            default: {
              // Moved onto itself, a container is left valid; which elements it keeps is open.
              Vector& self = vector_;
              vector_ = std::move(self);
              break;
            }
          }
          break;
        case compare:
          require((vector_ == other_) == (model_ == other_model_), "== differs from the model's");
          require((vector_ <=> other_) == (model_ <=> other_model_),
                  "<=> differs from the model's");
          break;
        case at: {
          const std::size_t where = bytes_.below(capacity + 1);
          if (where >= size) {
            want = "Index out of range";
          } else {
            model_[where] = fresh.value;
          }
          vector_.at(where) = std::move(fresh);
          break;
        }
        case construct:
          check_constructors(count, item, source);
          break;
        case erase_value:
          // The value is never an element: erase compares with it while it moves elements.
          promise = Promise::valid;
          if (bytes_.below(2) == 0) {
            const std::size_t expected = std::erase(model_, probe.value);
            require(sv::erase(vector_, probe) == expected, "erase counted another number");
          } else {
            const int bound = probe.value;
            const std::size_t expected =
                std::erase_if(model_, [bound](int element) { return element < bound; });
            require(sv::erase_if(vector_,
                                 [bound](const Counted& element) {
                                   return element.checked_value() < bound;
                                 }) == expected,
                    "erase_if counted another number");
          }
          break;
        case operations:
          break;
      }
    } catch (const std::out_of_range& error) {
      got = error.what();
    } catch (const counted::Injected&) {
      injected = true;
    }
    counted::never_throw();

    if (injected) {
      keeps(promise, values(vector_), before, kept, source_values);
      keeps(other_promise, values(other_), other_before, 0, {});
      model_ = values(vector_);
      other_model_ = values(other_);
    } else {
      require(got == want, "the operation threw otherwise than the model says");
      if (got && refusal_assigns) {
        keeps(Promise::appended, values(vector_), {}, 0, source_values);
        model_ = values(vector_);
      }
      if (moved_from) {
        model_ = values(vector_);
      }
    }
    // A container moved from is valid, and read as such.
    // cppcheck-suppress accessMoved
    require(values(vector_) == model_, "the container differs from the model");
    require(values(other_) == other_model_, "the second container differs from its model");
    require(counted::live() == static_cast<long>(vector_.size() + other_.size()) + arguments,
            "a Counted leaked or was destroyed twice");
  }

 private:
  static std::ptrdiff_t offset(std::size_t position) {
    return static_cast<std::ptrdiff_t>(position);
  }

  void check_reference(const Counted& added) const {
    require(&added == &vector_.back(), "the reference returned is not to the new element");
  }
  void check_iterator(Vector::const_iterator returned, std::size_t position) {
    require(returned == place(position), "the iterator returned points elsewhere");
  }

  // The element at index, or the end.
  Vector::iterator place(std::size_t index) {
    // cppcheck takes the null data() of a container without capacity for this one's.
    // cppcheck-suppress nullPointerArithmetic
    return vector_.begin() + offset(index);
  }

  // What an injected failure left, against what the operation promises.
  static void keeps(Promise promise, const Model& now, const Model& before, std::size_t kept,
                    const Model& source) {
    require(now.size() <= capacity, "more elements than the capacity");
    const auto same_start = [&] {
      return now.size() >= kept &&
             std::equal(before.begin(), before.begin() + offset(kept), now.begin());
    };
    switch (promise) {
      case Promise::nothing:
        require(now == before, "an injected failure changed what it promises to leave alone");
        break;
      case Promise::prefix:
        require(same_start(), "an injected failure changed the elements before the insertion");
        break;
      case Promise::appended:
        require(same_start() && now.size() - kept <= source.size() &&
                    std::equal(now.begin() + offset(kept), now.end(), source.begin()),
                "an injected failure left other than the elements before and those appended");
        break;
      case Promise::valid:
        break;
    }
  }

  // Constructs a container in each of the ways there are, which must hold what the model says
  // or, if an element's copy fails, leave nothing alive behind.
  void check_constructors(std::size_t count, const Counted& item,
                          const std::vector<Counted>& source) {
    Model expected;
    std::optional<Vector> made;
    switch (bytes_.below(5)) {
      case 0:
        expected.assign(count, 0);
        refuse_unless(count, [&] { made.emplace(count); });
        break;
      case 1:
        expected.assign(count, item.checked_value());
        refuse_unless(count, [&] { made.emplace(count, item); });
        break;
      case 2:
        expected = values(source);
        refuse_unless(count, [&] { made.emplace(source.begin(), source.end()); });
        break;
      case 3:
        expected = values(source);
        refuse_unless(count, [&] { made.emplace(sv::from_range, source); });
        break;
      default:
        expected.assign(3, item.checked_value());
        refuse_unless(3, [&] { made.emplace({item, item, item}); });
        break;
    }
    if (made) {
      require(values(*made) == expected, "a constructed container differs from the model");
    }
  }

  // Runs `make`, which must throw "StackVector is full" exactly when `count` cannot fit.
  template <typename Make>
  static void refuse_unless(std::size_t count, Make make) {
    try {
      make();
    } catch (const std::out_of_range& error) {
      require(count > capacity && std::string(error.what()) == "StackVector is full",
              "a constructor refused otherwise than the model says");
      return;
    }
    require(count <= capacity, "a constructor took more elements than the capacity");
  }

  Bytes& bytes_;
  Vector vector_;
  Vector other_;
  Model model_;
  Model other_model_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  counted::never_throw();
  require(counted::live() == 0, "a Counted outlived the previous input");
  {
    Bytes bytes(data, size);
    Run run(bytes);
    while (!bytes.empty()) {
      run.step();
    }
  }
  require(counted::live() == 0, "a Counted outlived its container");
  return 0;
}
