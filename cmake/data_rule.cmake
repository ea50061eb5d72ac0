# Makes one file of the game folder from one source of data/ (cmake -P):
#   KIND    copy, png, jpeg, sox, say, font or mwan (data/README.md tells which name asks for which)
#   SOURCE  the source file
#   OUTPUT  the game file to make
#   TOOL    rsvg-convert, sox or espeak-ng, as the kind needs
#   SOX     sox, for speech that ends up as OGG
#   CONVERTER  our tool of the kind: the PNG to JPEG converter for jpeg, the
#              animation-file writer for mwan
# The output is written beside its final name and renamed into place, so a
# failed step leaves no half-made file behind. Every failure names the source.
cmake_minimum_required(VERSION 3.25)

get_filename_component(data_root ${CMAKE_CURRENT_LIST_DIR}/../data ABSOLUTE)
file(RELATIVE_PATH shown ${data_root} ${SOURCE})
if(shown MATCHES "^\\.\\.")
  set(shown ${SOURCE})
else()
  set(shown data/${shown})
endif()

function(fail text)
  message(FATAL_ERROR "${shown}: ${text}")
endfunction()

# run(WHAT COMMAND...): runs a command; a failure stops with its own words.
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    string(STRIP "${err}${out}" said)
    fail("${what} (${result}): ${said}")
  endif()
endfunction()

# The source's text without '#' comments, lines joined by blanks. A comment
# starts at a '#' that begins a word, so that a sharp note ("G#4") stays.
function(read_recipe var)
  file(STRINGS ${SOURCE} lines)
  set(text "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "(^|[ \t])#.*$" "\\1" line "${line}")
    string(APPEND text " ${line}")
  endforeach()
  string(STRIP "${text}" text)
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

get_filename_component(output_folder ${OUTPUT} DIRECTORY)
get_filename_component(output_name ${OUTPUT} NAME)
file(MAKE_DIRECTORY ${output_folder})
set(part ${output_folder}/.${output_name}.part)
file(REMOVE ${part})
string(REGEX MATCH "[^.]+$" extension ${OUTPUT})
string(TOLOWER ${extension} extension)
# Sounds are 44100 Hz stereo; WAV samples 16-bit.
set(sound_format -r 44100 -c 2)
if(extension STREQUAL "wav")
  list(APPEND sound_format -b 16)
endif()

if(KIND STREQUAL "copy")
  file(COPY_FILE ${SOURCE} ${part})

elseif(KIND STREQUAL "png" OR KIND STREQUAL "jpeg")
  set(png ${part})
  if(KIND STREQUAL "jpeg")
    set(png ${part}.png)
  endif()
  run("the SVG does not render" ${TOOL} --format=png --output=${png} ${SOURCE})
  if(KIND STREQUAL "jpeg")
    run("the picture cannot be made a JPEG" ${CONVERTER} ${png} ${part})
    file(REMOVE ${png})
  endif()

elseif(KIND STREQUAL "sox")
  read_recipe(recipe)
  if(recipe STREQUAL "")
    fail("the recipe holds no sox effects")
  endif()
  separate_arguments(effects UNIX_COMMAND "${recipe}")
  run("sox cannot make the sound" ${TOOL} -n ${sound_format} -t ${extension} ${part} ${effects})

elseif(KIND STREQUAL "say")
  # "voice:", "speed:" and "pitch:" lines set espeak-ng; the rest is spoken.
  file(STRINGS ${SOURCE} lines)
  set(options)
  set(text "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#")
      continue()
    elseif(line MATCHES "^[ \t]*voice:[ \t]*([^ \t]+)")
      list(APPEND options -v ${CMAKE_MATCH_1})
    elseif(line MATCHES "^[ \t]*speed:[ \t]*([0-9]+)")
      list(APPEND options -s ${CMAKE_MATCH_1})
    elseif(line MATCHES "^[ \t]*pitch:[ \t]*([0-9]+)")
      list(APPEND options -p ${CMAKE_MATCH_1})
    else()
      string(APPEND text "${line}\n")
    endif()
  endforeach()
  string(STRIP "${text}" text)
  if(text STREQUAL "")
    fail("there is nothing to say")
  endif()
  file(WRITE ${part}.txt "${text}\n")
  run("espeak-ng cannot speak the line" ${TOOL} ${options} -f ${part}.txt -w ${part}.wav)
  run("sox cannot convert the speech" ${SOX} ${part}.wav ${sound_format} -t ${extension} ${part})
  file(REMOVE ${part}.txt ${part}.wav)

elseif(KIND STREQUAL "font")
  # "file:" names the font file of a Debian package, "package:" the package.
  file(STRINGS ${SOURCE} lines)
  set(font "")
  set(package "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*file:[ \t]*(.+[^ \t])[ \t]*$")
      set(font ${CMAKE_MATCH_1})
    elseif(line MATCHES "^[ \t]*package:[ \t]*([^ \t]+)")
      set(package ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(font STREQUAL "" OR package STREQUAL "")
    fail("a font source names its font with \"file:\" and its Debian package with \"package:\"")
  endif()
  if(NOT EXISTS ${font})
    fail("${font} is missing: install the Debian package ${package}")
  endif()
  file(COPY_FILE ${font} ${part})

elseif(KIND STREQUAL "mwan")
  run("mwan cannot write the animation file" ${CONVERTER} ${SOURCE} ${part})

else()
  fail("unknown kind of data rule \"${KIND}\"")
endif()

file(RENAME ${part} ${OUTPUT})
