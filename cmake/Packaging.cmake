# The Debian package (`./dev.sh package`, or `cpack -G DEB` in a build configured with
# CMAKE_INSTALL_PREFIX=/usr): dependencies are worked out from the shared libraries the binary
# links (dpkg-shlibdeps), so they follow whatever Qt and SQLCipher the system has.

# Debian wants the manual pages and the changelog compressed, reproducibly (no name, no time).
find_program(GZIP_PROGRAM gzip REQUIRED)
set(compressed)
foreach(source docs/taviro.1 docs/taviro-desktop.1 resources/debian/changelog)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package/${name}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package
        COMMAND ${GZIP_PROGRAM} -9nc ${CMAKE_SOURCE_DIR}/${source} > ${CMAKE_BINARY_DIR}/package/${name}.gz
        DEPENDS ${CMAKE_SOURCE_DIR}/${source} VERBATIM)
    list(APPEND compressed ${CMAKE_BINARY_DIR}/package/${name}.gz)
endforeach()
add_custom_target(taviro_package_docs ALL DEPENDS ${compressed})

# Two packages from the one source: taviro-recorder (the recorder, the command line, the user
# unit, the manual pages and the completion; QtCore, QtDBus and SQLCipher only), for servers and
# routers as well, and taviro (the desktop program), which depends on it.
# taviro-recorder is `taviro --headless`: its page is taviro's.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
file(CREATE_LINK taviro.1.gz ${CMAKE_BINARY_DIR}/package/taviro-recorder.1.gz SYMBOLIC)
# taviro-cli is the whole command line behind taviro's front: the same page.
file(CREATE_LINK taviro.1.gz ${CMAKE_BINARY_DIR}/package/taviro-cli.1.gz SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/package/taviro.1.gz ${CMAKE_BINARY_DIR}/package/taviro-recorder.1.gz
    ${CMAKE_BINARY_DIR}/package/taviro-cli.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT recorder)
install(FILES ${CMAKE_BINARY_DIR}/package/taviro-desktop.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    COMPONENT desktop)
# Each package carries its copyright and changelog.
foreach(component_package recorder:taviro-recorder desktop:taviro)
    string(REPLACE ":" ";" pair ${component_package})
    list(GET pair 0 component)
    list(GET pair 1 package)
    install(FILES ${CMAKE_BINARY_DIR}/package/changelog.gz resources/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()
install(FILES docs/command-line-json.md docs/shared-log.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/taviro-recorder
    COMPONENT recorder)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME taviro)
set(CPACK_PACKAGE_VENDOR Orvelle)
# The maker has published no address for the package: the default is in the reserved .example
# domain, which no mail reaches. A release built for others sets its real one.
set(TAVIRO_PACKAGE_MAINTAINER "Orvelle <taviro@orvelle.example>" CACHE STRING
    "Maintainer of the Debian package, \"Name <address>\"")
set(CPACK_PACKAGE_CONTACT "${TAVIRO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL recorder desktop)
set(CPACK_DEBIAN_RECORDER_PACKAGE_NAME taviro-recorder)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME taviro)
set(CPACK_COMPONENT_RECORDER_DESCRIPTION "Internet time and data tracker: recorder and command line
Taviro checks the Internet connection once a second and keeps an encrypted
log of every session, with its time and data per account and per user.
.
This package records without a window, for servers and routers or as a
systemd user service, and holds the command line (taviro status, log,
totals, accounts, alert), which answers in JSON and CSV for status bars and
scripts. It needs no window library.")
set(CPACK_COMPONENT_DESKTOP_DESCRIPTION "Internet time and data tracker: desktop program
Taviro checks the Internet connection once a second and keeps an encrypted
log of every session, with its time and data per account and per user.
.
This package is the desktop program with its window and tray icon: the
figures of the session, the day, the account's month and all time, warnings
at time and data limits, costs, supervised users, statistics, charts and
reports.")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# No Homepage field: Taviro has no published web site.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so invisible to dpkg-shlibdeps: the window system's platform plugins and the
# SVG image plugin for the icon.
set(CPACK_DEBIAN_DESKTOP_PACKAGE_DEPENDS
    "taviro-recorder (= ${PROJECT_VERSION}), qt6-qpa-plugins, libqt6svg6")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The autostart entry lives in /etc and so is a configuration file of the desktop package.
file(WRITE ${CMAKE_BINARY_DIR}/package/conffiles "${CMAKE_INSTALL_FULL_SYSCONFDIR}/xdg/autostart/taviro.desktop\n")
set(CPACK_DEBIAN_DESKTOP_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/package/conffiles)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
