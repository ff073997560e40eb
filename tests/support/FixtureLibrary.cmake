# The fixture builder and the recording helpers every test may use; the fuzz
# build's seed writer and the benchmark's generator write their drawings with
# it too. One library, made by whichever part of the build asks first.
if(TARGET test_support)
  return()
endif()
find_package(GTest REQUIRED)
file(GLOB SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
add_library(test_support STATIC ${SUPPORT_SOURCES})
target_include_directories(test_support PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(test_support PUBLIC vardel GTest::gtest)
target_compile_definitions(test_support PUBLIC
  CDR_SAMPLES_DIR="${CDR_SAMPLES_DIR}"
  CDR_BUILD_DIR="${CMAKE_BINARY_DIR}")
