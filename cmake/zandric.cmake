# zandric_library(NAME DEPS...): a static library made of every .cc below the
# current folder; the repository root is the include root ("runtime/core/string.h").
function(zandric_library name)
  zandric_folder_library(${name} ${CMAKE_CURRENT_SOURCE_DIR} ${ARGN})
endfunction()

# zandric_folder_library(NAME FOLDER DEPS...): the same for every .cc below FOLDER.
function(zandric_folder_library name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cc)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# zandric_embed(OUT_VAR SYMBOL FILE): turns FILE into a C++ source defining
# `extern const unsigned char SYMBOL[]` and `SYMBOL_size`.
function(zandric_embed out symbol file)
  set(output ${CMAKE_BINARY_DIR}/generated/embed/${symbol}.cc)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
    DEPENDS ${file} ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
    VERBATIM)
  set(${out} ${output} PARENT_SCOPE)
endfunction()
