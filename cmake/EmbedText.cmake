# gta_embed_text(<target> <symbol> <files>...): compiles the concatenation of
# text files into <target> as
#   extern const char <symbol>[]; extern const unsigned long <symbol>_size;
# so a program carries its own resource module. Rebuilt when a file changes.
function(gta_embed_text target symbol)
  set(GTA_EMBED_TEXT_SCRIPT ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed_text.cmake)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${symbol}.cpp)
  set(inputs)
  foreach(f ${ARGN})
    get_filename_component(abs ${f} ABSOLUTE)
    list(APPEND inputs ${abs})
  endforeach()
  string(REPLACE ";" "|" joined "${inputs}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DSYMBOL=${symbol} -DOUT=${out} "-DINPUTS=${joined}" -P ${GTA_EMBED_TEXT_SCRIPT}
    DEPENDS ${inputs} ${GTA_EMBED_TEXT_SCRIPT}
    COMMENT "Embedding ${symbol}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
