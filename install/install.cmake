# Installing the game: `cmake --install BUILD [--prefix DIR]` lays it out as a desktop game,
#   games/salon                                 the program
#   lib/x86_64-linux-gnu/salon/libsalon.so      the game library (private; found through RUNPATH)
#   share/salon/                                the asset pack (the program looks here first)
#   share/applications/net.zorbeta.tavilomerix.desktop        the menu entry
#   share/metainfo/net.zorbeta.tavilomerix.metainfo.xml       AppStream (software centres)
#   share/icons/hicolor/<size>/apps/net.zorbeta.tavilomerix.{png,svg}   the icon
#   share/man/man6/salon.6.gz                   the manual page, made from `salon --help`
#   share/doc/salon/{copyright,changelog.gz,runner.md}
# and `cpack -G DEB` (in BUILD) packs the same tree for /usr as a Debian package.
# Included by player/CMakeLists.txt once the `salon` program target exists.

set(_install ${CMAKE_SOURCE_DIR}/install)
set(SALON_APP_ID net.zorbeta.tavilomerix)

# The version and date of a release come from its changelog entry, the newest one on top:
#   salon (1.0.1) unstable; urgency=medium
#    -- Zorbeta Games <games@zorbeta.net>  Mon, 04 Jan 2027 12:00:00 +0000
file(STRINGS ${_install}/changelog _heads REGEX "^salon \\(")
file(STRINGS ${_install}/changelog _trailers REGEX "^ -- ")
list(GET _heads 0 _head)
list(GET _trailers 0 _trailer)
if(NOT _head MATCHES "^salon \\(([0-9][0-9A-Za-z.+~]*)\\)")
    message(FATAL_ERROR "install/changelog: the first entry has no version: '${_head}'")
endif()
set(SALON_VERSION ${CMAKE_MATCH_1})
if(NOT _trailer MATCHES ",  ?([0-9]+ [A-Z][a-z][a-z] [0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "install/changelog: the first entry has no date: '${_trailer}'")
endif()
set(SALON_RELEASE_DATE ${CMAKE_MATCH_1})
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_install}/changelog)
target_compile_definitions(salon PRIVATE SALON_VERSION="${SALON_VERSION}")

# The manual page and the compressed changelog, as Debian wants them (gzip -9, no name or time
# in the header). The manual is `salon --help` turned into roff: the two cannot disagree.
set(_summary "a salon game for young children: hair, make-up, a horse, a garden, a kitchen")
set(_manual ${CMAKE_CURRENT_BINARY_DIR}/salon.6)
add_custom_command(OUTPUT ${_manual}.gz
    COMMAND sh -c "\"$0\" --help | awk -v version=\"$1\" -v date=\"$2\" -v summary=\"$3\" -f \"$4\" >\"$5\" && gzip -9nf \"$5\""
        $<TARGET_FILE:salon> ${SALON_VERSION} ${SALON_RELEASE_DATE} ${_summary} ${_install}/manpage.awk ${_manual}
    DEPENDS salon ${_install}/manpage.awk
    COMMENT "Making the manual page salon.6 from salon --help"
    VERBATIM)
set(_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${_changelog}
    COMMAND sh -c "gzip -9nc \"$0\" >\"$1\"" ${_install}/changelog ${_changelog}
    DEPENDS ${_install}/changelog
    VERBATIM)
add_custom_target(salon_manual ALL DEPENDS ${_manual}.gz ${_changelog})

# The program is a game (Debian puts those in games/); its library is its own, kept out of the
# public library folders, and found from the program wherever the prefix is. The private folder
# is the architecture's (lib/x86_64-linux-gnu/salon), as Debian keeps architecture-dependent
# private files; a library one folder below lib/ itself would also make CPack call ldconfig
# from the package's maintainer scripts, for a library ldconfig is not meant to know.
if(CMAKE_LIBRARY_ARCHITECTURE)
    set(SALON_LIBRARY_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/salon)
else()
    set(SALON_LIBRARY_DIR lib/salon)
endif()
set_target_properties(salon PROPERTIES INSTALL_RPATH "$ORIGIN/../${SALON_LIBRARY_DIR}")
install(TARGETS salon RUNTIME DESTINATION games)
install(TARGETS salon_game LIBRARY DESTINATION ${SALON_LIBRARY_DIR})
# A stripped install (the package's) drops the compilers' version notes too.
if(CMAKE_OBJCOPY)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            foreach(f games/salon ${SALON_LIBRARY_DIR}/libsalon.so)
                execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${f}\" COMMAND_ERROR_IS_FATAL ANY)
            endforeach()
        endif()")
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION share/salon)
install(FILES ${_install}/${SALON_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${_install}/${SALON_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${_install}/icons/hicolor/ DESTINATION share/icons/hicolor)
install(FILES ${_install}/icons/${SALON_APP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${_manual}.gz DESTINATION share/man/man6)
install(FILES ${_install}/copyright ${_changelog} ${CMAKE_SOURCE_DIR}/docs/runner.md DESTINATION share/doc/salon)
install(FILES ${_install}/lintian-overrides DESTINATION share/lintian/overrides RENAME salon)

set(CPACK_PACKAGE_NAME salon)
set(CPACK_PACKAGE_VERSION ${SALON_VERSION})
set(CPACK_PACKAGE_VENDOR "Zorbeta Games")
set(CPACK_PACKAGE_CONTACT "Zorbeta Games <games@zorbeta.net>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "children's game of hair, make-up, grooming and baking")
# Lines of at most 79 columns (80 with the space Debian's control file puts before each).
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A salon game for young children who may not read yet: everything is shown,"
    "spoken and animated. The child drags tools onto friendly characters until"
    "each task is done: hair and make-up, grooming a horse, play time with"
    "colouring and a flower garden, and a kitchen where a cake is baked and a soup"
    "cooked. It speaks English, Spanish, French, German and Portuguese, and plays"
    "with a mouse or a touch screen. A grown-up's question guards every link out"
    "of the game.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
# Shipped programs carry no debug information (a debugger reads the build tree's).
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.zorbeta.net)
# The libraries come from dpkg-shlibdeps; the font the text is drawn with is a file, not a
# library, and links are opened with xdg-open.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/app)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
include(CPack)
