# The game proper: scene play, the potion lab and the front end. They build
# one another's screens, so they are one library on top of the game data.
# frontend/main.cc is the program's entry point and static objects: it
# belongs to the executable alone, so that tests can link the library with
# objects of their own.
file(GLOB_RECURSE game_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/play/*.cc ${CMAKE_SOURCE_DIR}/lab/*.cc ${CMAKE_SOURCE_DIR}/frontend/*.cc)
list(REMOVE_ITEM game_sources ${CMAKE_SOURCE_DIR}/frontend/main.cc)
add_library(game STATIC ${game_sources})
target_include_directories(game PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(game PUBLIC ${ZANDRIC_TOP_LIBRARY})
