# Game data and players: built on the layers below it.
set(ZANDRIC_BELOW ${ZANDRIC_TOP_LIBRARY})
add_subdirectory(gamedata)
