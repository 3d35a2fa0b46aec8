#pragma once

// Whole sessions with the menu program: what a user types and, byte for byte, what the
// program must answer. The texts are written out here again on purpose, so that a change
// to any of them in the program shows up as a failing case.

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace sessions {

inline const std::string menu =
    "\nMenu:\n"
    "1. Edit an element in the vector\n"
    "2. Push a new element\n"
    "3. Pop the last element\n"
    "4. Print vector\n"
    "5. Exit\n"
    "Enter your choice: ";
inline const std::string ask_position = "Enter the index to edit (0-based): ";
inline const std::string ask_value = "Enter the new value: ";
inline const std::string ask_push = "Enter the value to push: ";
inline const std::string updated = "Element updated successfully.\n";
inline const std::string pushed = "Element pushed successfully.\n";
inline const std::string popped = "Last element popped successfully.\n";
inline const std::string invalid = "Invalid choice! Please enter a valid option.\n";
inline const std::string bye = "Exiting program.\n";
// What the program writes when its input ends.
inline const std::string input_ended = "\n" + bye;

inline std::string error(std::string_view message) {
  return "Error: " + std::string(message) + "\n";
}

inline std::string listing(std::string_view elements) {
  return "StackVector contents: " + std::string(elements) + "\n";
}

// The menu, then each answer in turn followed by the menu again; the last answer ends it.
inline std::string dialogue(std::initializer_list<std::string> answers) {
  std::string out;
  for (const std::string& answer : answers) {
    out += menu;
    out += answer;
  }
  return out;
}

inline std::string repeat(std::string_view text, std::size_t times) {
  std::string out;
  out.reserve(text.size() * times);
  for (std::size_t i = 0; i < times; ++i) {
    out += text;
  }
  return out;
}

struct Session {
  std::string name;  // a test name: letters, digits and underscores
  std::string input;
  std::string output;
  int status;
};

// Names the case in test listings instead of dumping its bytes.
inline void PrintTo(const Session& session, std::ostream* out) { *out << session.name; }

inline std::vector<Session> all() {
  using namespace std::string_literals;
  const std::string full = "2 1 2 2 2 3 2 4 2 5 2 6\n";
  const std::string six_pushed = repeat(menu + ask_push + pushed, 6);
  const std::string huge(200'000, '9');
  const std::string signs(100'000, '-');
  return {
      {"exit_at_once", "5\n", dialogue({bye}), 0},
      {"push_and_print", "2\n5\n2\n9\n4\n5\n",
       dialogue({ask_push + pushed, ask_push + pushed, listing("5 9 "), bye}), 0},
      {"negative_and_extreme_values", "2 -3\n2 2147483647\n2 -2147483648\n4\n5\n",
       dialogue({ask_push + pushed, ask_push + pushed, ask_push + pushed,
                 listing("-3 2147483647 -2147483648 "), bye}),
       0},
      {"print_empty", "4\n5\n", dialogue({listing(""), bye}), 0},
      {"edit_last_then_past_end", "2 1\n2 2\n1\n1\n7\n1\n2\n8\n4\n5\n",
       dialogue({ask_push + pushed, ask_push + pushed, ask_position + ask_value + updated,
                 ask_position + ask_value + error("Index out of range"), listing("1 7 "), bye}),
       0},
      {"edit_first", "2 1\n2 2\n1 0 -5\n4\n5\n",
       dialogue({ask_push + pushed, ask_push + pushed, ask_position + ask_value + updated,
                 listing("-5 2 "), bye}),
       0},
      {"edit_empty_asks_both", "1\n0\n7\n4\n5\n",
       dialogue({ask_position + ask_value + error("Index out of range"), listing(""), bye}), 0},
      {"edit_minus_one", "2 1\n1\n-1\n5\n4\n5\n",
       dialogue({ask_push + pushed, ask_position + ask_value + error("Index out of range"),
                 listing("1 "), bye}),
       0},
      {"pop_empty", "3\n4\n2 4\n4\n5\n",
       dialogue(
           {error("StackVector is empty"), listing(""), ask_push + pushed, listing("4 "), bye}),
       0},
      {"pop_then_push_reuses_slot", "2 1\n2 2\n3\n2 9\n4\n5\n",
       dialogue(
           {ask_push + pushed, ask_push + pushed, popped, ask_push + pushed, listing("1 9 "), bye}),
       0},
      {"push_onto_full", full + "2\n7\n4\n5\n",
       six_pushed +
           dialogue({ask_push + error("StackVector is full"), listing("1 2 3 4 5 6 "), bye}),
       0},
      {"full_then_pop_and_push", full + "3 2 7 4 5\n",
       six_pushed + dialogue({popped, ask_push + pushed, listing("1 2 3 4 5 7 "), bye}), 0},
      {"invalid_numbers", "0\n6\n-1\n4\n5\n",
       dialogue({invalid, invalid, invalid, listing(""), bye}), 0},
      {"operands_on_the_choice_line", "2 5\n1 0 9\n4\n5\n",
       dialogue({ask_push + pushed, ask_position + ask_value + updated, listing("9 "), bye}), 0},
      {"everything_on_one_line", "2 5 2 6 1 0 9 3 4 5",
       dialogue({ask_push + pushed, ask_push + pushed, ask_position + ask_value + updated, popped,
                 listing("9 "), bye}),
       0},
      {"any_white_space_separates", "\t2\r\n\n  5\v\f4 \n5",
       dialogue({ask_push + pushed, listing("5 "), bye}), 0},
      // End of input.
      {"no_input", "", dialogue({input_ended}), 0},
      {"input_ends_at_choice", "2 5\n4\n",
       dialogue({ask_push + pushed, listing("5 "), input_ended}), 0},
      {"input_ends_at_position", "1", dialogue({ask_position + input_ended}), 1},
      {"input_ends_at_edit_value", "2 3\n1 0\n",
       dialogue({ask_push + pushed, ask_position + ask_value + input_ended}), 1},
      {"input_ends_at_push_value", "2 ", dialogue({ask_push + input_ended}), 1},
      {"input_ends_inside_a_sign", "2 -", dialogue({ask_push + input_ended}), 1},
      // A whole number that the end of input cuts off is answered as if white space followed it;
      // the end of input comes at the next read.
      {"push_value_at_end", "2 2147483647", dialogue({ask_push + pushed, input_ended}), 0},
      {"push_value_out_of_range_at_end", "2 99999999999",
       dialogue({ask_push + error("Value out of range"), input_ended}), 0},
      {"edit_value_out_of_range_at_end", "2 1\n1 0 -2147483649",
       dialogue({ask_push + pushed, ask_position + ask_value + error("Value out of range"),
                 input_ended}),
       0},
      {"choice_out_of_range_at_end", "4\n-99999999999",
       dialogue({listing(""), invalid, input_ended}), 0},
      {"position_out_of_range_at_end", "2 1\n1 18446744073709551616",
       dialogue({ask_push + pushed, ask_position + ask_value + input_ended}), 1},
      {"choice_lone_sign_at_end", "4 +", dialogue({listing(""), input_ended}), 0},
      {"position_lone_sign_at_end", "1 -", dialogue({ask_position + input_ended}), 1},
      // Choices that are not numbers, or too large for an int.
      {"choice_not_a_number", "abc\n4\n5\n", dialogue({invalid, listing(""), bye}), 0},
      {"choice_rest_of_word_skipped", "x4\n4\n5\n", dialogue({invalid, listing(""), bye}), 0},
      {"choice_out_of_range", "99999999999\n-99999999999\n4\n5\n",
       dialogue({invalid, invalid, listing(""), bye}), 0},
      {"choice_lone_signs", "- + 4 5\n", dialogue({invalid, invalid, listing(""), bye}), 0},
      // Operands that are not numbers abandon the command at once.
      {"position_not_a_number", "1 x 4 5\n",
       dialogue({ask_position + error("Not a number"), listing(""), bye}), 0},
      {"position_lone_minus", "2 1\n1 -\n4\n5\n",
       dialogue({ask_push + pushed, ask_position + error("Not a number"), listing("1 "), bye}), 0},
      {"position_rest_of_word_skipped", "2 1\n1 -x0 4 5\n",
       dialogue({ask_push + pushed, ask_position + error("Not a number"), listing("1 "), bye}), 0},
      {"edit_value_not_a_number", "2 1\n1 0 zz 4 5\n",
       dialogue({ask_push + pushed, ask_position + ask_value + error("Not a number"), listing("1 "),
                 bye}),
       0},
      {"push_value_not_a_number", "2 +\n2 a5\n4\n5\n",
       dialogue(
           {ask_push + error("Not a number"), ask_push + error("Not a number"), listing(""), bye}),
       0},
      // Values outside int are refused, not clamped.
      {"push_value_out_of_range", "2 2147483648\n2 -2147483649x\n4\n5\n",
       dialogue({ask_push + error("Value out of range"), ask_push + error("Value out of range"),
                 listing(""), bye}),
       0},
      {"edit_value_out_of_range", "2 1\n1 0 99999999999 4 5\n",
       dialogue({ask_push + pushed, ask_position + ask_value + error("Value out of range"),
                 listing("1 "), bye}),
       0},
      // A position outside size_t is past the end like any other.
      {"position_out_of_range", "2 1\n1 99999999999999999999999abc 5 4 5\n",
       dialogue({ask_push + pushed, ask_position + ask_value + error("Index out of range"),
                 listing("1 "), bye}),
       0},
      {"position_largest_size_t", "2 1\n1 18446744073709551615 5\n4\n5\n",
       dialogue({ask_push + pushed, ask_position + ask_value + error("Index out of range"),
                 listing("1 "), bye}),
       0},
      // A minus sign negates modulo 2^64, as the unsigned extraction does.
      {"position_negated_wraps", "2 1\n2 2\n1 -18446744073709551615 9\n4\n5\n",
       dialogue({ask_push + pushed, ask_push + pushed, ask_position + ask_value + updated,
                 listing("1 9 "), bye}),
       0},
      // The standard extraction decides what a number is.
      {"signs_and_leading_zeros", "2 +5\n2 007\n2 -0\n1 +0 -7\n4\n5\n",
       dialogue({ask_push + pushed, ask_push + pushed, ask_push + pushed,
                 ask_position + ask_value + updated, listing("-7 7 0 "), bye}),
       0},
      {"number_then_letters", "2 12abc\n4\n5\n",
       dialogue({ask_push + pushed, invalid, listing("12 "), bye}), 0},
      {"choice_with_trailing_letters", "4x\n5\n", dialogue({listing(""), invalid, bye}), 0},
      {"exit_ignores_the_rest", "5 4 garbage\n", dialogue({bye}), 0},
      // Hostile input.
      {"huge_number_as_position", "2 1\n1 " + huge + " 5\n4\n5\n",
       dialogue({ask_push + pushed, ask_position + ask_value + error("Index out of range"),
                 listing("1 "), bye}),
       0},
      {"huge_number_as_value", "2 " + huge + "\n1 0 -" + huge + "\n4\n5\n",
       dialogue({ask_push + error("Value out of range"),
                 ask_position + ask_value + error("Value out of range"), listing(""), bye}),
       0},
      {"huge_number_as_choice", huge + "\n4\n5\n", dialogue({invalid, listing(""), bye}), 0},
      {"huge_run_of_leading_zeros", "2 " + std::string(200'000, '0') + "7\n4\n5\n",
       dialogue({ask_push + pushed, listing("7 "), bye}), 0},
      {"huge_run_of_signs", signs + "\n2 " + signs + "\n1 " + signs + "\n4\n5\n",
       dialogue({invalid, ask_push + error("Not a number"), ask_position + error("Not a number"),
                 listing(""), bye}),
       0},
      {"nul_and_ff_bytes", "\0\xff\n4\n2 \xff\0\n1 \0\n2 7\0\n4\n5\n"s,
       dialogue({invalid, listing(""), ask_push + error("Not a number"),
                 ask_position + error("Not a number"), ask_push + pushed, invalid, listing("7 "),
                 bye}),
       0},
      {"twenty_thousand_commands", repeat("2 1\n3\n", 10'000) + "4\n5\n",
       repeat(menu + ask_push + pushed + menu + popped, 10'000) + dialogue({listing(""), bye}), 0},
  };
}

}  // namespace sessions
