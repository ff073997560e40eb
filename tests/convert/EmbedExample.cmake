# Installs the build into a scratch prefix, builds examples/embed against it
# twice, through find_package and through pkg-config, and runs both on an
# example drawing. Run by CTest with BUILD_DIR, SOURCE_DIR, GENERATOR and
# SANITIZE.
set(work ${BUILD_DIR}/embed-check)
# A sanitized library wants its runtime loaded first, so the program that
# embeds it is built the same way.
set(flags_san "")
if(SANITIZE)
  set(flags_san -fsanitize=address,undefined)
endif()
file(REMOVE_RECURSE ${work})

include(${CMAKE_CURRENT_LIST_DIR}/../support/RunChecked.cmake)

function(expect_outputs program dir)
  run(${program} ${work}/drawings/showcase-v7.cdr ${dir})
  if(NOT out MATCHES "^cdrconv [0-9.]+: CDR7, 2 pages\n")
    message(FATAL_ERROR "${program} said:\n${out}")
  endif()
  if(NOT out MATCHES "as expected: [^\n]*no page 3 \\(the drawing has 2\\)")
    message(FATAL_ERROR "${program} did not refuse page 3:\n${out}")
  endif()
  foreach(name page-1.svg page-2.svg page-1.png page-2.png drawing.pdf drawing.json)
    if(NOT EXISTS ${dir}/${name})
      message(FATAL_ERROR "${program} wrote no ${name}")
    endif()
  endforeach()
  file(READ ${dir}/page-1.png head LIMIT 8 HEX)
  file(READ ${dir}/drawing.pdf pdf LIMIT 5 HEX)
  if(NOT head STREQUAL "89504e470d0a1a0a" OR NOT pdf STREQUAL "255044462d")
    message(FATAL_ERROR "${program} wrote no PNG or no PDF")
  endif()
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${work}/prefix)
run(${BUILD_DIR}/bin/cdrexamples ${work}/drawings)

run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/embed -B ${work}/cmake -G ${GENERATOR}
  -DCMAKE_PREFIX_PATH=${work}/prefix -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS=${flags_san}")
run(${CMAKE_COMMAND} --build ${work}/cmake)
expect_outputs(${work}/cmake/cdrembed ${work}/out-cmake)

file(GLOB pcdir ${work}/prefix/lib*/pkgconfig ${work}/prefix/lib/*/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "${pcdir}")
run(pkg-config --cflags --libs cdrconv)
string(STRIP "${out}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
run(pkg-config --variable=libdir cdrconv)
string(STRIP "${out}" libdir)
# The flags alone must be enough to run it: no rpath of our own.
run(c++ -std=c++17 ${flags_san} ${SOURCE_DIR}/examples/embed/main.cpp -o ${work}/cdrembed-pc
  ${flags})
expect_outputs(${work}/cdrembed-pc ${work}/out-pc)


# The README's example, as a reader would copy it, built with the line below it.
file(READ ${SOURCE_DIR}/README.md readme)
string(FIND "${readme}" "## Embedding the converter" at)
string(SUBSTRING "${readme}" ${at} -1 readme)
string(FIND "${readme}" "```cpp\n" begin)
math(EXPR begin "${begin} + 7")
string(SUBSTRING "${readme}" ${begin} -1 readme)
string(FIND "${readme}" "```" end)
string(SUBSTRING "${readme}" 0 ${end} example)
file(MAKE_DIRECTORY ${work}/readme)
file(WRITE ${work}/readme/app.cpp "${example}")
run(c++ -std=c++17 ${flags_san} ${work}/readme/app.cpp -o ${work}/readme/app ${flags})
execute_process(COMMAND ${work}/readme/app ${work}/drawings/showcase-v7.cdr
  WORKING_DIRECTORY ${work}/readme RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^page 1: [0-9.]+ x [0-9.]+ pt\npage 2: " OR
   NOT out MATCHES "\n[1-9][0-9]* rectangles\n$" OR NOT EXISTS ${work}/readme/page-2.png OR
   NOT EXISTS ${work}/readme/drawing.pdf)
  message(FATAL_ERROR "the README's example (${rc}) said:\n${out}\n${err}")
endif()

# The Python package as installed: found under the prefix, with its script.
file(GLOB site ${work}/prefix/lib/python3*/dist-packages)
if(site)
  # In a file: a CMake list would cut the program at its semicolons.
  file(WRITE ${work}/installed.py "import sys, cdrconv
assert cdrconv.__file__.startswith(sys.argv[2]), cdrconv.__file__
pages = cdrconv.Drawing(sys.argv[1]).page_count
assert pages == 2, pages
")
  run(${CMAKE_COMMAND} -E env PYTHONPATH=${site} /usr/bin/python3 ${work}/installed.py
    ${work}/drawings/showcase-v7.cdr ${site})
  run(${CMAKE_COMMAND} -E env --unset=PYTHONPATH ${work}/prefix/bin/cdrconv-cluster --help)
  if(NOT out MATCHES "--scheduler")
    message(FATAL_ERROR "the installed cdrconv-cluster said:\n${out}")
  endif()
endif()
