// An array is neither constructed from one value nor assigned.
#include "stack_vector"

sv::StackVector<int[3], 5> vector;
