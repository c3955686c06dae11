# Shared build rules for every module, test and tool.

# Every target passes through here, so executables also pick up the sanitizer runtime defaults.
function(bw_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(BRINDLEWICK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    bw_sanitizer_defaults(${target})
  endif()
endfunction()

# bw_module(NAME SOURCES ... DEPS ...): one static library per folder. Public headers are
# included as "folder/Header.h" from the repository root.
function(bw_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  target_compile_definitions(${name} PUBLIC BRINDLEWICK_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
  bw_warnings(${name})
endfunction()

# Component types register themselves from static initialisers, so executables link the
# game's libraries whole: otherwise the linker drops registrations nobody names.
# (Plain linker flags rather than CMake's WHOLE_ARCHIVE feature, which refuses a library that
# also arrives as another library's ordinary dependency.)
function(bw_link_whole target)
  foreach(lib ${ARGN})
    target_link_libraries(${target} PRIVATE
      -Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive ${lib})
  endforeach()
endfunction()

# bw_test(NAME SOURCES ... LIBS ...): one GoogleTest executable, its cases discovered by CTest.
function(bw_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/IsolatedPrefs.cpp)
  bw_link_whole(${name} ${T_LIBS})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  bw_warnings(${name})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# bw_game_module(NAME DEPS ...): a game folder whose every .cpp joins one library, so several
# people can add components to the folder without touching its build file. Dependencies that do
# not exist (yet) are skipped.
function(bw_game_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(deps)
  foreach(d ${M_DEPS})
    if(TARGET ${d})
      list(APPEND deps ${d})
    endif()
  endforeach()
  bw_module(${name} SOURCES ${sources} DEPS ${deps})
endfunction()

# bw_game_tests(NAME LIBS ...): every *Test.cpp of the folder in one test executable.
function(bw_game_tests name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(libs)
  foreach(d ${T_LIBS})
    if(TARGET ${d})
      list(APPEND libs ${d})
    endif()
  endforeach()
  bw_test(${name} SOURCES ${sources} LIBS ${libs})
endfunction()
