# Installing the game: `cmake --install BUILD [--prefix DIR]` lays it out as a desktop program,
#   bin/salon                                   the program
#   lib/libsalon.so                             the game library (found through the RPATH)
#   share/salon/                                the asset pack (the program looks here first)
#   share/applications/net.zorbeta.tavilomerix.desktop        the menu entry
#   share/metainfo/net.zorbeta.tavilomerix.metainfo.xml       AppStream (software centres)
#   share/icons/hicolor/<size>/apps/net.zorbeta.tavilomerix.{png,svg}   the icon
# and `cpack -G DEB` (in BUILD) packs the same tree for /usr as a Debian package.
# Included by player/CMakeLists.txt once the `salon` program target exists.

set(SALON_VERSION 1.0.0)
set(SALON_APP_ID net.zorbeta.tavilomerix)
set(_install ${CMAKE_SOURCE_DIR}/install)

# The installed program finds its library beside it, wherever the prefix is.
set_target_properties(salon PROPERTIES INSTALL_RPATH "$ORIGIN/../lib")
install(TARGETS salon RUNTIME DESTINATION bin)
install(TARGETS salon_game LIBRARY DESTINATION lib)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION share/salon)
install(FILES ${_install}/${SALON_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${_install}/${SALON_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${_install}/icons/hicolor/ DESTINATION share/icons/hicolor)
install(FILES ${_install}/icons/${SALON_APP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME salon)
set(CPACK_PACKAGE_VERSION ${SALON_VERSION})
set(CPACK_PACKAGE_VENDOR Zorbeta)
set(CPACK_PACKAGE_CONTACT "Zorbeta <games@zorbeta.net>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "children's salon game")
set(CPACK_PACKAGE_DESCRIPTION "A salon game for young children: hair and make-up, grooming a horse,\
 play time with colouring and a flower garden, and a kitchen, each played by dragging tools\
 onto animated characters. Works with a mouse or a touch screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
# Shipped programs carry no debug information (a debugger reads the build tree's).
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.zorbeta.net)
# The libraries come from dpkg-shlibdeps; the font the text is drawn with is a file, not a
# library, and links are opened with xdg-open.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/app)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
include(CPack)
