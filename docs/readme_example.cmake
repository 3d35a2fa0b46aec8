# Compiles the README's first ```cpp block against the header and runs it; what it prints must be
# the README's next fenced block, byte for byte, and it must exit with status 0.
#   cmake -DREADME=FILE -DINCLUDE=DIR -DCXX=COMPILER -DFLAGS=A|B|... -DWORK=DIR -P readme_example.cmake

# fenced_block TEXT FROM OPENING OUT_CONTENT OUT_END: the content of the first fenced block of TEXT
# after FROM whose opening fence begins with OPENING ("```cpp", or "```" for any), and where its
# closing fence begins.
function(fenced_block text from opening out_content out_end)
  string(SUBSTRING "${text}" ${from} -1 rest)
  string(FIND "${rest}" "\n${opening}" open)
  if(open EQUAL -1)
    message(FATAL_ERROR "${README}: no ${opening} block after the example's code")
  endif()
  math(EXPR open "${open} + 1")  # past the line end before the fence
  string(SUBSTRING "${rest}" ${open} -1 rest)
  string(FIND "${rest}" "\n" line_end)  # the opening fence's own line
  math(EXPR line_end "${line_end} + 1")
  string(SUBSTRING "${rest}" ${line_end} -1 rest)
  string(FIND "${rest}" "\n```" close)
  if(close EQUAL -1)
    message(FATAL_ERROR "${README}: a ${opening} block that never closes")
  endif()
  math(EXPR close "${close} + 1")
  string(SUBSTRING "${rest}" 0 ${close} content)
  set(${out_content} "${content}" PARENT_SCOPE)
  math(EXPR end "${from} + ${open} + ${line_end} + ${close}")
  set(${out_end} ${end} PARENT_SCOPE)
endfunction()

file(READ "${README}" text)
fenced_block("${text}" 0 "```cpp" code code_end)
fenced_block("${text}" ${code_end} "```" expected expected_end)
file(WRITE "${WORK}/readme_example.cpp" "${code}")

string(REPLACE "|" ";" flags "${FLAGS}")
execute_process(
  COMMAND "${CXX}" ${flags} -I "${INCLUDE}" readme_example.cpp -o readme_example
  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  list(JOIN flags " " shown)
  message(FATAL_ERROR "the README's example does not compile: ${CXX} ${shown}")
endif()

execute_process(COMMAND "${WORK}/readme_example" OUTPUT_VARIABLE output RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "the README's example ended with status ${status}")
endif()
if(NOT output STREQUAL expected)
  file(WRITE "${WORK}/readme_example.expected" "${expected}")
  file(WRITE "${WORK}/readme_example.out" "${output}")
  execute_process(COMMAND diff -u readme_example.expected readme_example.out
    WORKING_DIRECTORY "${WORK}")
  message(FATAL_ERROR "the README's example does not print what the README says (above)")
endif()
