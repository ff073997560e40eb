# cmake -DWORK=DIR -DCDRCONV=FILE -DFILES="A;B;..." -P LibraryPaths.cmake
#
# The programs and libraries of the build tree look for the libraries they
# need in named folders only: an empty entry in their search path is the
# working directory, from which a program started there would load any
# library of the right name. So no entry may be empty, and the program still
# starts in a folder that holds a broken copy of every library it needs.
include(${CMAKE_CURRENT_LIST_DIR}/../support/RunChecked.cmake)
find_program(READELF readelf REQUIRED)
foreach(file ${FILES})
  run(${READELF} -d ${file})
  string(REGEX MATCHALL "\\((RUNPATH|RPATH)\\)[^\n]*\\[[^]\n]*\\]" entries "${out}")
  foreach(entry ${entries})
    string(REGEX REPLACE ".*\\[(.*)\\]" "\\1" path "${entry}")
    if(path STREQUAL "" OR path MATCHES "^:" OR path MATCHES ":$" OR path MATCHES "::")
      message(FATAL_ERROR "${file} searches the working directory for its libraries: [${path}]")
    endif()
  endforeach()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
run(${READELF} -d ${CDRCONV})
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${out}")
foreach(entry ${needed})
  string(REGEX REPLACE ".*\\[(.*)\\]" "\\1" name "${entry}")
  file(WRITE ${WORK}/${name} "not a library")
endforeach()
execute_process(COMMAND ${CDRCONV} --version WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE version ERROR_VARIABLE err)
file(REMOVE_RECURSE ${WORK})
if(NOT rc EQUAL 0 OR NOT version MATCHES "^cdrconv ")
  message(FATAL_ERROR "cdrconv does not start beside broken copies of its libraries: ${err}")
endif()
