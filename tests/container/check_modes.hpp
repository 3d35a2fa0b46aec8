// Two files of one program, built in opposite check modes, each read past the live elements of
// the same container type through operator[]. Each must keep its own mode whatever the order in
// which the linker sees them.
#pragma once

#include "stack_vector"

// Reads position 2 of a container of capacity 4 holding 1 and 2.
int read_past_the_end_checked();
int read_past_the_end_unchecked();

// Where that ends: a type of the user's whose inline member reads past the end, used by both
// files. That member is one definition in the program, so both files run the same build of it,
// whichever the linker keeps (noinline, so that the compiler cannot give each file its own).
struct Holder {
  sv::StackVector<int, 4> vector{1, 2, 3};
  [[gnu::noinline]] int read_past_the_end() {
    vector.pop_back();
    return vector[2];
  }
};
int holder_read_past_the_end_checked();
int holder_read_past_the_end_unchecked();
