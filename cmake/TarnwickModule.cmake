# One static library per source folder, built from every .cpp in it. A folder with no .cpp yet
# becomes an interface library, so headers-only modules link the same way.
#   tarnwick_module(NAME engine_physics DIR physics DEPS engine_core PRIVATE_DEPS PkgConfig::BULLET)
function(tarnwick_module)
  cmake_parse_arguments(M "" "NAME;DIR" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${M_DIR}/*.cpp")
  if(_sources)
    add_library(${M_NAME} STATIC ${_sources})
    target_include_directories(${M_NAME} PUBLIC ${TARNWICK_INCLUDE_ROOT}/engine)
    target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  else()
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE ${TARNWICK_INCLUDE_ROOT}/engine)
    target_link_libraries(${M_NAME} INTERFACE ${M_DEPS})
  endif()
endfunction()

# One test executable per test folder; every gtest case becomes its own ctest entry, so each runs
# in a process of its own and static state cannot leak from one test into the next.
#   tarnwick_tests(NAME tests_physics DIR physics DEPS engine_physics ENV "ALSOFT_DRIVERS=null")
function(tarnwick_tests)
  cmake_parse_arguments(T "" "NAME;DIR" "DEPS;ENV" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/*.cpp")
  if(NOT _sources)
    return()
  endif()
  add_executable(${T_NAME} ${_sources})
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} tarnwick_test_support GTest::gtest GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE TARNWICK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set(_env "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;ALSOFT_LOGLEVEL=0;TARNWICK_DATA_DIR=${CMAKE_BINARY_DIR}/testdata")
  if(T_ENV)
    list(APPEND _env ${T_ENV})
  endif()
  # The environment is set by a script run after discovery: handed to gtest_discover_tests as a
  # property, a list of variables is split into separate arguments and only the first one is set.
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 TEST_LIST ${T_NAME}_TESTS
                       PROPERTIES TIMEOUT 300)
  set(_env_script "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_environment.cmake")
  file(WRITE "${_env_script}"
       "if(${T_NAME}_TESTS)\n"
       "  set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES ENVIRONMENT \"${_env}\")\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_env_script}")
endfunction()
