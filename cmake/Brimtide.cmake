# Helpers shared by every folder of the project.

# Warnings are errors on our own code only.
function(brimtide_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers
    # GCC 12 reports std::string copies at -O2 and above as overlapping (a known false alarm).
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
    # The libFuzzer build is the only clang build; gcc stays the judge of
    # warnings, so clang's own warnings do not stop it.
    $<$<AND:$<CXX_COMPILER_ID:Clang>,$<BOOL:${BRIMTIDE_LIBFUZZER}>>:-Wno-error>)
endfunction()

# brimtide_module(NAME <target> DIR <folder> [DEPS <targets...>] [EXCLUDE <subfolders...>])
# One static library per folder; every .cpp below the folder is part of it,
# so adding a file never needs a CMake edit. EXCLUDE leaves out subfolders
# that are libraries of their own.
function(brimtide_module)
  cmake_parse_arguments(M "" "NAME;DIR" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${M_DIR}/*.cpp")
  foreach(ex ${M_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${M_DIR}/${ex}/")
  endforeach()
  if(NOT srcs)
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${M_NAME} INTERFACE ${M_DEPS})
    return()
  endif()
  add_library(${M_NAME} STATIC ${srcs})
  target_include_directories(${M_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${M_NAME} PUBLIC ${M_DEPS})
  brimtide_warnings(${M_NAME})
endfunction()

# brimtide_test(NAME <exe> DIR <folder> DEPS <targets...>)
# One test executable per folder of tests/, each case registered with CTest.
function(brimtide_test)
  cmake_parse_arguments(T "" "NAME;DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${T_DIR}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${T_NAME} ${srcs})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} brimtide_test_support GTest::gtest_main GTest::gmock)
  brimtide_warnings(${T_NAME})
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  # The environment is set on the discovered tests by a file CTest reads after
  # the discovery: handed to gtest_discover_tests, a list-valued ENVIRONMENT is
  # split at its semicolons (CMake 3.25) and every test would get only its first
  # variable — real video drivers and the user's own data folder.
  set(env_file "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_env.cmake")
  file(WRITE "${env_file}"
    "if(${T_NAME}_TESTS)\n"
    "  set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES ENVIRONMENT\n"
    "    \"BRIMTIDE_ASSETS=${BRIMTIDE_ASSETS_DIR};SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;BRIMTIDE_DATA_DIR=${CMAKE_BINARY_DIR}/test-data\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${env_file}")
endfunction()
