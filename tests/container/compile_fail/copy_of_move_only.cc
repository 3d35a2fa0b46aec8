// A container copies only where its elements do.
#include <memory>

#include "stack_vector"

sv::StackVector<std::unique_ptr<int>, 5> original;
sv::StackVector<std::unique_ptr<int>, 5> copy(original);
