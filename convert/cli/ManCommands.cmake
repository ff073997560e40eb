# Writes the COMMANDS section of the man page from each command's own --help,
# for help2man --include. Run with CDRCONV (the program) and OUT.
set(text "[COMMANDS]\n")
foreach(command probe formats json svg png pdf thumbnail batch)
  execute_process(COMMAND ${CDRCONV} ${command} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${CDRCONV} ${command} --help failed")
  endif()
  # roff reads a leading dot or quote as a request, and a backslash as an escape.
  string(REPLACE "\\" "\\e" help "${help}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
  string(APPEND text ".SS ${command}\n.nf\n${help}.fi\n")
endforeach()
file(WRITE ${OUT} "${text}")
