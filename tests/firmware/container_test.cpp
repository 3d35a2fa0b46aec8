// The container's behaviours on a bare-metal target, built without exceptions: a table of cases,
// each checking an exact outcome (the elements, the size, what a call returned, and for a refusal
// the whole message the abort hook received). One line per failing case, then a summary; the exit
// status is the number of failures, which qemu's semihosting hands back to the shell.
//
// A refusal cannot throw here, so the hook records its message and jumps back to the case that
// made the call. The jump skips the destructors of whatever the abandoned frames hold, so a
// refused call must be the only thing its lambda does, on lvalues: the containers and elements
// stay in the case's own frame, which is never abandoned.
#include <algorithm>
#include <array>
#include <compare>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <type_traits>

namespace hook {
std::jmp_buf landing;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
// A copy: the message may live in a frame that the jump abandons.
std::array<char, 256> heard{};
bool called = false;

[[noreturn]] inline void refused(const char* message) noexcept {
  called = true;
  std::size_t length = 0;
  for (; message[length] != '\0' && length + 1 < heard.size(); ++length) {
    heard[length] = message[length];
  }
  heard[length] = '\0';
  std::longjmp(landing, 1);  // NOLINT(cert-err52-cpp): the only way back without exceptions
}
}  // namespace hook

#define STACK_VECTOR_ABORT(message) hook::refused(message)

#include "counted.hpp"
#include "stack_vector"

namespace {

// The message the hook received while `call` ran, or null if it returned.
template <typename Call>
const char* refusal(Call call) {
  hook::called = false;
  if (setjmp(hook::landing) == 0) {  // NOLINT(cert-err52-cpp)
    call();
  }
  return hook::called ? hook::heard.data() : nullptr;
}

// The first mismatch of a case, if any, and for a refusal what the hook received instead.
class Check {
 public:
  void that(bool holds, const char* what) {
    if (!holds && failure == nullptr) {
      failure = what;
    }
  }
  // `heard` is the hook's message (null if it was not called); `matches` says whether it is the
  // one expected.
  void heard(const char* message, bool matches, const char* what) {
    if (!matches && failure == nullptr) {
      failure = what;
      static_cast<void>(std::snprintf(instead.data(), instead.size(), "%s",
                                      message == nullptr ? "no call of the hook" : message));
    }
  }
  void refused(const char* message, const char* expected, const char* what) {
    heard(message, message != nullptr && std::strcmp(message, expected) == 0, what);
  }
  [[nodiscard]] const char* first_failure() const { return failure; }
  [[nodiscard]] const char* heard_instead() const { return instead.data(); }

