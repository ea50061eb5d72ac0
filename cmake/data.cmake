# The game's own data set: every source below data/ becomes a file of the game
# folder (bin/, beside the executable) by the rule its name asks for, and the
# files the archive should hold are packed into bin/Resources.mwr. Each output
# is remade only when its source or its rule changes. data/README.md describes
# the rules.
set(data_source ${CMAKE_SOURCE_DIR}/data)
set(game_folder ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
set(data_rule ${CMAKE_SOURCE_DIR}/cmake/data_rule.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/svg.cmake)

file(GLOB_RECURSE data_files CONFIGURE_DEPENDS LIST_DIRECTORIES false RELATIVE ${data_source} ${data_source}/*)
list(REMOVE_ITEM data_files README.md)

# The tools each kind of source needs, and the Debian package that has it.
set(data_tool_sox_program sox)
set(data_tool_sox_package sox)
set(data_tool_espeak_program espeak-ng)
set(data_tool_espeak_package espeak-ng)

# zandric_data_tool(VAR NAME SOURCE): VAR = the path of tool NAME; a missing
# tool stops the configuration with the package to install.
function(zandric_data_tool var name source)
  find_program(ZANDRIC_DATA_${name} ${data_tool_${name}_program})
  if(NOT ZANDRIC_DATA_${name})
    message(FATAL_ERROR "data/${source} needs ${data_tool_${name}_program}, which is not installed: "
                        "install the Debian package ${data_tool_${name}_package} (./run and ./test do)")
  endif()
  set(${var} ${ZANDRIC_DATA_${name}} PARENT_SCOPE)
endfunction()

set(data_outputs)
set(data_packed)
foreach(file ${data_files})
  set(source ${data_source}/${file})
  set(tool "")
  set(sox "")
  set(tool_target "")
  if(file MATCHES "^art/(.*)\\.svg$")
    # Art: data/art/ mirrors the game folder; a name without an image
    # extension of its own becomes a PNG, a ".jpg" picture goes through PNG.
    set(target ${CMAKE_MATCH_1})
    if(target MATCHES "\\.(jpg|JPG)$")
      set(kind jpeg)
      set(tool_target png2jpg)
    elseif(target MATCHES "\\.(png|PNG)$")
      set(kind png)
    else()
      set(kind png)
      string(APPEND target .png)
    endif()
    zandric_rsvg(tool data/${file})
  elseif(file MATCHES "^art/")
    message(FATAL_ERROR "data/${file}: art is drawn as SVG (a name ending in .svg); see data/README.md")
  elseif(file MATCHES "^(.*\\.(wav|ogg))\\.sox$")
    set(kind sox)
    set(target ${CMAKE_MATCH_1})
    zandric_data_tool(tool sox ${file})
  elseif(file MATCHES "^(.*\\.(wav|ogg))\\.say$")
    set(kind say)
    set(target ${CMAKE_MATCH_1})
    zandric_data_tool(tool espeak ${file})
    zandric_data_tool(sox sox ${file})
  elseif(file MATCHES "^(.*\\.(ttf|otf))\\.font$")
    set(kind font)
    set(target ${CMAKE_MATCH_1})
  elseif(file MATCHES "^(.*\\.mwan)\\.txt$")
    # Animation files, written by our mwan tool from their description.
    set(kind mwan)
    set(target ${CMAKE_MATCH_1})
    set(tool_target mwan)
  elseif(file MATCHES "\\.(xml|txt|inc)$")
    set(kind copy)
    set(target ${file})
  else()
    message(FATAL_ERROR "data/${file}: no rule makes a game file of this kind of source; see data/README.md")
  endif()

  set(output ${game_folder}/${target})
  set(command ${CMAKE_COMMAND} -DKIND=${kind} -DSOURCE=${source} -DOUTPUT=${output} -DTOOL=${tool} -DSOX=${sox})
  set(depends ${source} ${data_rule})
  if(tool_target)
    list(APPEND command -DCONVERTER=$<TARGET_FILE:${tool_target}>)
    list(APPEND depends ${tool_target})
  endif()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${command} -P ${data_rule}
    DEPENDS ${depends}
    COMMENT "Data: ${target}"
    VERBATIM)
  list(APPEND data_outputs ${output})
  # Music, ambience and voice-overs are streams: the game plays them from
  # their files on disk, so the archive leaves them out.
  if(NOT target MATCHES "^Data/(Music|Voice)/")
    list(APPEND data_packed ${target})
  endif()
endforeach()

# Outputs of sources that are gone leave the game folder.
set(LIST ${CMAKE_BINARY_DIR}/data/outputs.txt)
set(CURRENT ${data_outputs})
include(${CMAKE_SOURCE_DIR}/cmake/data_prune.cmake)

# The archive: the packed files below the game folder, nothing else that
# lies there (executables, stale outputs).
set(pack_list ${CMAKE_BINARY_DIR}/data/packed.txt)
string(REPLACE ";" "\n" pack_text "${data_packed}")
file(CONFIGURE OUTPUT ${pack_list} CONTENT "${pack_text}\n")
set(archive ${game_folder}/Resources.mwr)
add_custom_command(
  OUTPUT ${archive}
  COMMAND ${CMAKE_COMMAND} -DLIST=${pack_list} -DROOT=${game_folder} -DSTAGING=${CMAKE_BINARY_DIR}/data/staging
          -DARCHIVE=${archive} -DMWR=$<TARGET_FILE:mwr> -P ${CMAKE_SOURCE_DIR}/cmake/data_pack.cmake
  DEPENDS ${data_outputs} ${pack_list} mwr ${CMAKE_SOURCE_DIR}/cmake/data_pack.cmake
  COMMENT "Data: packing Resources.mwr"
  VERBATIM)
add_custom_target(game_data ALL DEPENDS ${data_outputs} ${archive})
