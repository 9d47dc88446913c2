# SPDX-License-Identifier: GPL-3.0-or-later
# The include check on a small tree of its own (cmake -DCHECK=... -DSCRATCH=...
# -P include_rules_cases.cmake): each way round the link graph is reported,
# and the includes that keep to it are not.
file(REMOVE_RECURSE ${SCRATCH})
function(put path text)
  file(WRITE ${SCRATCH}/${path} "${text}\n")
endfunction()
put(console/machine/include/console/machine/block.h "")
put(console/presenter/include/console/presenter/screen.h "")
put(console/runtime/include/console/console.h "")
put(console/runtime/console_state.h "")
put(drill/drill.h "")
put(drill/drill_parts.h "")
put(users/users.h "#include \"drill/drill.h\"")
# Kept to the graph: a linked folder's public header, its own part, its own folder.
put(users/fine.cpp "#include \"users/users.h\"\n#include <console/console.h>\n#include <string>\n#include \"../users/users.h\"")
put(wordbank/bank.h "")
put(users/angle.cpp "#include <wordbank/bank.h>")
put(users/climbs.cpp "#include \"console/../console/console.h\"")
put(users/inner.cpp "#include \"drill/drill_parts.h\"")
put(users/internal.cpp "#include <console/runtime/console_state.h>")
put(console/runtime/screen.cpp "#include \"console/presenter/screen.h\"\n#include \"console/machine/block.h\"")
put(drill/own.cpp "#include \"drill/drill_parts.h\"\n#include \"console/machine/block.h\"")
file(WRITE ${SCRATCH}/rules.txt
  "users|users|users/fine.cpp,users/angle.cpp,users/climbs.cpp,users/inner.cpp,users/internal.cpp|users/,drill/drill.h,console/runtime/,console/machine/\n"
  "drill|drill|drill/own.cpp|drill/,console/machine/\n"
  "console_runtime|console/runtime|console/runtime/screen.cpp|console/runtime/,console/machine/\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${SCRATCH} -DRULES=${SCRATCH}/rules.txt -P ${CHECK}
                RESULT_VARIABLE status ERROR_VARIABLE report)
# CMake wraps the message's lines.
string(REGEX REPLACE "[ \n]+" " " report "${report}")
set(expected
  "users/angle.cpp: \"wordbank/bank.h\" belongs to a library users does not link"
  "users/climbs.cpp: \"console/../console/console.h\" climbs out of its folder"
  "users/fine.cpp: \"../users/users.h\" climbs out of its folder"
  "users/inner.cpp: \"drill/drill_parts.h\" is no public header of drill"
  "users/internal.cpp: \"console/runtime/console_state.h\" is no public console header"
  "console/runtime/screen.cpp: \"console/presenter/screen.h\" belongs to console/presenter, which console_runtime does not link")
foreach(line ${expected})
  string(FIND "${report}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not reported: ${line}\nreport:\n${report}")
  endif()
endforeach()
foreach(kept "users/fine.cpp: \"users/users.h\"" "users/fine.cpp: \"console/console.h\"" "drill/own.cpp" "machine/block.h")
  string(FIND "${report}" "${kept}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "reported though it keeps to the graph: ${kept}\nreport:\n${report}")
  endif()
endforeach()
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that breaks the rules")
endif()
file(REMOVE_RECURSE ${SCRATCH})
