# Run by `cmake --install`: writes the desktop entry for the prefix being
# installed to, straight into its place (an entry written into the build
# folder first would be shared by installs running side by side). Given
# CHRONEL_DESKTOP_TEMPLATE, CHRONEL_DESKTOP_ENTRY (its path under the prefix),
# CHRONEL_BINARY (the installed program) and CHRONEL_DATA_DIR (the installed
# folder of the companion files), all under the prefix.
#
# Exec is quoted when the path needs it. A path holding a character that the
# entry's quoting would have to escape (" ` $ \) is refused rather than
# written into an entry that would start something else.

# A relative prefix (`--prefix ./p`) is relative to the folder the install
# runs in; the entry needs the whole path.
foreach(path CHRONEL_DESKTOP_ENTRY CHRONEL_BINARY CHRONEL_DATA_DIR)
  cmake_path(ABSOLUTE_PATH ${path} NORMALIZE)
endforeach()

if(CHRONEL_BINARY MATCHES "[\"`$\\\\]")
  message(FATAL_ERROR "No desktop entry can start ${CHRONEL_BINARY}: choose a prefix without \" ` $ or \\")
endif()
set(CHRONEL_TRY_EXEC "${CHRONEL_BINARY}")
if(CHRONEL_BINARY MATCHES "[^A-Za-z0-9/._+-]")
  set(CHRONEL_EXEC "\"${CHRONEL_BINARY}\"")
else()
  set(CHRONEL_EXEC "${CHRONEL_BINARY}")
endif()
set(destination "$ENV{DESTDIR}${CHRONEL_DESKTOP_ENTRY}")
message(STATUS "Installing: ${destination}")
configure_file("${CHRONEL_DESKTOP_TEMPLATE}" "${destination}" @ONLY)
file(CHMOD "${destination}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${destination}")
