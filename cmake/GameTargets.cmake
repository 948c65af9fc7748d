# One static library per engine facility and per game subsystem, so the dependency
# graph stays visible and a test links only what it needs.
#
#   game_library(<target> [RECURSE] [EXCLUDE <files...>] DEPS <targets...> PRIVATE_DEPS <targets...>)
# builds every .cpp of the calling folder (and of its subfolders with RECURSE), less the EXCLUDE
# files; includes are rooted at src/ ("platform/scene/SceneObject.h"). The game and engine
# targets in DEPS and PRIVATE_DEPS are exactly those whose headers the folder includes: the
# test build_deps_match_includes (cmake/CheckDeps.cmake) fails naming any difference.

# -Wshadow and -Wconversion hold everywhere: a name that hides another, and an implicit
# conversion that may change a value, are written out (a cast says the narrowing is meant).
# Clang's -Wconversion also counts sign changes, which GCC's does not; both mean the same here.
function(game_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-missing-field-initializers
                         $<$<CXX_COMPILER_ID:Clang>:-Wno-sign-conversion>)
  if(GAME_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

function(game_library target)
  cmake_parse_arguments(ARG "RECURSE" "" "EXCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  foreach(file ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    game_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

#   game_test(<name> SOURCES <files...> DEPS <targets...> [LABELS <labels...>] [ENVIRONMENT <VAR=value...>])
function(game_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS;ENVIRONMENT" ${ARGN})
  # Every suite runs under the tests' own main (tests/support/TestMain.cpp): each test starts
  # from a clean process.
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} platform_log GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  game_warnings(${name})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()
