# Helpers shared by every folder's CMakeLists.txt.
include(GoogleTest)

# quarnel_add_tests(NAME <target> LABELS <label>... SOURCES <file>... LIBS <lib>...)
# One GoogleTest program; each case becomes a CTest test carrying the labels.
# The program knows its source folder's tests/data, the source root and the program folder.
function(quarnel_add_tests)
    cmake_parse_arguments(T "" "NAME;TIMEOUT" "LABELS;SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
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
    gtest_discover_tests(${T_NAME}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
                   ENVIRONMENT "QUARNEL_PROGRAM_DIR=${QUARNEL_PROGRAM_DIR}")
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
