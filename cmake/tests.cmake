# One test program, written once for all the folders:
#
#   project_test(<name> LABEL <label> [SOURCES <file>...] [LINK <library>...]
#                [DEFINES <definition>...] [DEPENDS <target>...] [TIMEOUT <s>]
#                [PROGRAMS] [WHOLE] [BUILD_ONLY])
#
# Built from SOURCES (<name>.cc when none are given) against GoogleTest and
# LINK, its tests listed into CTest with LABEL: unit (in memory), programs
# (the built programs run), browser (headless Chromium), terminal (tmux),
# mpfr (the maths held to MPFR on millions of arguments: most of a run's
# time, so that -L unit stays quick); the
# Windows build labels every test windows besides (the top CMakeLists.txt).
# PROGRAMS: it runs the six built programs, found by HULLSECT_BIN, PTMERGE_BIN,
# HULLPLOT_BIN, HULLSTAT_BIN, HULLSLICE_BIN and HULLFAIR_BIN, with the sample data in
# EXAMPLES, the published hulls in REFERENCE_DIR and the golden files in
# GOLDEN_DIR. DEPENDS: other targets it runs. WHOLE: one CTest
# test for the program rather than one for each of its tests. BUILD_ONLY:
# built, run by a script (scripts/windows.sh) rather than by CTest.
function(project_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "PROGRAMS;WHOLE;BUILD_ONLY" "LABEL;TIMEOUT" "SOURCES;LINK;DEFINES;DEPENDS")
  if(NOT arg_LABEL MATCHES "^(unit|programs|browser|terminal|mpfr)$")
    message(FATAL_ERROR "project_test(${name}): LABEL unit, programs, browser, terminal or mpfr")
  endif()
  if(NOT arg_SOURCES)
    set(arg_SOURCES ${name}.cc)
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LINK} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE ${arg_DEFINES})
  if(arg_PROGRAMS)
    target_compile_definitions(${name} PRIVATE
      HULLSECT_BIN="$<TARGET_FILE:hullsect>"
      PTMERGE_BIN="$<TARGET_FILE:ptmerge>"
      HULLPLOT_BIN="$<TARGET_FILE:hullplot>"
      HULLSTAT_BIN="$<TARGET_FILE:hullstat>"
      HULLSLICE_BIN="$<TARGET_FILE:hullslice>"
      HULLFAIR_BIN="$<TARGET_FILE:hullfair>"
      REFERENCE_DIR="${PROJECT_SOURCE_DIR}/testdata/reference"
      EXAMPLES="${PROJECT_SOURCE_DIR}/examples"
      GOLDEN_DIR="${PROJECT_SOURCE_DIR}/testdata/golden")
    list(APPEND arg_DEPENDS hullsect ptmerge hullplot hullstat hullslice hullfair)
  endif()
  if(arg_DEPENDS)
    add_dependencies(${name} ${arg_DEPENDS})
  endif()
  if(arg_BUILD_ONLY)
    return()
  endif()

  set(properties LABELS ${arg_LABEL})
  if(arg_TIMEOUT)
    list(APPEND properties TIMEOUT ${arg_TIMEOUT})
  endif()
  if(arg_WHOLE)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ${properties})
  else()
    gtest_discover_tests(${name} PROPERTIES ${properties})
  endif()
endfunction()
