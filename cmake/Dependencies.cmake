# Libraries of the system, found once for every target.
find_package(Threads REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)

find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Svg Test)

if(GTA_BUILD_TESTS AND NOT GTA_BUILD_FUZZ)
  find_package(GTest REQUIRED)
endif()
if(GTA_BUILD_BENCH AND NOT GTA_SANITIZE AND NOT GTA_BUILD_FUZZ)
  find_package(benchmark REQUIRED)
endif()

# libsquish ships neither a CMake config nor a usable pkg-config prefix.
find_path(SQUISH_INCLUDE_DIR squish.h REQUIRED)
find_library(SQUISH_LIBRARY squish REQUIRED)
if(NOT TARGET Squish::squish)
  add_library(Squish::squish UNKNOWN IMPORTED)
  set_target_properties(Squish::squish PROPERTIES
    IMPORTED_LOCATION ${SQUISH_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${SQUISH_INCLUDE_DIR})
endif()
