# What `cmake --install` puts where, and the Debian package built from it with CPack
# (`cmake --build build --target package`):
#
#   bin/varneth, bin/varneth-cli                      the programs
#   share/varneth/                                    config.xml, language/, the skin images
#                                                     (found there by an installed program)
#   share/applications/varneth.desktop                the desktop entry
#   share/icons/hicolor/<N>x<N>/apps/varneth.png      the program's icon, drawn at build time
#   share/man/man1/varneth.1, varneth-cli.1           the manual pages
#   share/bash-completion/completions/varneth-cli     command-line completion
#   <VARNETH_UDEV_RULES_DIR>/70-varneth.rules         access to the mouse without root
include(GNUInstallDirs)

# udev reads /usr/lib/udev/rules.d and /etc/udev/rules.d only: under another prefix (such as
# /usr/local) give an absolute folder, for example -DVARNETH_UDEV_RULES_DIR=/etc/udev/rules.d.
set(VARNETH_UDEV_RULES_DIR "lib/udev/rules.d" CACHE STRING
    "Where the udev rules are installed (relative to the prefix, or absolute)")

set(VARNETH_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(VARNETH_GENERATED_DIR ${CMAKE_BINARY_DIR}/packaging)

# The udev rules, generated from the catalogue by the same code as `varneth-cli udev-rules`.
# The generator runs in a home of its own, so the build never touches the builder's settings.
add_executable(varneth_udev_rules ${CMAKE_SOURCE_DIR}/tools/udev-rules/main.cpp)
target_link_libraries(varneth_udev_rules PRIVATE varneth_device)
set_target_properties(varneth_udev_rules PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(VARNETH_UDEV_RULES ${VARNETH_GENERATED_DIR}/70-varneth.rules)
add_custom_command(OUTPUT ${VARNETH_UDEV_RULES}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VARNETH_GENERATED_DIR}/home
    COMMAND ${CMAKE_COMMAND} -E env HOME=${VARNETH_GENERATED_DIR}/home
            XDG_CONFIG_HOME=${VARNETH_GENERATED_DIR}/home/.config
            $<TARGET_FILE:varneth_udev_rules> ${CMAKE_SOURCE_DIR}/data/config.xml ${VARNETH_UDEV_RULES}
    DEPENDS varneth_udev_rules ${CMAKE_SOURCE_DIR}/data/config.xml
    COMMENT "Writing the udev rules of the catalogue")

# The program's icon in every size of the icon theme, drawn by the skin program.
set(VARNETH_ICONS_STAMP ${VARNETH_GENERATED_DIR}/icons.stamp)
add_custom_command(OUTPUT ${VARNETH_ICONS_STAMP}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:varneth_skins> --app-icons ${VARNETH_GENERATED_DIR}/icons
    COMMAND ${CMAKE_COMMAND} -E touch ${VARNETH_ICONS_STAMP}
    DEPENDS varneth_skins
    COMMENT "Drawing the program's icon")

# The manual pages carry the program's version.
configure_file(${VARNETH_PACKAGING_DIR}/varneth.1.in ${VARNETH_GENERATED_DIR}/varneth.1 @ONLY)
configure_file(${VARNETH_PACKAGING_DIR}/varneth-cli.1.in ${VARNETH_GENERATED_DIR}/varneth-cli.1 @ONLY)

add_custom_target(varneth_install_files ALL DEPENDS ${VARNETH_UDEV_RULES} ${VARNETH_ICONS_STAMP})

install(TARGETS varneth varneth-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The data as the build places it beside the executables: the catalogue and language files
# from data/, the skin images drawn by tools/skins. Test programs and fixtures stay behind.
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/
    DESTINATION ${CMAKE_INSTALL_DATADIR}/varneth
    FILES_MATCHING
        PATTERN "config.xml"
        PATTERN "*.lan"
        PATTERN "*.png"
        PATTERN "*.gif")

install(FILES ${VARNETH_PACKAGING_DIR}/varneth.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${VARNETH_GENERATED_DIR}/icons/hicolor
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${VARNETH_GENERATED_DIR}/varneth.1 ${VARNETH_GENERATED_DIR}/varneth-cli.1
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VARNETH_PACKAGING_DIR}/varneth-cli.bash-completion
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
    RENAME varneth-cli)
install(FILES ${VARNETH_UDEV_RULES} DESTINATION ${VARNETH_UDEV_RULES_DIR})

# The Debian package.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "varneth")
set(CPACK_PACKAGE_VENDOR "Varneth")
set(CPACK_PACKAGE_CONTACT "Varneth developers <dev@varneth.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "settings window and command line for Varneth gaming mice")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Configures Varneth gaming mice over HID, by cable, through the 2.4 GHz receiver or over "
    "Bluetooth LE: DPI stages and their colours, report rate, button response time, scroll "
    "direction, light effect, button functions and macros, and the mouse's five onboard "
    "profiles, mirrored in a local SQLite database. Comes with a settings window (varneth), a "
    "command-line program (varneth-cli), and udev rules that let the user at the seat use the "
    "mouse without root.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "varneth")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://varneth.example/")
# dpkg-shlibdeps names the shared libraries the programs link (Qt 6 widgets, SQLite, hidapi on
# hidraw, libudev, X11 and XTest). What they load or use at run time without linking it is
# named here: Qt's Wayland platform plugin (X11's comes with Qt's GUI library), XInput 2 for
# capture outside the window, udev for the rules, the fonts of the skins (Latin, Cyrillic and
# Chinese).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-wayland, udev, libxi6, fonts-open-sans, fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${VARNETH_PACKAGING_DIR}/debian/postinst ${VARNETH_PACKAGING_DIR}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# The installed programs find their data in share/varneth: install into a staging folder and
# run them from there.
if(VARNETH_TESTS)
    add_test(NAME install_staged
        COMMAND ${VARNETH_PACKAGING_DIR}/check-install.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(install_staged PROPERTIES TIMEOUT 300)
endif()
