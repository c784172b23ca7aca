# Run at test time (from a TEST_INCLUDE_FILES script): lists the cases of one GoogleTest program and
# writes a CTest file with one test per case. Written instead of gtest_discover_tests, which flattens a
# list of labels into separate properties.
#   QUARNEL_TEST_PROGRAM, QUARNEL_TEST_FILE, QUARNEL_TEST_LABELS, QUARNEL_TEST_TIMEOUT,
#   QUARNEL_TEST_PROCESSORS, QUARNEL_TEST_ENV
execute_process(COMMAND "${QUARNEL_TEST_PROGRAM}" --gtest_list_tests
    OUTPUT_VARIABLE listing RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0)
    file(WRITE "${QUARNEL_TEST_FILE}"
        "add_test([==[${QUARNEL_TEST_PROGRAM}--list-failed]==] \"${QUARNEL_TEST_PROGRAM}\" --gtest_list_tests)\n")
    return()
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(suite "")
foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(REGEX REPLACE "[ \t\r]+$" "" line "${line}")
    if(line STREQUAL "")
        continue()
    endif()
    if(line MATCHES "^[^ ]")
        set(suite "${line}")
        continue()
    endif()
    string(STRIP "${line}" name)
    set(test "${suite}${name}")
    string(APPEND script
        "add_test([==[${test}]==] \"${QUARNEL_TEST_PROGRAM}\" [==[--gtest_filter=${test}]==] --gtest_also_run_disabled_tests)\n"
        # Labels, timeout, processors and environment are read when the file is included, so that a change to them
        # needs no new listing.
        "set_tests_properties([==[${test}]==] PROPERTIES LABELS \"\${QUARNEL_TEST_LABELS}\" "
        "TIMEOUT \${QUARNEL_TEST_TIMEOUT} PROCESSORS \${QUARNEL_TEST_PROCESSORS} ENVIRONMENT \"\${QUARNEL_TEST_ENV}\" "
        "SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
    if(name MATCHES "^DISABLED_" OR suite MATCHES "^DISABLED_")
        string(APPEND script "set_tests_properties([==[${test}]==] PROPERTIES DISABLED TRUE)\n")
    endif()
endforeach()
file(WRITE "${QUARNEL_TEST_FILE}" "${script}")
