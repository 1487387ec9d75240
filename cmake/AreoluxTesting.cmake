# Test and benchmark helpers shared by every tests/<area> and bench/<area> folder.
find_package(GTest REQUIRED)
include(GoogleTest)

find_program(AREOLUX_XVFB_RUN xvfb-run)

# areolux_add_test(NAME SOURCES... LIBS...): a GoogleTest program; each test case is one CTest test.
function(areolux_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    AREOLUX_TEST_RESOURCE_DIR="${AREOLUX_RESOURCE_OUTPUT_DIR}"
    AREOLUX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    AREOLUX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(${name} areolux_resources)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "AREOLUX_RESOURCES=${AREOLUX_RESOURCE_OUTPUT_DIR}" LABELS unit)
endfunction()

# The sanitizers' options (as the asan and tsan test presets set them) for the tests that set
# their own environment, which takes the place of the preset's. Leaks are checked in every
# program, windows and OpenGL included: tools/sanitizers/lsan.supp names only the system
# libraries' own allocations (tests/sanitizers holds the canaries that keep it so).
set(AREOLUX_SANITIZER_TEST_ENVIRONMENT "")
if(AREOLUX_SANITIZE STREQUAL "address")
  set(AREOLUX_SANITIZER_TEST_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/sanitizers/lsan.supp:print_suppressions=0")
elseif(AREOLUX_SANITIZE STREQUAL "thread")
  set(AREOLUX_SANITIZER_TEST_ENVIRONMENT
    "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=${CMAKE_SOURCE_DIR}/tools/sanitizers/tsan.supp")
endif()

# The environment of every test that draws with OpenGL.
set(AREOLUX_GUI_TEST_ENVIRONMENT "AREOLUX_RESOURCES=${AREOLUX_RESOURCE_OUTPUT_DIR}" ${AREOLUX_SANITIZER_TEST_ENVIRONMENT})

# areolux_add_gui_test(NAME SOURCES... LIBS...): a test program that needs a display or OpenGL.
# It runs as one CTest test inside its own virtual X server, so it passes on machines without
# a screen or a GPU (Mesa's llvmpipe draws). The program brings its own main().
function(areolux_add_gui_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    AREOLUX_TEST_RESOURCE_DIR="${AREOLUX_RESOURCE_OUTPUT_DIR}"
    AREOLUX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    AREOLUX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(${name} areolux_resources)
  if(NOT AREOLUX_XVFB_RUN)
    message(FATAL_ERROR "xvfb-run is needed for ${name}; ./run installs it")
  endif()
  add_test(NAME ${name}
    COMMAND ${AREOLUX_XVFB_RUN} -a -s "-screen 0 1920x1080x24 +extension GLX"
            $<TARGET_FILE:${name}> --gtest_color=no)
  set_tests_properties(${name} PROPERTIES
    LABELS gui
    ENVIRONMENT "${AREOLUX_GUI_TEST_ENVIRONMENT}")
endfunction()

# areolux_add_benchmark(NAME SOURCES... LIBS...): a Google Benchmark program, run by ./run bench.
function(areolux_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_compile_definitions(${name} PRIVATE
    AREOLUX_TEST_RESOURCE_DIR="${AREOLUX_RESOURCE_OUTPUT_DIR}"
    AREOLUX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    AREOLUX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(${name} areolux_resources)
endfunction()
