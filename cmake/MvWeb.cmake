# The browser build (preset `web`, emscripten). Included before the dependencies are looked up.
#
# The C libraries come from scripts/web/build-libs.sh (Debian's sources built with emscripten,
# cached outside the checkout); pkg-config is pointed at that prefix only, so the same
# pkg_check_modules calls as on the desktop find the web builds. OpenGL ES 3.0 is WebGL2 and needs
# no library of its own: cmake/web-pkgconfig holds empty egl/glesv2 entries for it.

set(MV_WEB_LIBS "" CACHE PATH "Prefix of the emscripten-built libraries (default: build them)")
if(NOT MV_WEB_LIBS OR NOT EXISTS "${MV_WEB_LIBS}/.complete")
  message(STATUS "Preparing the web libraries (scripts/web/build-libs.sh; first run takes minutes)")
  execute_process(
    COMMAND bash "${CMAKE_SOURCE_DIR}/scripts/web/build-libs.sh"
    OUTPUT_VARIABLE libs_out
    RESULT_VARIABLE libs_rc
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT libs_rc EQUAL 0)
    message(FATAL_ERROR "scripts/web/build-libs.sh failed (exit ${libs_rc})")
  endif()
  string(REGEX REPLACE ".*\n" "" libs_prefix "${libs_out}")
  set(MV_WEB_LIBS "${libs_prefix}" CACHE PATH "Prefix of the emscripten-built libraries" FORCE)
endif()
message(STATUS "Web libraries: ${MV_WEB_LIBS}")

list(APPEND CMAKE_FIND_ROOT_PATH "${MV_WEB_LIBS}")
list(APPEND CMAKE_PREFIX_PATH "${MV_WEB_LIBS}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${MV_WEB_LIBS}/lib/pkgconfig:${MV_WEB_LIBS}/share/pkgconfig:${CMAKE_SOURCE_DIR}/cmake/web-pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
# find_package(SDL2) must find our SDL2, not the config of emscripten's downloading port.
set(SDL2_DIR "${MV_WEB_LIBS}/lib/cmake/SDL2" CACHE PATH "SDL2 of the web build" FORCE)
set(SDL2_image_DIR "${MV_WEB_LIBS}/lib/cmake/SDL2_image" CACHE PATH "SDL2_image of the web build" FORCE)

# Header-only libraries from Debian's packages (stb) are platform-neutral: reach them without
# opening the whole host include folder to the cross build.
set(MV_WEB_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${MV_WEB_HOST_HEADERS}")
foreach(folder stb)
  if(EXISTS "/usr/include/${folder}" AND NOT EXISTS "${MV_WEB_HOST_HEADERS}/${folder}")
    file(CREATE_LINK "/usr/include/${folder}" "${MV_WEB_HOST_HEADERS}/${folder}" SYMBOLIC)
  endif()
endforeach()
include_directories(SYSTEM "${MV_WEB_HOST_HEADERS}")

# Standard headers the browser build's C++ library lacks (see the files for why).
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web-include")

# Every program of the web build draws with OpenGL ES 3.0, which is WebGL2 there.
add_link_options(-sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# Threads::Threads resolves to nothing here: the web build runs without pthreads, and work that is
# threaded on the desktop runs in steps on the main loop.

# The engine's portable unit tests, built with the web toolchain and run under Node.js
# (`ctest --preset web`): the code paths that exist only in the browser build (real-number
# text, the <coroutine> header, the loader without threads, the C library's files) and the rules
# get tested there; the golden matches check that one seed gives one match in the browser too.
# Suites that need threads or a GL context stay desktop-only. GoogleTest comes from Debian's
# source copy.
set(MV_WEB_NODE_TEST_DIRS tests/engine_web tests/engine_anim tests/engine_io tests/engine_base_object
    tests/engine_base_text tests/core_rules tests/core_progress tests/ui_scenario_catalog)
set(MV_WEB_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources (Debian's googletest)")

# Called from the top-level CMakeLists once every module exists.
function(mv_web_add_node_tests)
  if(MV_BUILD_TESTS)
    return()
  endif()
  if(NOT EXISTS "${MV_WEB_GTEST_SOURCE}/CMakeLists.txt")
    message(WARNING "No GoogleTest sources at ${MV_WEB_GTEST_SOURCE}: web unit tests skipped")
    return()
  endif()
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory("${MV_WEB_GTEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  foreach(lib gtest gmock gtest_main)
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
  include(GoogleTest)
  foreach(dir ${MV_WEB_NODE_TEST_DIRS})
    if(EXISTS "${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt")
      add_subdirectory("${CMAKE_SOURCE_DIR}/${dir}" "${CMAKE_BINARY_DIR}/${dir}")
      get_property(targets DIRECTORY "${CMAKE_SOURCE_DIR}/${dir}" PROPERTY BUILDSYSTEM_TARGETS)
      foreach(target ${targets})
        get_target_property(kind ${target} TYPE)
        if(kind STREQUAL "EXECUTABLE")
          target_link_options(${target} PRIVATE ${MV_WEB_TEST_LINK_OPTIONS})
        endif()
      endforeach()
    endif()
  endforeach()
endfunction()

if(NOT MV_BUILD_TESTS)
  # Node runs the tests with the real file system, from the source root like the desktop ctest.
  # Node 20 must not fetch the .wasm as a URL (emscripten 3.1.6 would try).
  find_program(MV_NODE NAMES node nodejs REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${MV_NODE};--no-experimental-fetch" CACHE STRING
      "Runs the web build's test programs" FORCE)
  set(MV_WEB_TEST_LINK_OPTIONS -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
endif()
