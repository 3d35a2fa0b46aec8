# Misuse that must not compile, each case compiled alone by the build's compiler: its first error
# must state the rule in the header's words. The cases end in .cc, not .cpp, so that the tools
# that take every .cpp for a translation unit that compiles leave them alone.
set(compile_fail_dir "${CMAKE_CURRENT_LIST_DIR}")
# ONLY: the error must be the only one the compiler reports.
function(compile_fail case expected)
  cmake_parse_arguments(PARSE_ARGV 2 arg ONLY "" "")
  add_test(NAME compile_fail.${case}
    COMMAND "${CMAKE_COMMAND}" "-DCOMPILER=${CMAKE_CXX_COMPILER}" "-DFLAGS=${CMAKE_CXX_FLAGS}"
      "-DINCLUDE=${PROJECT_SOURCE_DIR}/container" "-DSOURCE=${compile_fail_dir}/${case}.cc"
      "-DEXPECTED=${expected}" "-DONLY=${arg_ONLY}" -P "${compile_fail_dir}/expect_error.cmake")
  set_tests_properties(compile_fail.${case} PROPERTIES LABELS compile-fail)
endfunction()

# The very first error, and the only one: the rule itself.
set(element_rule
  "^[^\n]*hold complete, non-const, non-volatile object types that are not arrays or references")
compile_fail(reference_element "${element_rule}" ONLY)
compile_fail(const_element "${element_rule}" ONLY)
compile_fail(array_element "${element_rule}" ONLY)
compile_fail(copy_of_move_only only_copyable_if_T_is)

# A range whose type fixes its length, longer than the capacity, for the range constructor and
# assign_range.
set(too_long "this range's length, known from its type, exceeds the capacity")
compile_fail(range_of_array_too_long "${too_long}")
compile_fail(assign_range_of_c_array_too_long "${too_long}")
compile_fail(range_of_span_too_long "${too_long}")
