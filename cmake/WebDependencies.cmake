# The WebAssembly build's libraries: compiled for wasm by scripts/web-build into one prefix, or
# header-only copies of the Debian packages. Each target has the name the desktop build finds, so
# the folders link the same names in both builds.
set(SPLOTTER_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "the libraries built by scripts/web-build")
if(NOT EXISTS "${SPLOTTER_WEB_PREFIX}/complete")
  message(FATAL_ERROR "No web libraries in ${SPLOTTER_WEB_PREFIX}: run scripts/web-build")
endif()
set(web_include "${SPLOTTER_WEB_PREFIX}/include")
set(web_lib "${SPLOTTER_WEB_PREFIX}/lib")

# Exceptions are how errors travel here, and emcc turns them off unless told; the compat folder
# fills what the toolchain's C++ library (version 13) lacks.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
include_directories(SYSTEM "${PROJECT_SOURCE_DIR}/cmake/web/compat" "${web_include}" "${web_include}/utf8cpp")

# web_target(NAME [LIBS...] [DEFINES ...] [INCLUDES ...]): an imported interface target.
function(web_target name)
  cmake_parse_arguments(arg "" "" "LIBS;DEFINES;INCLUDES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  foreach(lib ${arg_LIBS})
    target_link_libraries(${name} INTERFACE "${web_lib}/${lib}")
  endforeach()
  if(arg_DEFINES)
    target_compile_definitions(${name} INTERFACE ${arg_DEFINES})
  endif()
  if(arg_INCLUDES)
    target_include_directories(${name} SYSTEM INTERFACE ${arg_INCLUDES})
  endif()
endfunction()

web_target(Threads::Threads)  # the page has one thread
web_target(nlohmann_json::nlohmann_json)
web_target(fmt::fmt DEFINES FMT_HEADER_ONLY)
web_target(glm::glm)
web_target(CLI11::CLI11)
web_target(OpenSSL::Crypto LIBS libcrypto.a)
web_target(OpenSSL::SSL)  # no TLS of our own: the browser's fetch speaks HTTPS
web_target(SDL2::SDL2 LIBS libSDL2.a INCLUDES "${web_include}/SDL2")
web_target(SDL2_ttf::SDL2_ttf LIBS libSDL2_ttf.a libfreetype.a INCLUDES "${web_include}/SDL2" "${web_include}/freetype2")
web_target(SDL2_mixer::SDL2_mixer LIBS libSDL2_mixer.a INCLUDES "${web_include}/SDL2")
web_target(PkgConfig::PCRE2 LIBS libpcre2-8.a DEFINES PCRE2_STATIC)
web_target(PkgConfig::BULLET LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a INCLUDES "${web_include}/bullet")
web_target(PkgConfig::EPOXY)  # compat/epoxy/gl.h: WebGL2 through the toolchain's ES 3.0 header
web_target(PkgConfig::STB)
