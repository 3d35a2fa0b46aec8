# cmake -DCOMPILER=... -DFLAGS=... -DINCLUDE=... -DSOURCE=... -DEXPECTED=... -P expect_error.cmake
#
# Passes when SOURCE does not compile and its first error, with the notes that follow it up to
# the next error, matches the regular expression EXPECTED: a misuse must be refused, and in the
# header's words, not in those of whatever it happens to break first.
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
execute_process(
  COMMAND "${COMPILER}" ${flags} -std=c++20 -fsyntax-only -fdiagnostics-color=never
    "-I${INCLUDE}" "${SOURCE}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "${SOURCE} compiled, and must not")
endif()

# From the line of the first "error:" to the end of the line before the next one.
string(FIND "${output}" "error:" first)
if(first EQUAL -1)
  message(FATAL_ERROR "${SOURCE} failed (${status}) without an error:\n${output}")
endif()
string(SUBSTRING "${output}" 0 ${first} before)
string(FIND "${before}" "\n" start REVERSE)
math(EXPR start "${start} + 1")
math(EXPR past_first "${first} + 6")
string(SUBSTRING "${output}" ${past_first} -1 rest)
string(FIND "${rest}" "error:" next)
if(next EQUAL -1)
  string(SUBSTRING "${output}" ${start} -1 block)
else()
  string(SUBSTRING "${rest}" 0 ${next} rest)
  string(FIND "${rest}" "\n" end REVERSE)
  math(EXPR length "${past_first} + ${end} - ${start}")
  string(SUBSTRING "${output}" ${start} ${length} block)
endif()

if(NOT block MATCHES "${EXPECTED}")
  message("${block}")
  message(FATAL_ERROR "The first error above does not match \"${EXPECTED}\"")
endif()
