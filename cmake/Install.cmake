# What `cmake --install` puts under the prefix, and so what the package holds:
#   bin/chronel
#   lib/chronel/chronel-sound.so              the sound module, loaded on first use
#   share/chronel/chronel.wav, chronel.hlp    the companion files
#   share/applications/<id>.desktop           starts the clock in share/chronel
#   share/metainfo/<id>.metainfo.xml
#   share/icons/hicolor/NxN/apps/chronel.png
#   share/doc/chronel/copyright, changelog.Debian.gz
#   share/man/man1/chronel.1.gz
# The clock looks for its companion files in the current directory, so the
# desktop entry's Path= names the installed share/chronel folder. That path
# depends on the prefix given to `cmake --install --prefix`, which is only
# known when the install runs: the entry is written then.

set(CHRONEL_APP_ID io.github.chronel.Chronel)
set(CHRONEL_DATA_SUBDIR ${CMAKE_INSTALL_DATADIR}/chronel)

install(TARGETS chronel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The modules the program loads on first use, in a folder of its own that the
# program's library search path names relative to its own place
# (CHRONEL_MODULE_RPATH).
install(TARGETS chronel-sound LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/chronel)
install(FILES resources/chronel.wav resources/chronel.hlp DESTINATION ${CHRONEL_DATA_SUBDIR})
install(FILES resources/${CHRONEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The package's copyright file carries the licence of LICENSE in Debian's
# machine-readable form, where the MIT licence is named "Expat": its holder,
# and the text below the copyright line, each line indented, blank lines as " .".
file(READ LICENSE license)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE)
string(REGEX MATCH "\nCopyright \\(c\\) ([^\n]*)\n" holder "${license}")
set(CHRONEL_COPYRIGHT "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*\nCopyright [^\n]*\n\n" "" license "${license}")
string(STRIP "${license}" license)
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " license "${license}")
set(CHRONEL_LICENSE_TEXT " ${license}")
configure_file(packaging/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/chronel)

# The changelog and the manual page are installed compressed, as Debian's
# tools expect: gzip -n leaves the build time out, so a rebuild is the same.
set(compressed_folder ${CMAKE_BINARY_DIR}/compressed)
set(compressed_files)
foreach(document changelog.Debian chronel.1)
  set(compressed ${compressed_folder}/${document}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed_folder}
    COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/packaging/${document} > ${compressed}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${document}
    COMMENT "Compressing ${document}")
  list(APPEND compressed_files ${compressed})
endforeach()
add_custom_target(chronel_documents ALL DEPENDS ${compressed_files})
install(FILES ${compressed_folder}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/chronel)
install(FILES ${compressed_folder}/chronel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The 32x32 icon as drawn, and larger renderings of the same pixels for
# menus and software centres that ask for them.
set(CHRONEL_ICON_SIZES 32 48 64 128 256)
add_executable(chronel_icon_renderings cmake/IconRenderings.cpp resources/chronel.qrc)
target_link_libraries(chronel_icon_renderings PRIVATE Qt6::Gui)
set(icon_folder ${CMAKE_BINARY_DIR}/icons)
set(icon_files)
foreach(size ${CHRONEL_ICON_SIZES})
  list(APPEND icon_files ${icon_folder}/chronel-${size}.png)
  install(FILES ${icon_folder}/chronel-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME chronel.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND chronel_icon_renderings ${icon_folder} ${CHRONEL_ICON_SIZES}
  DEPENDS chronel_icon_renderings
  COMMENT "Rendering the icon at ${CHRONEL_ICON_SIZES} pixels"
  VERBATIM)
add_custom_target(chronel_icons ALL DEPENDS ${icon_files})

install(CODE "
  set(CHRONEL_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/resources/${CHRONEL_APP_ID}.desktop.in\")
  set(CHRONEL_DESKTOP_ENTRY \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${CHRONEL_APP_ID}.desktop\")
  set(CHRONEL_BINARY \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/chronel\")
  set(CHRONEL_DATA_DIR \"\${CMAKE_INSTALL_PREFIX}/${CHRONEL_DATA_SUBDIR}\")
  include(\"${CMAKE_SOURCE_DIR}/cmake/WriteDesktopEntry.cmake\")
")
