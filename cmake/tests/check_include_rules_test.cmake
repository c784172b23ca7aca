# cmake -DSOURCE_DIR=<root> -P check_include_rules_test.cmake
#
# The include check run on a small tree with one fault of each kind it looks for: each is told, and what
# the rules allow is not.
set(tree ${SOURCE_DIR}/cmake/tests/data/include_rules)
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${SOURCE_DIR}/cmake/check_include_rules.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(APPEND out "${err}")
# The messages are wrapped by CMake: compare them on one line.
string(REGEX REPLACE "[ \t\n]+" " " out "${out}")
set(failures "")
if(result EQUAL 0)
    string(APPEND failures "the check passed a tree with faults\n")
endif()
set(told
    "core/core.h: #include \"window/panel.h\": core/ has no windows, window/ is a window folder"
    "plain/plain.h: #include <wx/window.h>: the rule of plain/ allows no wxWidgets"
    "core/: its includes lead back to it: core/ -> layer/ -> core/"
    "layer/: its includes lead back to it: layer/ -> core/ -> layer/"
    "list(REMOVE_ITEM S \${CMAKE_CURRENT_SOURCE_DIR}/entry.cpp): names a source file"
    "list(FILTER S EXCLUDE REGEX \"other_test\\\\.cpp$\"): names a source file"
    "list(APPEND S \${CMAKE_CURRENT_SOURCE_DIR}/../extra.cpp): names a source file")
foreach(message ${told})
    string(FIND "${out}" "${message}" at)
    if(at EQUAL -1)
        string(APPEND failures "not told: ${message}\n")
    endif()
endforeach()
foreach(allowed "_gui_test" "GUI_TESTS" "layer/layer.h: #include \"core/core.h\": layer/ may not")
    string(FIND "${out}" "${allowed}" at)
    if(NOT at EQUAL -1)
        string(APPEND failures "told, though allowed: ${allowed}\n")
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "${failures}The check said:\n${out}")
endif()
message(STATUS "every fault told, nothing allowed told")
