# One line after a test run: how many tests found no sample drawings, and
# where they were looked for. Tests that need the samples skip with a text
# that starts "no sample" (tests/support/Samples.h); ctest keeps each test's
# output in its log.
#   cmake -DBUILD_DIR=build -P tests/support/SampleSkips.cmake
set(log ${BUILD_DIR}/Testing/Temporary/LastTest.log)
file(STRINGS ${BUILD_DIR}/CMakeCache.txt dir REGEX "^CDR_SAMPLES_DIR:")
string(REGEX REPLACE "^[^=]*=" "" dir "${dir}")
if(NOT EXISTS ${log})
  return()
endif()
file(READ ${log} text)
string(REGEX MATCHALL "Skipped\r?\n+no sample" skips "${text}")
list(LENGTH skips count)
if(count EQUAL 0)
  message("sample tests: none skipped; the samples are read from ${dir}")
else()
  message("sample tests: ${count} skipped, for no sample drawings in ${dir} (set CDR_SAMPLES_DIR)")
endif()
