#include "dialogue.hpp"

#include <cstddef>
#include <cstdio>
#include <ios>
#include <iostream>
#include <istream>
#include <limits>
#include <locale>
#include <stdexcept>
#include <string>

#include "stack_vector_print.hpp"

namespace menu {
namespace {

// What one formatted read of a number found.
enum class Word { number, not_a_number, out_of_range, end_of_input };

// A word the extraction rejected is skipped whole, so that its tail is not taken for the
// next answer.
void skip_rest_of_word() {
  std::streambuf& input = *std::cin.rdbuf();
  const std::locale locale = std::cin.getloc();
  for (auto c = input.sgetc();
       !std::char_traits<char>::eq_int_type(c, std::char_traits<char>::eof()); c = input.snextc()) {
    if (std::isspace(std::char_traits<char>::to_char_type(c), locale)) {
      return;
    }
  }
}

// Reads one number with the standard extraction. End of input leaves std::cin failed, which
// is how the caller learns that nothing more can be read; any other failure is cleared.
template <typename Number>
Word read(Number& number) {
  if (std::cin >> number) {
    return Word::number;
  }
  // A failed extraction stores the type's limit when a whole number does not fit, even one
  // that ends right at the end of input, and 0 when there was no number; a read that finds
  // nothing at all leaves the 0 that every caller starts from.
  if (number == 0 && (std::cin.eof() || std::cin.bad())) {
    return Word::end_of_input;
  }
  // An end of input right after the number stays set, for the next read to find.
  std::cin.clear(std::cin.rdstate() & ~std::ios::failbit);
  skip_rest_of_word();
  return number == 0 ? Word::not_a_number : Word::out_of_range;
}

void report(const char* message) { std::cout << "Error: " << message << std::endl; }

void report_invalid_choice() { std::cout << "Invalid choice! Please enter a valid option.\n"; }

// Reads the value that edit and push store; false when the command cannot go on.
bool read_value(int& value) {
  switch (read(value)) {
    case Word::number:
      return true;
    case Word::not_a_number:
      report("Not a number");
      return false;
    case Word::out_of_range:
      report("Value out of range");
      return false;
    case Word::end_of_input:
      return false;
  }
  return false;
}

// Only the container call and its confirmation are guarded: misuse of the container is the
// one failure the dialogue reports and survives.
template <typename Call>
void guarded(Call call, const char* confirmation) {
  try {
    call();
    std::cout << confirmation;
  } catch (const std::out_of_range& error) {
    report(error.what());
  }
}

void edit(Vector& vector) {
  std::cout << "Enter the index to edit (0-based): ";
  std::size_t position = 0;
  switch (read(position)) {
    case Word::number:
      break;
    case Word::not_a_number:
      report("Not a number");
      return;
    case Word::out_of_range:
      // Too large for any position, so past the end like every other such position.
      position = std::numeric_limits<std::size_t>::max();
      break;
    case Word::end_of_input:
      return;
  }
  std::cout << "Enter the new value: ";
  int value = 0;
  if (!read_value(value)) {
    return;
  }
  guarded([&] { vector.at(position) = value; }, "Element updated successfully.\n");
}

void push(Vector& vector) {
  std::cout << "Enter the value to push: ";
  int value = 0;
  if (!read_value(value)) {
    return;
  }
  guarded([&] { vector.push_back(value); }, "Element pushed successfully.\n");
}

// Nobody has seen the whole dialogue once a write has failed, so that is never a success;
// std::cout stays failed after its first failed write.
int exit_status(bool success) { return success && std::cout ? 0 : 1; }

// Input that has ended, or that can no longer be read, ends the dialogue in order. std::cin
// takes a read error for an end of input; stdin, which std::cin reads through, keeps the two
// apart.
int end_of_input(bool inside_command) {
  std::cout << "\nExiting program.\n";
  const bool read_error = std::cin.bad() || std::ferror(stdin) != 0;
  return exit_status(!inside_command && !read_error);
}

}  // namespace

int run(Vector& vector) {
  for (;;) {
    // One text, so that the unbuffered stream writes it in one go.
    std::cout << "\nMenu:\n"
                 "1. Edit an element in the vector\n"
                 "2. Push a new element\n"
                 "3. Pop the last element\n"
                 "4. Print vector\n"
                 "5. Exit\n"
                 "Enter your choice: ";
    if (!std::cout) {
      return 1;  // Nobody can see the answers any more.
    }

    int choice = 0;
    const Word word = read(choice);
    if (word == Word::end_of_input) {
      return end_of_input(false);
    }
    if (word != Word::number) {
      report_invalid_choice();
      continue;
    }
    switch (choice) {
      case 1:
        edit(vector);
        break;
      case 2:
        push(vector);
        break;
      case 3:
        guarded([&] { vector.pop_back(); }, "Last element popped successfully.\n");
        break;
      case 4:
        vector.print();
        break;
      case 5:
        std::cout << "Exiting program.\n";
        return exit_status(true);
      default:
        report_invalid_choice();
        break;
    }
    if (!std::cin) {
      return end_of_input(true);
    }
  }
}

}  // namespace menu
