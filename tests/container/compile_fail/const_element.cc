// A const element could never be assigned, nor its slot reused.
#include "stack_vector"

sv::StackVector<const int, 5> vector;
