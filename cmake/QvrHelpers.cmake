# One helper for a library and one for a test keep the build files short and alike.

# qvr_add_library(name SOURCES ... [DEPS ...] [PRIVATE_DEPS ...] [CORE])
# DEPS are part of the library's interface: its headers include theirs, so
# whoever links the library needs them too. PRIVATE_DEPS are used by its
# sources only (a toolkit, a solver, a library whose types never appear in
# its headers).
# CORE: the numerical libraries (model, engine, results) also build with
# -Wshadow, so a local name can never hide a name of the problem or of a
# formula (the property q, a member w).
function(qvr_add_library name)
  cmake_parse_arguments(ARG "CORE" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(ARG_CORE)
    target_compile_options(${name} PRIVATE -Wshadow)
  endif()
endfunction()

# qvr_add_test(name SOURCES ... [DEPS ...] [GUI])
# GUI tests run with the offscreen platform plugin so they need no display;
# their main (qvr_gui_test_main, tests/platform/) creates the QApplication.
function(qvr_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(ARG_GUI)
    set(test_main qvr_gui_test_main)
  else()
    set(test_main GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock ${test_main})
  target_compile_definitions(${name} PRIVATE QVR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # The cases that take pictures for the documentation (*.Pictured*, and
  # ViewsScreenshots) are no tests: scripts/screenshots.sh runs them.
  gtest_discover_tests(${name}
    TEST_FILTER "-*.Pictured*:ViewsScreenshots.*"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    # "Suite/Test.Name/CaseName", without the parameter printed as bytes.
    NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()
