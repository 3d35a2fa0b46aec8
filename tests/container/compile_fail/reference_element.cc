// A reference is no object: there is nothing for a slot to hold.
#include "stack_vector"

sv::StackVector<int&, 5> vector;
