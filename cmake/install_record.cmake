# Run at the first and the last step of every `cmake --install` (ZENTHRA_RECORD_STEP begin or
# end): remembers which of the folders the install writes into were not there yet, and at the end
# writes share/zenthra/installed-files.txt, the files written and those folders, which
# scripts/uninstall.sh reads to remove exactly what this install made. A package's staging
# install (cpack, or DESTDIR) records nothing: the package manager removes a package.
set(zenthra_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
if(NOT "$ENV{DESTDIR}" STREQUAL "" OR CMAKE_INSTALL_PREFIX MATCHES "/_CPack_Packages/")
  return()
endif()
if(ZENTHRA_RECORD_STEP STREQUAL "begin")
  # Every folder the install writes into, with the folders between it and the prefix.
  set(zenthra_folders bin lib lib/zenthra share share/zenthra share/zenthra/pictures
      share/applications share/icons share/icons/hicolor share/doc share/doc/zenthra share/man
      share/man/man1 share/bash-completion share/bash-completion/completions)
  foreach(size 16 32 48 64 128 256)
    list(APPEND zenthra_folders share/icons/hicolor/${size}x${size}
         share/icons/hicolor/${size}x${size}/apps)
  endforeach()
  set(ZENTHRA_NEW_FOLDERS "")
  foreach(folder IN LISTS zenthra_folders)
    if(NOT IS_DIRECTORY "${zenthra_root}/${folder}")
      list(APPEND ZENTHRA_NEW_FOLDERS "${zenthra_root}/${folder}")
    endif()
  endforeach()
  set(ZENTHRA_RECORD_BEGUN TRUE)
else()
  if(NOT ZENTHRA_RECORD_BEGUN)
    return() # an install of one component only: no record of the whole
  endif()
  set(record "${zenthra_root}/share/zenthra/installed-files.txt")
  set(lines "# Written by `cmake --install`; scripts/uninstall.sh removes what is listed here.\n")
  foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    string(APPEND lines "file ${file}\n")
  endforeach()
  string(APPEND lines "file ${record}\n")
  foreach(folder IN LISTS ZENTHRA_NEW_FOLDERS)
    string(APPEND lines "folder ${folder}\n")
  endforeach()
  file(WRITE "${record}" "${lines}")
  message(STATUS "Installed files recorded in: ${record}")
endif()
