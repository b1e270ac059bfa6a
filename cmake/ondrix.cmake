# Shared helpers for the project's targets.

# ondrix_copy_factory(<target> [<file>])
# Puts "factory.txt" (the offered instrument models) beside the target's executable.
function(ondrix_copy_factory target)
  set(file "${PROJECT_SOURCE_DIR}/resources/factory.txt")
  if(ARGC GREATER 1)
    set(file "${ARGV1}")
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${file}" "$<TARGET_FILE_DIR:${target}>/factory.txt"
    VERBATIM)
endfunction()

# ondrix_add_test(<name> [GUI] [NO_FACTORY] [FACTORY <file>] [OUTPUT_DIR <dir>] [MAIN <library>]
#                 SOURCES ... LIBS ... [LABELS ...] [ENVIRONMENT ...])
# One GoogleTest executable, run whole as one CTest test; each of its tests works in a
# temporary working directory of its own (the shared test main makes it). A default "factory.txt"
# lies beside it unless NO_FACTORY or another FACTORY is given; OUTPUT_DIR gives such a
# test a folder of its own. MAIN links another test main in place of the shared one
# (ondrix_umockdev_test_main for emulated USB devices); LABELS and ENVIRONMENT
# (VAR=value entries) go to every test of the executable.
# ondrix_test_compile_options(<target>)
# How test code is compiled.
function(ondrix_test_compile_options name)
  # Test code is assertion tables, not hot loops: -O0 compiles it in a sixth of the time
  # of -O2; the code under test keeps its own optimisation.
  target_compile_options(${name} PRIVATE -O0)
  if(ONDRIX_SANITIZE)
    # Test bodies keep AddressSanitizer (a test reading past what a library handed it is
    # caught) but not the undefined-behaviour checks, which double their compile time;
    # every library and program they test keeps both, and the runtimes are linked.
    get_target_property(opts ${name} COMPILE_OPTIONS)
    list(REMOVE_ITEM opts ${_san})
    set_property(TARGET ${name} PROPERTY COMPILE_OPTIONS ${opts} -fsanitize=address -fno-omit-frame-pointer)
  endif()
endfunction()

function(ondrix_add_test name)
  cmake_parse_arguments(T "GUI;NO_FACTORY" "FACTORY;OUTPUT_DIR;MAIN" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  ondrix_test_compile_options(${name})
  # A window test takes the system headers it parses from one precompiled copy, built
  # with the same flags (a copy that does not match fails the build: -Winvalid-pch).
  if(TARGET ondrix_test_ui_pch AND "ondrix_ui_module" IN_LIST T_LIBS)
    target_precompile_headers(${name} REUSE_FROM ondrix_test_ui_pch)
  endif()
  if(T_OUTPUT_DIR)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/${T_OUTPUT_DIR}")
  endif()
  if(T_FACTORY)
    ondrix_copy_factory(${name} "${T_FACTORY}")
  elseif(NOT T_NO_FACTORY)
    ondrix_copy_factory(${name})
  endif()
  if(T_MAIN)
    target_link_libraries(${name} PRIVATE ${T_MAIN})
  elseif(T_GUI)
    target_link_libraries(${name} PRIVATE ondrix_test_main_gui)
  else()
    target_link_libraries(${name} PRIVATE ondrix_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  # The whole executable is one CTest test, its tests in a random order: one process
  # start instead of one per test (most of a test's time under the sanitizers), and a
  # test that leans on another's leftovers fails. The seed is printed to repeat an order.
  add_test(NAME ${name} COMMAND ${name} --gtest_shuffle WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  set(env "QT_QPA_PLATFORM=offscreen" "ONDRIX_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${T_ENVIRONMENT})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 ENVIRONMENT "${env}")
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# ondrix_add_bench(<name> SOURCES ... LIBS ...)
function(ondrix_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()
