# gta_library(<name> SOURCES ... [DEPS ...]): a static library whose public
# include root is the repository root, so headers are included by their path
# ("textedit/gxt/gxt_file.h").
function(gta_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# gta_test(<name> SOURCES ... [DEPS ...] [GUI]): a GoogleTest program run by
# CTest. GUI tests run on Qt's offscreen platform with a timeout, so a dialog
# nobody answers fails instead of hanging.
function(gta_test name)
  cmake_parse_arguments(ARG "GUI" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  if(NOT ARG_GUI)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  # The registry and desktop folders point into the build, so no test touches
  # the user's own settings.
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=10000;QTEST_DISABLE_STACK_DUMP=1;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime;GTA_REGISTRY_DIR=${CMAKE_CURRENT_BINARY_DIR}/${name}.registry;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}.config;XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}.data;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endfunction()

# gta_bench(<name> SOURCES ... [DEPS ...]): a Google Benchmark program.
function(gta_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# gta_fuzz(<name> SOURCES ... [DEPS ...]): a libFuzzer harness.
function(gta_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(NOT TARGET fuzzers)
    add_custom_target(fuzzers)
  endif()
  add_dependencies(fuzzers ${name})
endfunction()

# Adds the folder `dir` unless it was added already (tests/support is added
# before the tests, for the benchmarks and fuzz harnesses too).
function(gta_add_subdirectory_once dir)
  get_property(added GLOBAL PROPERTY GTA_ADDED_FOLDERS)
  if(NOT dir IN_LIST added)
    set_property(GLOBAL APPEND PROPERTY GTA_ADDED_FOLDERS ${dir})
    add_subdirectory(${dir})
  endif()
endfunction()

# Adds every subfolder of `parent` that has a CMakeLists.txt, in name order.
function(gta_add_subdirectories parent)
  file(GLOB subdirs LIST_DIRECTORIES true ${parent}/*)
  list(SORT subdirs)
  foreach(dir ${subdirs})
    if(EXISTS ${dir}/CMakeLists.txt)
      gta_add_subdirectory_once(${dir})
    endif()
  endforeach()
endfunction()
