# Helpers shared by every folder's CMakeLists.txt.

# quarnel_add_tests(NAME <target> LABELS <label>... SOURCES <file>... LIBS <lib>...)
# One GoogleTest program; each case becomes a CTest test carrying the labels.
# The program knows its source folder's tests/data, the source root and the program folder.
function(quarnel_add_tests)
    cmake_parse_arguments(T "" "NAME;TIMEOUT" "LABELS;SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/sanitizer_defaults.cpp)
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${T_NAME} PRIVATE
        QUARNEL_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
        QUARNEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        QUARNEL_BINARY_DIR="${CMAKE_BINARY_DIR}"
        QUARNEL_PROGRAM_DIR="${QUARNEL_PROGRAM_DIR}")
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    # A case that starts a browser or a window server keeps more than one processor busy; counting two keeps
    # CTest from starting more of them at once than the machine can serve in time.
    set(processors 1)
    if("player" IN_LIST T_LABELS OR "gui" IN_LIST T_LABELS)
        set(processors 2)
    endif()
    # Each case becomes a CTest test, listed when CTest runs (the program may change between builds).
    set(listed "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_cases.cmake")
    set(include "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_include.cmake")
    file(GENERATE OUTPUT "${include}" CONTENT "
set(QUARNEL_TEST_PROGRAM [==[$<TARGET_FILE:${T_NAME}>]==])
set(QUARNEL_TEST_FILE [==[${listed}]==])
set(QUARNEL_TEST_LABELS [==[${T_LABELS}]==])
set(QUARNEL_TEST_TIMEOUT ${T_TIMEOUT})
set(QUARNEL_TEST_PROCESSORS ${processors})
set(QUARNEL_TEST_ENV [==[QUARNEL_PROGRAM_DIR=${QUARNEL_PROGRAM_DIR}]==])
if(NOT EXISTS \"\${QUARNEL_TEST_PROGRAM}\")
    add_test([==[${T_NAME}-not-built]==] [==[${T_NAME}-not-built]==])
else()
    if(NOT EXISTS \"\${QUARNEL_TEST_FILE}\" OR \"\${QUARNEL_TEST_PROGRAM}\" IS_NEWER_THAN \"\${QUARNEL_TEST_FILE}\"
       OR [==[${CMAKE_SOURCE_DIR}/cmake/QuarnelDiscoverTests.cmake]==] IS_NEWER_THAN \"\${QUARNEL_TEST_FILE}\")
        include([==[${CMAKE_SOURCE_DIR}/cmake/QuarnelDiscoverTests.cmake]==])
    endif()
    include(\"\${QUARNEL_TEST_FILE}\")
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()

# quarnel_add_fuzzer(NAME <target> SOURCES <file>... LIBS <lib>... [CORPUS <dir>])
# A libFuzzer target, built only in the clang fuzzing build; the test command runs each for a bounded time.
function(quarnel_add_fuzzer)
    cmake_parse_arguments(F "" "NAME;CORPUS" "SOURCES;LIBS" ${ARGN})
    if(NOT QUARNEL_FUZZ)
        return()
    endif()
    add_executable(${F_NAME} ${F_SOURCES})
    set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    set(seed "")
    if(F_CORPUS)
        set(seed ${F_CORPUS})
    endif()
    set(time $ENV{QUARNEL_FUZZ_SECONDS})
    if(NOT time)
        set(time 20)
    endif()
    add_test(NAME fuzz.${F_NAME}
        COMMAND ${CMAKE_SOURCE_DIR}/tests/fuzz/run-fuzzer $<TARGET_FILE:${F_NAME}> ${time} ${seed})
    set_tests_properties(fuzz.${F_NAME} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()

# quarnel_runpath(<target> [<entry>...]): the run path of a program, library or plug-in of the program
# folder. The folder has the same layout in the build tree as installed, so entries relative to the module
# ($ORIGIN...) serve both, and the build never pads them with room for an install path: an empty entry, which
# the loader reads as the current folder, never appears. Without entries the module has no run path at all.
function(quarnel_runpath target)
    set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "${ARGN}")
endfunction()

# quarnel_add_bench(NAME <target> SOURCES <file>... LIBS <lib>...): a program under bench/ that prints its figures.
function(quarnel_add_bench)
    cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${B_NAME} ${B_SOURCES})
    set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    target_link_libraries(${B_NAME} PRIVATE ${B_LIBS})
endfunction()

# quarnel_library(<name> SHARED|STATIC [DIRS <dir>...] LIBS ...): sources globbed from the given folders
# (default: the current one), tests excluded, so helpers can add files without touching this file.
function(quarnel_glob_sources out)
    set(result "")
    foreach(dir ${ARGN})
        file(GLOB s CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
        list(APPEND result ${s})
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()
