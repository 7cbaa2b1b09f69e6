# Shared compile settings and the one-line helpers every folder uses.
add_library(splotter_options INTERFACE)
target_compile_options(splotter_options INTERFACE -Wall -Wextra -Werror -Wno-missing-field-initializers)
target_compile_definitions(splotter_options INTERFACE
  SPLOTTER_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources"
  SPLOTTER_VERSION="${PROJECT_VERSION}")
# The build is dominated by parsing the same large headers (the JSON library, the container's
# templates, GoogleTest) again in every file: every target compiles in unity batches over a shared
# precompiled header. SPLOTTER_FAST_BUILD=OFF compiles every file on its own.
option(SPLOTTER_FAST_BUILD "unity batches and shared precompiled headers" ON)
if(SPLOTTER_FAST_BUILD)
  # Every target, libraries, tests and benchmarks alike: 16 files a batch.
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
  # A file's own anonymous-namespace types used by its classes are fine; GCC warns only because, in a
  # unity batch, the file is no longer the one being compiled.
  target_compile_options(splotter_options INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endif()
# lld links the test binaries in about two thirds of the default linker's time (scripts/setup installs it).
if(NOT EMSCRIPTEN)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld SPLOTTER_HAS_LLD)
  if(SPLOTTER_HAS_LLD)
    target_link_options(splotter_options INTERFACE -fuse-ld=lld)
  endif()
endif()
# A developer's rebuilds (a branch switched back, a build folder wiped) go through ccache where it is
# installed. CI does not use it: a fresh clone has no cache, and the resource-path defines hold the
# clone's absolute path. The precompiled headers are cached only if ccache may overlook their
# defines and time stamps.
find_program(SPLOTTER_CCACHE ccache)
if(SPLOTTER_CCACHE AND NOT DEFINED ENV{CI} AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros
    ${SPLOTTER_CCACHE})
endif()
if(SPLOTTER_SANITIZE)
  target_compile_options(splotter_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(splotter_options INTERFACE -fsanitize=address,undefined)
endif()
if(SPLOTTER_TSAN)
  target_compile_options(splotter_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(splotter_options INTERFACE -fsanitize=thread)
endif()

# splotter_subsystem(NAME DEPS...): a static library of every source under src/NAME,
# public headers included as "NAME/...".
function(splotter_subsystem name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(splotter_${name} STATIC ${sources})
  target_include_directories(splotter_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(splotter_${name} PUBLIC splotter_options ${ARGN})
endfunction()

# Precompiled headers of the heavy library headers (the JSON library, fmt, glm, GoogleTest) and the
# standard ones, each built once by an object library of its own and reused by every target: one
# header per target cost a compile and ~130 MB of disk each. A target that reuses one must compile
# with the same options and macros the headers see (GCC refuses the header otherwise, and -Werror
# makes that an error). GCC only: clang also refuses any difference in command-line macros.
function(splotter_shared_pch name)
  cmake_parse_arguments(arg "" "" "LIBS;HEADERS" ${ARGN})
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp CONTENT "")
  add_library(${name} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE splotter_options ${arg_LIBS})
  target_precompile_headers(${name} PRIVATE ${arg_HEADERS})
  splotter_pch_warnings(${name})
endfunction()

# Over a precompiled header GCC 12 at -O3 reports string copies out of bounds in plain
# concatenations (its known false positive); the sanitised build checks bounds for real.
function(splotter_pch_warnings target)
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict>)
endfunction()

function(splotter_use_pch target pch)
  target_precompile_headers(${target} REUSE_FROM ${pch})
  splotter_pch_warnings(${target})
endfunction()

set(splotter_std_headers <algorithm> <chrono> <filesystem> <fstream> <functional> <map> <memory>
  <optional> <stdexcept> <string> <vector>)
set(SPLOTTER_SHARED_PCH OFF)
if(SPLOTTER_FAST_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(SPLOTTER_SHARED_PCH ON)
  splotter_shared_pch(splotter_lib_pch LIBS nlohmann_json::nlohmann_json fmt::fmt glm::glm
    HEADERS <nlohmann/json.hpp> <fmt/format.h> <glm/glm.hpp> ${splotter_std_headers})
endif()

# splotter_libraries_use_pch(DIR): every library and program under DIR (its subfolders too) that is
# built on the shared settings reads splotter_lib_pch, wherever its folder declares it.
function(splotter_libraries_use_pch dir)
  if(NOT SPLOTTER_SHARED_PCH)
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    # Only targets on the shared settings: the header was made with their options and macros.
    get_target_property(links ${target} LINK_LIBRARIES)
    string(REGEX MATCH "(^|;)splotter_" shared "${links}")
    if((type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "EXECUTABLE") AND NOT own AND NOT reused AND shared)
      splotter_use_pch(${target} splotter_lib_pch)
    endif()
  endforeach()
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(folder ${folders})
    splotter_libraries_use_pch(${folder})
  endforeach()
endfunction()

# splotter_test_suite(NAME DEPS...): one GoogleTest binary of every test source in this folder.
function(splotter_test_suite name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE splotter_test_support ${ARGN} GTest::gmock GTest::gtest_main)
  if(SPLOTTER_SHARED_PCH)
    splotter_use_pch(test_${name} splotter_test_pch)
  endif()
  # intercept_tls_get_addr=0: the leak checker's thread scan can crash on the thread-local storage of
  # a library loaded at run time (the GL driver), after every test in the binary passed.
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen;LP_NUM_THREADS=1;ASAN_OPTIONS=intercept_tls_get_addr=0")
endfunction()
