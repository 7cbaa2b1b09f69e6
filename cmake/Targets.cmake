# Shared compile settings and the one-line helpers every folder uses.
add_library(splotter_options INTERFACE)
target_compile_options(splotter_options INTERFACE -Wall -Wextra -Werror -Wno-missing-field-initializers)
target_compile_definitions(splotter_options INTERFACE
  SPLOTTER_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources"
  SPLOTTER_VERSION="${PROJECT_VERSION}")
# The build is dominated by parsing the same large headers (the JSON library, the container's
# templates, GoogleTest) again in every file: libraries compile as unity batches, tests over one
# precompiled header. SPLOTTER_FAST_BUILD=OFF compiles every file on its own.
option(SPLOTTER_FAST_BUILD "unity batches for libraries, a precompiled header for tests" ON)
if(SPLOTTER_FAST_BUILD)
  # A file's own anonymous-namespace types used by its classes are fine; GCC warns only because, in a
  # unity batch, the file is no longer the one being compiled.
  target_compile_options(splotter_options INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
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
  if(SPLOTTER_FAST_BUILD)
    set_target_properties(splotter_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
  target_include_directories(splotter_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(splotter_${name} PUBLIC splotter_options ${ARGN})
endfunction()

# splotter_test_suite(NAME DEPS...): one GoogleTest binary of every test source in this folder.
function(splotter_test_suite name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE splotter_test_support ${ARGN} GTest::gmock GTest::gtest_main)
  if(SPLOTTER_FAST_BUILD)
    set_target_properties(test_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    target_precompile_headers(test_${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp>
      <filesystem> <functional> <map> <memory> <string> <vector>)
    # Over the precompiled header GCC 12 at -O3 reports string copies out of bounds in plain
    # concatenations (its known false positive); the sanitised build checks bounds for real.
    target_compile_options(test_${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict>)
  endif()
  # intercept_tls_get_addr=0: the leak checker's thread scan can crash on the thread-local storage of
  # a library loaded at run time (the GL driver), after every test in the binary passed.
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen;LP_NUM_THREADS=1;ASAN_OPTIONS=intercept_tls_get_addr=0")
endfunction()
