# Shared helpers so that each module folder declares itself in a few lines.

set(MV_SOURCE_ROOT ${CMAKE_SOURCE_DIR})

function(mv_add_subdirectories parent)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${parent}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Warnings are errors on our own code only; third-party headers come in as SYSTEM.
function(mv_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # At -O2 and above GCC 12 reports -Wrestrict inside inlined libstdc++ string code where no overlap
  # exists, and its default -Wuse-after-free level flags pointer values merely compared after a
  # delete (WeakRef does that by design); either breaks every Release build. Level 1 still catches
  # unconditional uses, and the asan build catches real ones. At -O3 it also calls the index of a
  # moved ValueMap inside std::variant "maybe uninitialized" where every path sets it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wuse-after-free=1
                                             -Wno-maybe-uninitialized)
  endif()
  if(MV_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(MV_BUILD_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                                             -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# mv_add_module(<name> [DEPS <targets...>]): a static library of every .cpp in the calling folder
# (recursively), includable as "engine/base/rng.h" etc. from src/.
function(mv_add_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    mv_target_options(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  add_library(mv::${name} ALIAS ${name})
endfunction()

# mv_add_test(<name> SOURCES <files...> DEPS <targets...> [LABELS <labels...>])
function(mv_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE MV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             MV_BINARY_DIR="${CMAKE_BINARY_DIR}")
  mv_target_options(${name})
  # GL driver leaks are suppressed by module name (tests/lsan.supp); our own code never is.
  # The discovery script splits a list of labels into separate words, so only the first label
  # survives, and the environment comes first so that nothing after it is lost.
  set(label "")
  if(ARG_LABELS)
    list(GET ARG_LABELS 0 label)
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                       PROPERTIES
                       ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp"
                       LABELS "${label}"
                       DISCOVERY_TIMEOUT 60)
endfunction()

# mv_add_benchmark(<name> SOURCES <files...> DEPS <targets...>)
function(mv_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE MV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  mv_target_options(${name})
endfunction()

# mv_add_fuzzer(<name> SOURCES <files...> DEPS <targets...>): a libFuzzer target (clang, preset
# `fuzz`). The preset builds every module with fuzzer coverage and the sanitizers.
function(mv_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  mv_target_options(${name})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
