# Installation and Debian packages. `cmake --install <build>` lays out
#   bin/backgammon                 the game
#   bin/backgammon-server          the online service
#   share/backgammon/              fonts/, fallback/, pictures/, lang/, ai/ (the game's assets)
#   lib/systemd/system/backgammon-server.service              (server)
#   /etc/default/backgammon-server                            (server, always under /etc)
# and `cpack` (run in the build folder) makes two .deb files from the components "game" and
# "server"; the server's package creates the system user it runs as. A user's own install
# takes the game alone: `cmake --install build --prefix ~/.local --component game`.
include(GNUInstallDirs)

if(TARGET backgammon)
  install(TARGETS backgammon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
  # The build's asset folder, filled by bg_assets (fonts, fallback fonts and emoji, pictures),
  # the language files and the strong player's weights.
  install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/backgammon
    COMPONENT game)
endif()

if(TARGET backgammon-server)
  install(TARGETS backgammon-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/server/backgammon-server.service
    DESTINATION lib/systemd/system COMPONENT server)
  # The unit reads its settings from this fixed place, whatever the prefix.
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/server/backgammon-server.default
    DESTINATION /etc/default RENAME backgammon-server COMPONENT server)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME backgammon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Backgammon maintainers <backgammon@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D backgammon against the computer, on one device or online")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME backgammon)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-noto-core, fonts-dejavu-core")
set(CPACK_DEBIAN_GAME_DESCRIPTION
  "3D backgammon game\n The board, checkers, cup and dice in 3D; play the computer, a friend on the same\n device, or online through a backgammon-server.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME backgammon-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser, systemd")
set(CPACK_DEBIAN_SERVER_DESCRIPTION
  "online service for the backgammon game\n Anonymous sign-in, lobbies with join codes and the relay that carries online matches.")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
  ${PROJECT_SOURCE_DIR}/packaging/server/postinst
  ${PROJECT_SOURCE_DIR}/packaging/server/prerm
  ${PROJECT_SOURCE_DIR}/packaging/server/postrm
  ${PROJECT_SOURCE_DIR}/packaging/server/conffiles)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