 private:
  const char* failure = nullptr;
  std::array<char, 256> instead{};
};

constexpr int value_of(int element) { return element; }
int value_of(const counted::Counted& element) { return element.checked_value(); }

// The elements, in order, are exactly `expected` (so the size is too).
template <typename V>
constexpr bool holds(const V& vector, std::initializer_list<int> expected) {
  return std::equal(vector.begin(), vector.end(), expected.begin(), expected.end(),
                    [](const auto& element, int value) { return value_of(element) == value; });
}

constexpr bool checked = STACK_VECTOR_CHECKS != 0;
constexpr std::size_t capacity = 4;

using Text = std::array<char, 96>;

template <typename... Numbers>
Text text(const char* format, Numbers... numbers) {
  Text made{};
  static_cast<void>(std::snprintf(made.data(), made.size(), format, numbers...));
  return made;
}

// What sets the two names apart: the messages of their refusals.
template <template <typename, std::size_t> class Name>
struct Rules;
template <>
struct Rules<sv::StackVector> {
  static constexpr const char* full = "StackVector: StackVector is full";
  static constexpr const char* prefix = "StackVector: precondition violated: ";
  static Text at(std::size_t /*index*/, std::size_t /*size*/) {
    return text("StackVector: Index out of range");
  }
};
template <>
struct Rules<sv::inplace_vector> {
  static constexpr const char* full = "inplace_vector: std::bad_alloc";
  static constexpr const char* prefix = "inplace_vector: precondition violated: ";
  static Text at(std::size_t index, std::size_t size) {
    // %lu: newlib's printf may be built without C99's %zu.
    return text("inplace_vector::at: index %lu >= size %lu", static_cast<unsigned long>(index),
                static_cast<unsigned long>(size));
  }
};

// Whether `heard` is Rules::prefix, then `start`, anything, and `end`: the text of a failed
// check. (What lies between is a distance to another object, which the layout decides.)
template <template <typename, std::size_t> class Name>
bool is_precondition(const char* heard, const char* start, const char* end = "") {
  const std::size_t prefix = std::strlen(Rules<Name>::prefix);
  if (heard == nullptr || std::strncmp(heard, Rules<Name>::prefix, prefix) != 0 ||
      std::strncmp(heard + prefix, start, std::strlen(start)) != 0) {
    return false;
  }
  const std::size_t length = std::strlen(heard + prefix);
  const std::size_t tail = std::strlen(end);
  return length >= std::strlen(start) + tail &&
         std::strcmp(heard + prefix + length - tail, end) == 0 &&
         (*end != '\0' || length == std::strlen(start));
}

template <template <typename, std::size_t> class Name>
void append_until_full(Check& check) {
  Name<int, capacity> vector;
  for (int value = 10; vector.size() + 1 < capacity; value += 10) {
    const int& added = vector.push_back(value);
    check.that(&added == &vector.back() && added == value, "push_back returns the new element");
  }
  const int& placed = vector.emplace_back(40);
  check.that(&placed == &vector.back() && placed == 40, "emplace_back returns the new element");
  const int extra = 50;
  check.refused(refusal([&] { vector.push_back(extra); }), Rules<Name>::full,
                "push_back on a full container refuses with its message");
  check.refused(refusal([&] { vector.emplace_back(extra); }), Rules<Name>::full,
                "emplace_back on a full container refuses with its message");
  check.that(holds(vector, {10, 20, 30, 40}), "a refused append changes nothing");
}

template <template <typename, std::size_t> class Name>
void at_in_and_out_of_range(Check& check) {
  Name<int, capacity> vector;
  for (std::size_t size = 0; size <= capacity; ++size) {
    const auto& view = vector;
    for (std::size_t i = 0; i < size; ++i) {
      check.that(vector.at(i) == static_cast<int>(i) && view.at(i) == static_cast<int>(i),
                 "at() reads every live position");
    }
    const Text expected = Rules<Name>::at(size, size);
    check.refused(refusal([&] { static_cast<void>(vector.at(size)); }), expected.data(),
                  "at(size()) refuses");
    check.refused(refusal([&] { static_cast<void>(view.at(size)); }), expected.data(),
                  "const at(size()) refuses");
    if (size < capacity) {
      vector.push_back(static_cast<int>(size));
    }
  }
  check.refused(refusal([&] { static_cast<void>(vector.at(capacity + 1)); }),
                Rules<Name>::at(capacity + 1, capacity).data(), "at() past the capacity refuses");
}

void pop_back_of_empty_stack_vector(Check& check) {
  sv::StackVector<int, capacity> vector{1, 2};
  vector.pop_back();
  check.that(holds(vector, {1}), "pop_back removes the last element");
  vector.pop_back();
  check.refused(refusal([&] { vector.pop_back(); }), "StackVector: StackVector is empty",
                "pop_back of an empty StackVector refuses");
  check.that(vector.empty(), "and leaves it empty");
}

// The operations whose precondition a checked build checks, each broken once. (Unchecked, each
// call is undefined behaviour, which the compiler sees and warns of: not even compiled then.)
template <template <typename, std::size_t> class Name>
void broken_preconditions([[maybe_unused]] Check& check) {
  if constexpr (checked) {
    Name<int, capacity> empty;
    Name<int, capacity> full{1, 2, 3, 4};
    const Name<int, capacity> other{5};
    const auto broken = [&check](const char* heard, const char* start, const char* end = "") {
      check.heard(heard, is_precondition<Name>(heard, start, end), start);
    };
    if constexpr (std::is_same_v<Name<int, 1>, sv::inplace_vector<int, 1>>) {
      broken(refusal([&] { empty.pop_back(); }), "pop_back() of an empty container");
    }
    broken(refusal([&] { static_cast<void>(full[capacity]); }), "operator[] index 4 >= size 4");
    broken(refusal([&] { static_cast<void>(empty.front()); }), "front() of an empty container");
    broken(refusal([&] { static_cast<void>(empty.back()); }), "back() of an empty container");
    broken(refusal([&] { full.unchecked_push_back(0); }),
           "unchecked_emplace_back() on a full container");
    // Read through a volatile: g++ warns of a move over a negative length where it can see that
    // the erased position is end(), though the check before that move never returns.
    const int* volatile past_the_end = full.end();
    broken(refusal([&] { full.erase(past_the_end); }), "erase() at position 4 >= size 4");
    broken(refusal([&] { full.erase(other.begin()); }), "erase() at position ", " outside [0, 4]");
    broken(refusal([&] { full.insert(other.end(), 0); }), "emplace() at position ",
           " outside [0, 4]");
    check.that(empty.empty() && holds(full, {1, 2, 3, 4}), "and nothing changed");
  }
}

template <template <typename, std::size_t> class Name>
void insert_and_erase_in_the_middle(Check& check) {
  Name<int, 6> vector{1, 2, 4};
  const int three = 3;
  int* at = vector.insert(vector.begin() + 2, three);
  check.that(at == vector.begin() + 2 && holds(vector, {1, 2, 3, 4}),
             "insert of one returns it in place");
  at = vector.insert(vector.begin() + 1, 2, 9);
  check.that(at == vector.begin() + 1 && holds(vector, {1, 9, 9, 2, 3, 4}), "insert of n copies");
  check.refused(refusal([&] { vector.insert(vector.begin(), three); }), Rules<Name>::full,
                "insert into a full container refuses");
  at = vector.erase(vector.begin() + 1, vector.begin() + 3);
  check.that(at == vector.begin() + 1 && holds(vector, {1, 2, 3, 4}), "erase of a range");
  at = vector.erase(vector.begin() + 2);
  check.that(at == vector.begin() + 2 && holds(vector, {1, 2, 4}), "erase of one");
  at = vector.insert(vector.begin() + 1, {7, 8});
  check.that(at == vector.begin() + 1 && holds(vector, {1, 7, 8, 2, 4}), "insert of a list");
  check.refused(refusal([&] { vector.insert(vector.begin(), {5, 6}); }), Rules<Name>::full,
                "insert of a list that cannot fit refuses");
  check.that(holds(vector, {1, 7, 8, 2, 4}), "a refused insert changes nothing");
  check.that(erase(vector, 8) == 1 && erase_if(vector, [](int x) { return x < 2; }) == 1 &&
                 holds(vector, {7, 2, 4}),
             "erase and erase_if return the number erased");
}

template <template <typename, std::size_t> class Name>
void assign_and_resize(Check& check) {
  Name<int, capacity> vector{1, 2};
  vector.assign(3, 7);
  check.that(holds(vector, {7, 7, 7}), "assign of n copies");
  vector.assign({4, 5});
  check.that(holds(vector, {4, 5}), "assign of a list");
  const std::array<int, capacity + 1> many{1, 2, 3, 4, 5};
  check.refused(refusal([&] { vector.assign(many.begin(), many.end()); }), Rules<Name>::full,
                "assign of too many refuses");
  check.refused(refusal([&] { vector.assign(capacity + 1, 0); }), Rules<Name>::full,
                "assign of too many copies refuses");
  check.that(holds(vector, {4, 5}), "a refused assign changes nothing");
  vector.resize(4);
  check.that(holds(vector, {4, 5, 0, 0}), "resize up value-initializes");
  vector.resize(1);
  check.that(holds(vector, {4}), "resize down drops the tail");
  vector.resize(3, 9);
  check.that(holds(vector, {4, 9, 9}), "resize up with a value");
  check.refused(refusal([&] { vector.resize(capacity + 1); }), Rules<Name>::full,
                "resize past the capacity refuses");
  check.refused(refusal([&] { Name<int, capacity>::reserve(capacity + 1); }), Rules<Name>::full,
                "reserve past the capacity refuses");
  check.that(holds(vector, {4, 9, 9}), "a refused resize changes nothing");
}

template <template <typename, std::size_t> class Name>
void try_forms_at_full(Check& check) {
  Name<int, 3> vector{1};
  const int two = 2;
  int* added = vector.try_push_back(two);
  check.that(added == &vector.back() && *added == 2, "try_push_back with room returns it");
  added = vector.try_emplace_back(3);
  check.that(added == &vector.back() && *added == 3, "try_emplace_back with room returns it");
  const char* heard = refusal([&] { added = vector.try_push_back(two); });
  check.that(heard == nullptr && added == nullptr, "try_push_back when full returns null");
  heard = refusal([&] { added = vector.try_emplace_back(4); });
  check.that(heard == nullptr && added == nullptr, "try_emplace_back when full returns null");
  check.that(holds(vector, {1, 2, 3}), "and changes nothing");

  Name<int, 3> partial{1};
  const std::array<int, 3> more{2, 3, 4};
  const auto rest = partial.try_append_range(more);
  check.that(rest == more.begin() + 2 && holds(partial, {1, 2, 3}),
             "try_append_range appends what fits and says where it stopped");
  Name<int, 3> unchecked;
  unchecked.unchecked_push_back(two);
  unchecked.unchecked_emplace_back(5);
  check.that(holds(unchecked, {2, 5}), "the unchecked appends");
}

template <template <typename, std::size_t> class Name>
void copies_and_comparisons(Check& check) {
  const Name<int, capacity> source{1, 2, 3};
  Name<int, capacity> copy = source;
  check.that(copy == source && holds(copy, {1, 2, 3}), "a copy is equal");
  copy.back() = 4;
  check.that(holds(source, {1, 2, 3}), "and independent");
  check.that(source < copy && copy > source && source != copy, "lexicographic order");
  check.that(std::is_lt(Name<int, capacity>{1, 2} <=> source), "a prefix orders first");
  Name<int, capacity> longer{9, 9, 9, 9};
  longer = source;
  check.that(holds(longer, {1, 2, 3}), "assignment onto a longer one");
  Name<int, capacity> shorter{5};
  shorter.swap(longer);
  check.that(holds(shorter, {1, 2, 3}) && holds(longer, {5}), "swap of different sizes");
}

template <template <typename, std::size_t> class Name>
void no_object_leaks(Check& check) {
  counted::reset();
  {
    using V = Name<counted::Counted, capacity>;
    V vector{1, 2, 3};
    const counted::Counted four(4);
    vector.push_back(four);
    check.refused(refusal([&] { vector.push_back(four); }), Rules<Name>::full,
                  "a refused append of a counted element");
    check.refused(refusal([&] { vector.insert(vector.begin(), four); }), Rules<Name>::full,
                  "a refused insert of a counted element");
    check.that(counted::live() == 5, "a refusal makes no object");
    vector.erase(vector.begin() + 1);
    vector.insert(vector.begin(), four);
    check.that(holds(vector, {4, 1, 3, 4}), "insert and erase of counted elements");
    V copy = vector;
    copy.resize(2);
    copy.assign(3, four);
    vector.pop_back();
    vector.swap(copy);
    check.that(holds(vector, {4, 4, 4}) && holds(copy, {4, 1, 3}), "copy, resize, assign, swap");
    check.that(counted::live() == 7, "the live objects are the elements and one more");
    vector.clear();
    check.that(counted::live() == 4, "clear destroys every element");
  }
  check.that(counted::live() == 0, "no object outlives its container");
}

// The same steps at compile time and at run time.
template <template <typename, std::size_t> class Name>
constexpr bool in_a_constant_expression() {
  Name<int, 5> vector{3, 1};
  vector.push_back(4);
  vector.insert(vector.begin() + 1, 5);
  vector.erase(vector.begin());
  Name<int, 5> copy = vector;
  copy.pop_back();
  return holds(vector, {5, 1, 4}) && holds(copy, {5, 1}) && copy < vector &&
         vector.try_emplace_back(9) != nullptr && vector.try_push_back(2) != nullptr &&
         vector.try_push_back(2) == nullptr && vector.size() == 5;
}
static_assert(in_a_constant_expression<sv::StackVector>());
static_assert(in_a_constant_expression<sv::inplace_vector>());

template <template <typename, std::size_t> class Name>
void constant_expression(Check& check) {
  check.that(in_a_constant_expression<Name>(), "the compile-time steps, at run time");
}

struct Case {
  const char* name;
  void (*run)(Check&);
  bool only_checked;  // a broken precondition is undefined behaviour in an unchecked build
};

constexpr std::array cases{
    Case{"StackVector: append until full", append_until_full<sv::StackVector>, false},
    Case{"inplace_vector: append until full", append_until_full<sv::inplace_vector>, false},
    Case{"StackVector: at()", at_in_and_out_of_range<sv::StackVector>, false},
    Case{"inplace_vector: at()", at_in_and_out_of_range<sv::inplace_vector>, false},
    Case{"StackVector: pop_back() of an empty one", pop_back_of_empty_stack_vector, false},
    Case{"StackVector: broken preconditions", broken_preconditions<sv::StackVector>, true},
    Case{"inplace_vector: broken preconditions", broken_preconditions<sv::inplace_vector>, true},
    Case{"StackVector: insert and erase", insert_and_erase_in_the_middle<sv::StackVector>, false},
    Case{"inplace_vector: insert and erase", insert_and_erase_in_the_middle<sv::inplace_vector>,
         false},
    Case{"StackVector: assign and resize", assign_and_resize<sv::StackVector>, false},
    Case{"inplace_vector: assign and resize", assign_and_resize<sv::inplace_vector>, false},
    Case{"StackVector: try_ forms", try_forms_at_full<sv::StackVector>, false},
    Case{"inplace_vector: try_ forms", try_forms_at_full<sv::inplace_vector>, false},
    Case{"StackVector: copies and comparisons", copies_and_comparisons<sv::StackVector>, false},
    Case{"inplace_vector: copies and comparisons", copies_and_comparisons<sv::inplace_vector>,
         false},
    Case{"StackVector: counted elements", no_object_leaks<sv::StackVector>, false},
    Case{"inplace_vector: counted elements", no_object_leaks<sv::inplace_vector>, false},
    Case{"StackVector: constant expression", constant_expression<sv::StackVector>, false},
    Case{"inplace_vector: constant expression", constant_expression<sv::inplace_vector>, false},
};

}  // namespace

int main() {
  int failed = 0;
  int ran = 0;
  for (const Case& test : cases) {
    if (test.only_checked && !checked) {
      continue;
    }
    ++ran;
    Check check;
    test.run(check);
    if (const char* failure = check.first_failure()) {
      ++failed;
      std::printf("FAILED %s: %s\n", test.name, failure);
      if (*check.heard_instead() != '\0') {
        std::printf("  the hook received: %s\n", check.heard_instead());
      }
    }
  }
  std::printf("%d of %d cases passed (%s build)\n", ran - failed, ran,
              checked ? "checked" : "unchecked");
  return failed;
}
