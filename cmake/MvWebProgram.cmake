# mv_web_program(<target> PAGE <name> [DATA <folders...>]): makes <target> a browser page.
#
# Web build: links it for the browser into <build>/<name>/ with our own page as index.html:
# the persistent user data folder (web/mv_pre.js), and the data folders preloaded under the
# same relative paths. Desktop builds: records where the program is, in
# <build>/web-pages/<name>.program, so that the browser test can take the desktop's frame of the
# same program as its reference.
function(mv_web_program target)
  cmake_parse_arguments(ARG "" "PAGE" "DATA" ${ARGN})
  if(NOT ARG_PAGE)
    message(FATAL_ERROR "mv_web_program(${target}) needs PAGE <name>")
  endif()
  if(NOT EMSCRIPTEN)
    file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/web-pages/${ARG_PAGE}.program"
         CONTENT "$<TARGET_FILE:${target}>\n")
    return()
  endif()
  set(web_dir "${CMAKE_SOURCE_DIR}/web")
  set(out_dir "${CMAKE_BINARY_DIR}/${ARG_PAGE}")
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${out_dir}")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=FS,ccall
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library_funcs.txt"
    "--pre-js=${web_dir}/mv_pre.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${web_dir}/mv_pre.js" "${web_dir}/library_funcs.txt")
  set(preloads "")
  foreach(folder ${ARG_DATA})
    if(EXISTS "${CMAKE_SOURCE_DIR}/${folder}")
      list(APPEND preloads "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/${folder}@/${folder}")
    endif()
  endforeach()
  if(preloads)
    # Sources that sit beside data files (src/ui holds shader programs and scene files) stay out;
    # patterns match whole paths.
    target_link_options(${target} PRIVATE ${preloads} "SHELL:--exclude-file *.cpp"
      "SHELL:--exclude-file *.h" "SHELL:--exclude-file */CMakeLists.txt"
      "SHELL:--exclude-file *.cmake")
  endif()
  set(MV_PROGRAM_JS "${target}.js")
  configure_file("${web_dir}/index.html.in" "${out_dir}/index.html" @ONLY)
endfunction()
