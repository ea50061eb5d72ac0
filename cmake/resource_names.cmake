# The game's resource-name table: gamedata/resource_names.txt becomes the
# generated header gamedata/resource_name_table.h (the ids as constants) and a
# small library with FillResourceNameTable, which the game hands to the
# engine's name maps at start-up.
set(names_table ${CMAKE_SOURCE_DIR}/gamedata/resource_names.txt)
set(names_out ${CMAKE_BINARY_DIR}/generated)
add_custom_command(
  OUTPUT ${names_out}/gamedata/resource_name_table.h ${names_out}/gamedata/resource_name_table.cc
  COMMAND ${CMAKE_COMMAND} -DINPUT=${names_table} -DOUTPUT_DIR=${names_out}
          -P ${CMAKE_SOURCE_DIR}/cmake/generate_resource_names.cmake
  DEPENDS ${names_table} ${CMAKE_SOURCE_DIR}/cmake/generate_resource_names.cmake
  COMMENT "Generating the resource-name table"
  VERBATIM)
add_library(resource_name_table STATIC
  ${names_out}/gamedata/resource_name_table.cc ${names_out}/gamedata/resource_name_table.h)
target_include_directories(resource_name_table PUBLIC ${CMAKE_SOURCE_DIR} ${names_out})
