// -*- C++ -*-
// StackVector::print(), the one member that writes to std::cout. It lives here, apart from
// <stack_vector>, so that only the programs that list a container pay for <iostream>: its
// static initialiser, the stream machinery it links, and its compile time.
#pragma once

#include <cstddef>
#include <iostream>
#include <ostream>

#include "stack_vector"

namespace sv::detail {

template <typename T, std::size_t Capacity>
  requires requires(std::ostream& out, const T& element) { out << element; }
void write_listing(const StackVector<T, Capacity>& container, int /*preferred*/) {
  std::cout << "StackVector contents: ";
  for (const T& element : container) {
    std::cout << element << ' ';
  }
  std::cout << std::endl;
}

}  // namespace sv::detail
