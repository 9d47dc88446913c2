# SPDX-License-Identifier: GPL-3.0-or-later
# make uninstall: removes the files an installation listed in its manifest
# (MANIFEST), below DESTDIR as it was given then, and the folders of Tarvelin's
# own that this leaves empty.
#   DESTDIR=... cmake -DMANIFEST=build/install_manifest.txt -P install/uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "No ${MANIFEST}: nothing was installed from this build")
endif()
file(STRINGS "${MANIFEST}" installed)
set(folders)
foreach(listed ${installed})
  set(file "$ENV{DESTDIR}${listed}")
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  endif()
  get_filename_component(folder "${file}" DIRECTORY)
  # lib/tarvelin and its scores/ and lists/ are ours; bin/ and share/* are not.
  get_filename_component(name "${folder}" NAME)
  while(name STREQUAL "tarvelin" OR name STREQUAL "scores" OR name STREQUAL "lists")
    list(APPEND folders "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
    get_filename_component(name "${folder}" NAME)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder ${folders})
  file(GLOB left LIST_DIRECTORIES true "${folder}/*")
  if(IS_DIRECTORY "${folder}" AND NOT left)
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()
