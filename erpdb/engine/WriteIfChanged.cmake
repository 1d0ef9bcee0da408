# vs_write_if_changed(<file> <content>): writes the generated file only when its text changes, so
# what is compiled from it is not rebuilt for nothing.
function(vs_write_if_changed out content)
  if(EXISTS "${out}")
    file(READ "${out}" old)
  else()
    set(old "")
  endif()
  if(NOT old STREQUAL content)
    file(WRITE "${out}" "${content}")
  endif()
endfunction()
