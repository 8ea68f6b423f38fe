# A folder of src/ is one static library of all its .cpp files.
#
# Layers: a library sees only its own folder and the folders of the libraries it
# links (and, through them, theirs). Each folder has an include root of its own
# in the build tree, holding one link named after the folder, so "show/x.h"
# resolves only where the show library is linked. Every library but the Win32
# layer is platform-free: a <windows.h> of ours stands in front of the system's
# and stops the compile.

# The include root of src/<folder>, made on first use.
function(ssaver_layer_root folder out)
  set(root ${CMAKE_BINARY_DIR}/layer_roots/${folder})
  if(NOT EXISTS ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# Keeps <windows.h> out of `target`'s own sources (not of its users').
function(ssaver_platform_free target)
  target_include_directories(${target} BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/cmake/platform_free)
endfunction()

# Files named for an instruction set (name_sse2.cpp, name_avx2.cpp,
# name_avx512.cpp) are compiled for it in every build, so that each build has
# every row loop; src/base/processor_features.h decides at run time whether
# one may run. Every build is for x86.
function(ssaver_instruction_set_sources)
  foreach(source ${ARGN})
    if(source MATCHES "_sse2\\.cpp$")
      set_property(SOURCE ${source} APPEND PROPERTY COMPILE_OPTIONS -msse2)
    elseif(source MATCHES "_avx2\\.cpp$")
      set_property(SOURCE ${source} APPEND PROPERTY COMPILE_OPTIONS -mavx2)
    elseif(source MATCHES "_avx512\\.cpp$")
      set_property(SOURCE ${source} APPEND PROPERTY COMPILE_OPTIONS -mavx512f)
    endif()
  endforeach()
endfunction()

# ssaver_folder_library(name [EXCLUDE file.cpp...] [links...]): the library of
# the current folder, less the EXCLUDEd sources, linking `links`.
function(ssaver_folder_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXCLUDE")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded ${arg_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(NOT sources)
    return()
  endif()
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  ssaver_layer_root(${folder} root)
  add_library(${name} STATIC ${sources})
  ssaver_instruction_set_sources(${sources})
  target_include_directories(${name} PUBLIC ${root})
  ssaver_platform_free(${name})
  target_link_libraries(${name} PUBLIC ${arg_UNPARSED_ARGUMENTS})
endfunction()

# base's file functions leave their system half to the program: natively the
# POSIX half in base itself; on Windows the Win32 layer's, linked into the
# program here, so that no platform-free library links the Win32 layer.
# ssaver_link_file_system(target [UTF8_PATHS]): UTF8_PATHS for a tool, whose
# paths are UTF-8 and reach the system's wide-character functions, and which
# writes text in other code pages (base/code_page.h); without it, the screen
# saver's 8-bit paths in the system's code page.
function(ssaver_link_file_system target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "UTF8_PATHS" "" "")
  if(WIN32)
    if(arg_UTF8_PATHS)
      target_link_libraries(${target} PRIVATE ssaver_win32_file_utf8)
    else()
      target_link_libraries(${target} PRIVATE ssaver_win32_file)
    endif()
  endif()
endfunction()
