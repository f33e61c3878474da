# Read by cpack once per package kind.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  # Debian keeps games in /usr/games; the data folder, ../share/rescue-boat from
  # there, stays the same.
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_games_folder.cmake)
else()
  set(CPACK_PACKAGING_INSTALL_PREFIX /)
endif()
