# cmake -DCOMPILER=... -DFLAGS=... -DINCLUDE=... -DSOURCE=... -DEXPECTED=... [-DONLY=ON]
#   -P expect_error.cmake
#
# Passes when SOURCE does not compile and its first errors, with their notes, match the regular
# expression EXPECTED, and with ONLY the first is the only one: a misuse must be refused, and in
# the header's words, not in those of whatever it happens to break first.
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
execute_process(
  COMMAND "${COMPILER}" ${flags} -std=c++20 -fsyntax-only -fdiagnostics-color=never
    "-I${INCLUDE}" "${SOURCE}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "${SOURCE} compiled, and must not")
endif()

# The first two errors, with their notes: g++ reports a deleted copy as an error at the copy and
# a second one naming the deleted base that caused it.
string(REPLACE ";" "," output "${output}")
string(REPLACE "\n" ";" lines "${output}")
set(block "")
set(errors 0)
foreach(line IN LISTS lines)
  if(line MATCHES "error:")
    math(EXPR errors "${errors} + 1")
  endif()
  if(errors GREATER 2)
    break()
  endif()
  if(errors GREATER 0)
    string(APPEND block "${line}\n")
  endif()
endforeach()
if(errors EQUAL 0)
  message(FATAL_ERROR "${SOURCE} failed (${status}) without an error:\n${output}")
endif()

if(ONLY)
  string(REGEX MATCHALL "error:" all_errors "${output}")
  list(LENGTH all_errors count)
  if(NOT count EQUAL 1)
    message("${output}")
    message(FATAL_ERROR "${SOURCE} gave ${count} errors above, and its first must be the only one")
  endif()
endif()

if(NOT block MATCHES "${EXPECTED}")
  message("${block}")
  message(FATAL_ERROR "The first errors above do not match \"${EXPECTED}\"")
endif()
