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

# Threads::Threads resolves to nothing here: the web build runs without pthreads, and work that is
# threaded on the desktop runs in steps on the main loop.
