# Shared pieces stay in their rooms (README "Repository map"):
# - ln/fLnxModify.h, the modify and restore commands, is included only in ln/
#   (plug-in and tests) and by the dispatcher; what others share with it
#   (stripping the write-on) lives in util/.
# - No ln/ header includes a command header (a header declaring a function the
#   dispatcher's table runs), so ln's pieces never pull in a command.
# Run at configure time and as the test Rooms:
#   cmake -DSV_ROOMS_ROOT=<tree holding plugin/ and tests/> -P Rooms.cmake
cmake_policy(SET CMP0007 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/SvRefuse.cmake)
cmake_policy(SET CMP0057 NEW)
if(NOT SV_ROOMS_ROOT)
  message(FATAL_ERROR "Rooms: set SV_ROOMS_ROOT")
endif()
set(sv_rooms_faults "")

# The command headers: those declaring a function of a dispatcher row.
set(sv_rooms_cmds "")
file(STRINGS ${SV_ROOMS_ROOT}/plugin/Sv.cpp sv_rooms_rows REGEX "^[ \t]*\\{\"[A-Za-z0-9_]+\", *f[A-Za-z0-9_]+\\}")
foreach(row IN LISTS sv_rooms_rows)
  string(REGEX REPLACE "^[ \t]*\\{\"[A-Za-z0-9_]+\", *(f[A-Za-z0-9_]+)\\}.*" "\\1" name "${row}")
  list(APPEND sv_rooms_cmds ${name})
endforeach()
list(JOIN sv_rooms_cmds "|" sv_rooms_cmds_re)
set(sv_rooms_cmd_headers "")
if(sv_rooms_cmds_re)
  file(GLOB_RECURSE sv_rooms_headers ${SV_ROOMS_ROOT}/plugin/*.h)
  foreach(h IN LISTS sv_rooms_headers)
    file(STRINGS ${h} decl REGEX "A_Err (${sv_rooms_cmds_re})\\(")
    if(decl)
      file(RELATIVE_PATH rel ${SV_ROOMS_ROOT}/plugin ${h})
      list(APPEND sv_rooms_cmd_headers ${rel})
    endif()
  endforeach()
endif()

file(GLOB_RECURSE sv_rooms_files ${SV_ROOMS_ROOT}/plugin/*.h ${SV_ROOMS_ROOT}/plugin/*.cpp
     ${SV_ROOMS_ROOT}/tests/*.h ${SV_ROOMS_ROOT}/tests/*.cpp)
foreach(f IN LISTS sv_rooms_files)
  file(RELATIVE_PATH rel ${SV_ROOMS_ROOT} ${f})
  file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" inc "${line}")
    if(inc STREQUAL "ln/fLnxModify.h" AND NOT rel MATCHES "^(plugin|tests)/ln/" AND
       NOT rel STREQUAL "plugin/Sv.cpp")
      list(APPEND sv_rooms_faults "${rel}: ln/fLnxModify.h is included only in ln/ (util/ has what is shared)")
    endif()
    if(rel MATCHES "^plugin/ln/[^/]+\\.h$" AND inc IN_LIST sv_rooms_cmd_headers)
      list(APPEND sv_rooms_faults "${rel}: an ln/ header includes the command header ${inc}")
    endif()
  endforeach()
endforeach()

sv_refuse("A shared piece left its room" "${sv_rooms_faults}")
