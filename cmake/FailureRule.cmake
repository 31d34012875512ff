# The plug-in's failure rule, kept by the build (README "How the plug-in
# reports failure"): a host code is caught only as `catch (A_Err code)`, every
# function returning an A_Err is [[nodiscard]], and a code is thrown only
# through fThrowIf. Run at configure time and as the test FailureRule:
#   cmake -DSV_RULE_DIR=<dir> -P FailureRule.cmake
# (or -DSV_RULE_FILE=<file> for one file).
# The checks read lines: a declaration is taken to start on the line that
# names its return type, as the code is written.
cmake_policy(SET CMP0007 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/SvRefuse.cmake)
if(SV_RULE_FILE)
  set(sv_rule_files ${SV_RULE_FILE})
  get_filename_component(SV_RULE_DIR ${SV_RULE_FILE} DIRECTORY)
elseif(SV_RULE_DIR)
  file(GLOB_RECURSE sv_rule_files ${SV_RULE_DIR}/*.cpp ${SV_RULE_DIR}/*.h)
else()
  message(FATAL_ERROR "FailureRule: set SV_RULE_DIR or SV_RULE_FILE")
endif()
set(sv_rule_faults "")
set(sv_rule_kept "")        # names declared [[nodiscard]] somewhere
set(sv_rule_unmarked "")    # "name|file" of A_Err declarations without it

foreach(f ${sv_rule_files})
  file(RELATIVE_PATH rel ${SV_RULE_DIR} ${f})
  # file(STRINGS) splits a line at ';': each piece is checked on its own.
  file(STRINGS ${f} lines REGEX "catch|throw|A_Err [A-Za-z_][A-Za-z0-9_]*\\(")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*//")
      continue()
    endif()
    if(line MATCHES "catch[ \t]*\\([ \t]*(const[ \t]+)?(int|A_Err)[^A-Za-z0-9_]" AND
       NOT line MATCHES "catch \\(A_Err code\\)")
      list(APPEND sv_rule_faults "${rel}: catch a host code as `catch (A_Err code)`: ${line}")
    endif()
    if(line MATCHES "(^|[^A-Za-z0-9_])throw[^A-Za-z0-9_;]" AND
       NOT line MATCHES "throw (std::|t[A-Z][A-Za-z0-9_]*[({])" AND
       NOT rel MATCHES "(^|/)kwLib_AEGP1_Err\\.h$")
      list(APPEND sv_rule_faults "${rel}: a code is thrown only through fThrowIf: ${line}")
    endif()
    if(line MATCHES "(^|[^A-Za-z0-9_:<])A_Err ([A-Za-z_][A-Za-z0-9_]*)\\(")
      set(name ${CMAKE_MATCH_2})
      if(line MATCHES "extern \"C\"")
        continue()
      endif()
      if(line MATCHES "\\[\\[nodiscard\\]\\]")
        list(APPEND sv_rule_kept ${name})
      else()
        list(APPEND sv_rule_unmarked "${name}|${rel}")
      endif()
    endif()
  endforeach()
endforeach()

# A definition needs no mark of its own where a declaration has it.
foreach(entry IN LISTS sv_rule_unmarked)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 rel)
  list(FIND sv_rule_kept ${name} at)
  if(at EQUAL -1)
    list(APPEND sv_rule_faults "${rel}: an A_Err declaration without [[nodiscard]]: ${name}")
  endif()
endforeach()

sv_refuse("The failure rule is broken" "${sv_rule_faults}")
