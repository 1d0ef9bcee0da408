# Build helpers shared by every folder.

set(VS_WARNINGS -Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers -Wno-restrict)
set(VS_LIBRARY_TYPE STATIC)
if(VS_FUZZ)
  # clang warns of other things than the compiler the build is written for; the normal build keeps them errors
  list(REMOVE_ITEM VS_WARNINGS -Werror -Wno-restrict)
endif()
if(VS_SANITIZE)
  # The sanitizers make GCC's flow analysis report uninitialised reads inside <regex> that
  # cannot happen; the normal build still checks them, every other warning stays an error.
  list(APPEND VS_WARNINGS -Wno-maybe-uninitialized)
  set(VS_LIBRARY_TYPE SHARED)
  # Leaks count as failures; UBSan stops at the first report with its stack.
  set(VS_SANITIZE_ENV
    "ASAN_OPTIONS=detect_leaks=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()

# Adds every child folder of DIR that has a CMakeLists.txt; descends into those that do not.
function(vs_add_subdirs dir)
  if(NOT IS_ABSOLUTE "${dir}")
    set(dir "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
  endif()
  if(NOT IS_DIRECTORY "${dir}")
    return()
  endif()
  file(GLOB children LIST_DIRECTORIES true "${dir}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${child}")
      if(EXISTS "${child}/CMakeLists.txt")
        add_subdirectory("${child}")
      else()
        vs_add_subdirs("${child}")
      endif()
    endif()
  endforeach()
endfunction()

# vs_library(name SOURCES ... [DEPS ...] [PLUGIN])
# A static library of our own code. PLUGIN puts it into libvelmorra_suprimentos.so.
function(vs_library name)
  cmake_parse_arguments(A "PLUGIN" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} ${VS_LIBRARY_TYPE} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${VS_WARNINGS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
  if(A_PLUGIN)
    set_property(GLOBAL APPEND PROPERTY VS_PLUGIN_LIBS ${name})
  endif()
endfunction()

# Test programs that still meet a call to an outside service inside a write transaction.
set(VS_WRITE_CHECK_PENDING)

# vs_test(name SOURCES ... [DEPS ...]): one GoogleTest executable, registered with CTest.
function(vs_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${VS_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS} vs_write_transaction_check vs_data GTest::gtest GTest::gmock
    GTest::gtest_main Threads::Threads)
  add_test(NAME ${name} COMMAND ${name})
  # Each test executable gets a temporary folder of its own, so tests running side by side never
  # find each other's files (a file name drawn from the frozen test clock is the same in all).
  set(tmp ${CMAKE_CURRENT_BINARY_DIR}/tmp/${name})
  file(MAKE_DIRECTORY ${tmp})
  # The write-transaction check (platform/data/WriteTransactions.h) is on for every test but the
  # programs in VS_WRITE_CHECK_PENDING, whose code still calls an outside service inside the
  # transaction it commits or rolls back by the answer.
  set(check 1)
  if(name IN_LIST VS_WRITE_CHECK_PENDING)
    set(check 0)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 600
    ENVIRONMENT "VS_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/support/data;TMPDIR=${tmp};VS_CHECK_WRITE_TX=${check};${VS_SANITIZE_ENV}")
endfunction()

# vs_xsd_dir(out marker): the folder of the authority's published schemas beside the repository,
# the first that holds `marker`. When none does, the first place looked at is given all the same:
# the fake authority then refuses every message for want of its schema, so the tests that send
# fail rather than skip the validation.
function(vs_xsd_dir out marker)
  set(lugares ${PROJECT_SOURCE_DIR}/../shared/xsd ${PROJECT_SOURCE_DIR}/../../shared/xsd /work/shared/xsd)
  foreach(d ${lugares})
    if(EXISTS ${d}/${marker})
      get_filename_component(r ${d} ABSOLUTE)
      set(${out} ${r} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  list(GET lugares 0 r)
  get_filename_component(r ${r} ABSOLUTE)
  message(WARNING "No schema folder holding ${marker} in ${lugares}: the tests that send to the fake authority will fail")
  set(${out} ${r} PARENT_SCOPE)
endfunction()

# vs_bench(name SOURCES ... [DEPS ...]): a Google Benchmark executable (not run by the tests).
function(vs_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${VS_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
