# Packs the listed files of the game folder into the resource archive
# (cmake -P): LIST names one file a line, relative to ROOT; they are linked
# into STAGING, which mwr packs into ARCHIVE, and STAGING goes again.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${STAGING})
file(STRINGS ${LIST} files)
foreach(file IN LISTS files)
  if(NOT EXISTS ${ROOT}/${file})
    message(FATAL_ERROR "${ROOT}/${file}: the data step did not make this file")
  endif()
  get_filename_component(folder ${STAGING}/${file} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(CREATE_LINK ${ROOT}/${file} ${STAGING}/${file} COPY_ON_ERROR)
endforeach()
file(MAKE_DIRECTORY ${STAGING})
execute_process(COMMAND ${MWR} pack ${STAGING} ${ARCHIVE} RESULT_VARIABLE result)
file(REMOVE_RECURSE ${STAGING})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${ARCHIVE}: mwr could not pack the data (${result})")
endif()
