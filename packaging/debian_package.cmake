# The Debian package, made by `cpack -G DEB` in a build of the package preset (the Debian games
# layout: /usr/games, /usr/lib/games, /usr/share/games). Its dependencies come from
# dpkg-shlibdeps.
set(MARLOVINTA_MAINTAINER "The MARLOVINTA developers <developers@marlovinta.org>")

option(MARLOVINTA_DEBIAN_FILES "Install the copyright file and changelog of a Debian package" OFF)
if(MARLOVINTA_DEBIAN_FILES)
    # The changelog's date in the form Debian wants ("Sun, 20 Dec 2026 00:00:00 +0000"); the day
    # of the week by Sakamoto's method.
    string(REPLACE "-" ";" ymd "${MARLOVINTA_RELEASE_DATE}")
    list(GET ymd 0 year)
    list(GET ymd 1 month)
    list(GET ymd 2 day)
    math(EXPR month "${month} + 0")
    math(EXPR day "${day} + 0")
    set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    math(EXPR month_index "${month} - 1")
    list(GET month_offsets ${month_index} offset)
    set(y ${year})
    if(month LESS 3)
        math(EXPR y "${year} - 1")
    endif()
    math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
    set(day_names Sun Mon Tue Wed Thu Fri Sat)
    set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET day_names ${weekday} day_name)
    list(GET month_names ${month_index} month_name)
    if(day LESS 10)
        set(day "0${day}")
    endif()
    set(MARLOVINTA_RELEASE_TIME "${day_name}, ${day} ${month_name} ${year} 00:00:00 +0000")

    configure_file(debian/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
                       COMMAND ${GZIP} -9n -c changelog > changelog.gz
                       DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       COMMENT "Compressing the Debian changelog")
    add_custom_target(marlovinta_debian_changelog ALL
                      DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
    install(FILES debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marlovinta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${MARLOVINTA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "slot machine that deals five-card draw poker")
# Lines of at most 80 characters, as Debian wants them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "A single-player casino game from the PC, re-created for Linux: a slot"
       "machine whose five windows show playing cards. Bet, pull the handle, hold"
       "any of the five cards and draw; the final hand is paid as in five-card draw"
       "poker. The menus are colour text, the machine is 16-colour EGA graphics and"
       "the sound is a square-wave speaker. No real money is involved.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://marlovinta.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
