# Installable packages: `cpack` in a Linux build folder makes a .deb of the program, the
# command-line tool, the matrix library, the pictures, the desktop entry and its icons.
set(CPACK_PACKAGE_NAME zenthra)
set(CPACK_PACKAGE_VENDOR "The Zenthra Authors")
set(CPACK_PACKAGE_CONTACT "${ZENTHRA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZENTHRA_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Correlation and covariance matrix converter")
# One string (a CMake list would show its semicolons), in lines short enough for dpkg.
set(CPACK_PACKAGE_DESCRIPTION "Converts a correlation matrix and standard deviations into a
covariance matrix, and a covariance matrix into a correlation matrix, every
value rounded to four decimals. Comes with a desktop program and the
command-line tool zenthra-cli.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Zenthra)

set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Declared rather than computed: the matrix library is private to the package, and the xcb
# platform plugin is loaded at run time, so no linker-based tool would find it.
if(ZENTHRA_BUILD_GUI)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libc6 (>= 2.34), libstdc++6 (>= 12), libgcc-s1, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), qt6-qpa-plugins, fonts-dejavu-core")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libstdc++6 (>= 12), libgcc-s1")
endif()

include(CPack)
