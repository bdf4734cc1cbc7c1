# Run at the first and the last step of every `cmake --install` (ZENTHRA_RECORD_STEP begin or
# end): remembers which of the folders the install writes into were not there yet, and at the end
# writes share/zenthra/installed-files.txt, the files written and those folders, which
# scripts/uninstall.sh reads to remove exactly what this install made. A package's staging
# install (cpack, or DESTDIR) records nothing: the package manager removes a package.
set(zenthra_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
if(NOT "$ENV{DESTDIR}" STREQUAL "" OR CMAKE_INSTALL_PREFIX MATCHES "/_CPack_Packages/")
  return()
endif()
# A relative --prefix is recorded as the folder it names, so that the record holds wherever the
# uninstall is run from.
get_filename_component(zenthra_root "${zenthra_root}" ABSOLUTE BASE_DIR "$ENV{PWD}")
if(ZENTHRA_RECORD_STEP STREQUAL "begin")
  # The prefix and the folders above it that are not there yet, and every folder the install
  # writes into, with the folders between it and the prefix.
  set(zenthra_above "")
  set(folder "${zenthra_root}")
  while(NOT IS_DIRECTORY "${folder}")
    list(PREPEND zenthra_above "${folder}")
    get_filename_component(parent "${folder}" DIRECTORY)
    if(parent STREQUAL folder)
      break()
    endif()
    set(folder "${parent}")
  endwhile()
  set(zenthra_folders bin lib lib/zenthra share share/zenthra share/zenthra/pictures
      share/applications share/icons share/icons/hicolor share/doc share/doc/zenthra share/man
      share/man/man1 share/bash-completion share/bash-completion/completions)
  foreach(size 16 32 48 64 128 256)
    list(APPEND zenthra_folders share/icons/hicolor/${size}x${size}
         share/icons/hicolor/${size}x${size}/apps)
  endforeach()
  set(ZENTHRA_NEW_FOLDERS "${zenthra_above}")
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
  # Installs into the same prefix add to one record: the folders an earlier install made are
  # still this program's to remove, though they were there when this one began.
  set(entries "")
  if(EXISTS "${record}")
    file(STRINGS "${record}" earlier REGEX "^(file|folder) ")
    list(APPEND entries ${earlier})
  endif()
  foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    get_filename_component(file "${file}" ABSOLUTE BASE_DIR "$ENV{PWD}")
    list(APPEND entries "file ${file}")
  endforeach()
  list(APPEND entries "file ${record}")
  foreach(folder IN LISTS ZENTHRA_NEW_FOLDERS)
    list(APPEND entries "folder ${folder}")
  endforeach()
  list(REMOVE_DUPLICATES entries)
  set(lines "# Written by `cmake --install`; scripts/uninstall.sh removes what is listed here.\n")
  foreach(entry IN LISTS entries)
    string(APPEND lines "${entry}\n")
  endforeach()
  file(WRITE "${record}" "${lines}")
  message(STATUS "Installed files recorded in: ${record}")
endif()
