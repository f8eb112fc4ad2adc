# Third-party libraries, all from Debian's packages (see scripts/apt-packages.txt).
if(MV_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(MV_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
find_package(Threads REQUIRED)

# Window, images, fonts and GL (engine_platform, engine_image, engine_text, engine_render).
find_package(PkgConfig REQUIRED)
pkg_check_modules(MV_SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(MV_SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(MV_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(MV_HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(MV_EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(MV_GLES REQUIRED IMPORTED_TARGET glesv2)
