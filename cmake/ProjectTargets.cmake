# gta_qt_target(<target> <deps>...): runs moc on the target's sources when it
# uses Qt, directly or through a library of ours that does; targets free of Qt
# are left alone.
function(gta_qt_target target)
  foreach(dep ${ARGN})
    set(qt OFF)
    if(dep MATCHES "^Qt6::")
      set(qt ON)
    elseif(TARGET ${dep})
      get_target_property(qt ${dep} GTA_USES_QT)
    endif()
    if(qt)
      set_target_properties(${target} PROPERTIES AUTOMOC ON GTA_USES_QT ON)
      return()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES GTA_USES_QT OFF)
endfunction()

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
  gta_qt_target(${name} ${ARG_DEPS})
endfunction()

# gta_test(<name> SOURCES ... [DEPS ...] [GUI]): a GoogleTest program run by
# CTest. GUI tests run on Qt's offscreen platform with a timeout, so a dialog
# nobody answers fails instead of hanging.
function(gta_test name)
  cmake_parse_arguments(ARG "GUI" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  gta_qt_target(${name} ${ARG_DEPS})
  if(NOT ARG_GUI)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    SOURCE_ROOT_DIR="${PROJECT_SOURCE_DIR}"
    TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  # The registry and desktop folders point into the build, so no test touches
  # the user's own settings; each program has a temporary folder of its own,
  # so programs run side by side never see each other's temporary files.
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${name}.tmp)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "TMPDIR=${CMAKE_CURRENT_BINARY_DIR}/${name}.tmp;QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=10000;QTEST_DISABLE_STACK_DUMP=1;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime;GTA_REGISTRY_DIR=${CMAKE_CURRENT_BINARY_DIR}/${name}.registry;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}.config;XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}.data;XDG_STATE_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}.state;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endfunction()

# gta_bench(<name> SOURCES ... [DEPS ...]): a Google Benchmark program.
function(gta_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  gta_qt_target(${name} ${ARG_DEPS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# gta_fuzz(<name> SOURCES ... [DEPS ...]): a libFuzzer harness.
function(gta_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  gta_qt_target(${name} ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(NOT TARGET fuzzers)
    add_custom_target(fuzzers)
  endif()
  add_dependencies(fuzzers ${name})
endfunction()

# gta_subdirectories(<folder>... [ELSEWHERE <folder>...]): adds the listed
# subfolders of the current folder, in the order given. A subfolder that has a
# CMakeLists.txt but is not listed stops the configuration, so a new folder is
# never silently left out. Folders after ELSEWHERE are added by another
# CMakeLists.txt (tests/support, by the top level).
function(gta_subdirectories)
  cmake_parse_arguments(ARG "" "" "ELSEWHERE" ${ARGN})
  set(listed ${ARG_UNPARSED_ARGUMENTS} ${ARG_ELSEWHERE})
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(entry ${entries})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${entry} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${entry}/CMakeLists.txt)
      if(NOT entry IN_LIST listed)
        file(RELATIVE_PATH where ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
        message(FATAL_ERROR "${where}/${entry} has a CMakeLists.txt but is not listed in ${where}/CMakeLists.txt")
      endif()
    endif()
  endforeach()
  foreach(dir ${ARG_UNPARSED_ARGUMENTS})
    add_subdirectory(${dir})
  endforeach()
endfunction()
