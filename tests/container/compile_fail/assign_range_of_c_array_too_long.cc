// assign_range of an array longer than the capacity.
#include "stack_vector"

void assign(sv::StackVector<int, 2>& vector) {
  const int three[] = {1, 2, 3};
  vector.assign_range(three);
}
