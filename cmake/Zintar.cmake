# Helpers shared by every folder's CMakeLists.txt.

set(ZINTAR_SRC_ROOT "${PROJECT_SOURCE_DIR}/src")
if(ZINTAR_SANITIZE)
  set(ZINTAR_LIBRARY_TYPE SHARED)
else()
  set(ZINTAR_LIBRARY_TYPE STATIC)
endif()

function(zintar_discover ROOT)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${ROOT}/*/CMakeLists.txt")
  list(SORT lists)
  foreach(list_file IN LISTS lists)
    get_filename_component(dir "${list_file}" DIRECTORY)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${dir}")
    add_subdirectory("${dir}" "${PROJECT_BINARY_DIR}/${rel}")
  endforeach()
endfunction()

# zintar_library(NAME [DEPS target...]): a library of the .cpp files in the
# calling folder (not its sub-folders). Headers are included as
# "folder/sub/Name.h" relative to src/. Shared in the sanitizer build, so each
# test program links only its own files (static, each program carried its own
# copy of every library it uses: a link of GiBs and 100-190 MB a program);
# static elsewhere (ZINTAR_LIBRARY_TYPE), so the optimised game stays one file.
function(zintar_library NAME)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  list(APPEND sources ${ARG_SOURCES})
  if(sources)
    add_library(${NAME} ${ZINTAR_LIBRARY_TYPE} ${sources})
    target_include_directories(${NAME} PUBLIC "${ZINTAR_SRC_ROOT}")
    target_link_libraries(${NAME} PUBLIC ${ARG_DEPS})
  else()
    add_library(${NAME} INTERFACE)
    target_include_directories(${NAME} INTERFACE "${ZINTAR_SRC_ROOT}")
    target_link_libraries(${NAME} INTERFACE ${ARG_DEPS})
  endif()
  if(ZINTAR_LOG_TRACE)
    target_compile_definitions(${NAME} PUBLIC LOG_TRACE)
  endif()
endfunction()

# zintar_test(NAME [LIBS target...]): one GoogleTest program of the *_test.cpp
# files in the calling folder, registered with CTest test by test. NAME is the
# folder's path below tests/ with '/' and '-' as '_', then "_tests"
# (tests/gameplay/hero is gameplay_hero_tests), so a program's name says where
# its sources are; any other name stops the configure.
# Parameterised cases are named by their suites' name generators; the
# parameter's printed value stays out of the CTest name (NO_PRETTY_VALUES).
function(zintar_test NAME)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REGEX REPLACE "[/-]" "_" expected "${folder}_tests")
  if(NOT NAME STREQUAL expected)
    message(FATAL_ERROR "test program ${NAME} in tests/${folder} must be named ${expected}")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  list(APPEND sources ${ARG_SOURCES})
  add_executable(${NAME} ${sources})
  target_link_libraries(${NAME} PRIVATE ${ARG_LIBS} zintar_test_support GTest::gtest GTest::gmock)
  gtest_discover_tests(${NAME} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    PROPERTIES ENVIRONMENT "ZINTAR_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content")
endfunction()

# zintar_bench(NAME [LIBS target...]): one Google Benchmark program of the
# .cpp files in the calling folder.
function(zintar_bench NAME)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${NAME} ${sources})
  target_link_libraries(${NAME} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
