# rimo_embed_texts(<out.cpp> <symbol> <files...>)
# Writes a C++ source holding each file's bytes under its file name (without folder),
# as a table  { name, bytes, size }  returned by  <symbol>() .
function(rimo_embed_texts out symbol)
  set(files ${ARGN})
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DSYMBOL=${symbol} "-DFILES=${files}"
            -P ${CMAKE_SOURCE_DIR}/cmake/embed_run.cmake
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/embed_run.cmake
    COMMENT "Embedding ${symbol}"
    VERBATIM)
endfunction()
