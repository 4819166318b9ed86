# The Debian package: `cpack -G DEB` in the build folder (`make package`).
# It holds what cmake/Install.cmake installs, under /usr.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME chronel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "The Chronel developers <chronel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop clock with alarms and an hourly time signal")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Chronel shows the time, and optionally the month, day and weekday, as large
text standing directly on the desktop, with an optional drop shadow. It
rings five daily alarms with a sound and a message, plays a time signal
three seconds before each full hour, sets the system date and time, and
offers quick shut-down and log-off gestures. The user interface is Japanese.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# The libraries the program links come from dpkg-shlibdeps; what it loads or
# draws with at run time is named here: the fonts its windows are set in and
# the X11 platform plugin's own needs come with libqt6gui6; Qt's Japanese
# texts come with qt6-translations-l10n; the Wayland platform plugin, for a
# Wayland session without XWayland, with qt6-wayland.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-liberation2, qt6-translations-l10n, qt6-wayland")

include(CPack)
