# How a source check of the build refuses: configuring (or the check's test)
# fails with every fault once, one a line.
function(sv_refuse title faults)
  if(faults)
    list(REMOVE_DUPLICATES faults)
    string(REPLACE ";" "\n  " text "${faults}")
    message(FATAL_ERROR "${title}:\n  ${text}")
  endif()
endfunction()
