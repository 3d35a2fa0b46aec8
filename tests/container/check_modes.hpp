// Two files of one program, built in opposite check modes, each read past the live elements of
// the same container type through operator[]. Each must keep its own mode whatever the order in
// which the linker sees them.
#pragma once

// Reads position 2 of a container of capacity 4 holding 1 and 2.
int read_past_the_end_checked();
int read_past_the_end_unchecked();
