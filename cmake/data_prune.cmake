# Takes out of the game folder what the data step made for sources that are
# gone, so that a deleted or renamed source leaves no loose file the game
# would still find. LIST names the outputs of the last configuration, one a
# line, and is rewritten with CURRENT, the outputs now; only files named in
# LIST are ever removed. Included by data.cmake, or run with cmake -P.
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...) when run with -P
if(EXISTS ${LIST})
  file(STRINGS ${LIST} previous_outputs)
  foreach(old IN LISTS previous_outputs)
    if(NOT old IN_LIST CURRENT)
      file(REMOVE ${old})
    endif()
  endforeach()
endif()
string(REPLACE ";" "\n" current_text "${CURRENT}")
get_filename_component(list_folder ${LIST} DIRECTORY)
file(MAKE_DIRECTORY ${list_folder})
file(WRITE ${LIST} "${current_text}\n")
