# cmake -DCTEST=... -DBUILD=... -DCOLUMNS=100 -P names_fit.cmake
#
# Passes when every line that CTest prints for the tests of BUILD fits in COLUMNS columns: its
# list (ctest -N) and the line it prints as each test ends, which pads every name to the
# longest and adds the count, the test's number and its result, as in
#   "624/624 Test #617: NAME ....   Passed    0.04 sec"
execute_process(COMMAND "${CTEST}" --test-dir "${BUILD}" -N
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest -N failed:\n${listing}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" tests "${listing}")
list(LENGTH tests count)
set(longest 0)
set(last 0)
foreach(test IN LISTS tests)
  string(REGEX REPLACE "^Test +#([0-9]+): .*" "\\1" number "${test}")
  string(REGEX REPLACE "^Test +#[0-9]+: " "" name "${test}")
  string(LENGTH "${name}" length)
  if(length GREATER longest)
    set(longest ${length})
  endif()
  if(number GREATER last)
    set(last ${number})
  endif()
endforeach()
string(LENGTH "${count}" count_digits)
string(LENGTH "${last}" number_digits)
# "N/N Test #N: " before the name, " ..." after the longest, "   Passed    0.04 sec" at the end.
math(EXPR ends "2 * ${count_digits} + 1 + 6 + ${number_digits} + 1 + 2 + ${longest} + 4 + 21")
math(EXPR room "${COLUMNS} - (2 * ${count_digits} + 1 + 6 + ${number_digits} + 1 + 2 + 4 + 21)")
set(over "")
foreach(test IN LISTS tests)
  string(REGEX REPLACE "^Test +#[0-9]+: " "" name "${test}")
  string(LENGTH "${name}" length)
  if(length GREATER room)
    string(APPEND over "  ${name} (${length})\n")
  endif()
endforeach()
if(ends GREATER COLUMNS)
  message(FATAL_ERROR "CTest's lines reach ${ends} columns; names longer than ${room} characters "
    "make them wider than ${COLUMNS}:\n${over}")
endif()
message(STATUS "${count} tests, the longest name ${longest} characters: lines of ${ends} columns")
