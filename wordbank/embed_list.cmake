# SPDX-License-Identifier: GPL-3.0-or-later
# Turns a word list into a C++ source: cmake -DLIST_FILE=... -DLIST_FUNCTION=...
# -DTEMPLATE=... -DOUTPUT=... -P embed_list.cmake
file(READ "${LIST_FILE}" LIST_TEXT)
string(FIND "${LIST_TEXT}" ")tarvelinlist" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${LIST_FILE} holds the text that ends the raw string")
endif()
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
