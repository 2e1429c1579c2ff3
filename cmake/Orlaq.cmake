# orlaq_add_module(NAME INTERFACE_DATE <date> [MODULE_DATE <date>] SOURCES ... [LIBS ...])
# Builds a vessel module as Modules/<NAME>.so in the installation tree, with
# the module entry wrapper compiled in.
function(orlaq_add_module name)
  cmake_parse_arguments(M "" "INTERFACE_DATE;MODULE_DATE" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${M_SOURCES} ${PROJECT_SOURCE_DIR}/host/ModuleEntry.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/host)
  target_compile_definitions(${name} PRIVATE "ORLAQ_INTERFACE_DATE=\"${M_INTERFACE_DATE}\"")
  if(M_MODULE_DATE)
    target_compile_definitions(${name} PRIVATE "ORLAQ_MODULE_DATE=\"${M_MODULE_DATE}\"")
  endif()
  if(M_LIBS)
    target_link_libraries(${name} PRIVATE ${M_LIBS})
  endif()
  set_target_properties(${name} PROPERTIES
    PREFIX "" OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${ORLAQ_ROOT}/Modules
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  set_property(GLOBAL APPEND PROPERTY ORLAQ_MODULES ${name})
endfunction()

# orlaq_copy_files(TARGET SRC_DIR FILE...) copies files, given relative to
# SRC_DIR, to the same places under the installation root.
function(orlaq_copy_files target srcdir)
  set(outs)
  foreach(f ${ARGN})
    add_custom_command(OUTPUT ${ORLAQ_ROOT}/${f}
      COMMAND ${CMAKE_COMMAND} -E copy ${srcdir}/${f} ${ORLAQ_ROOT}/${f}
      DEPENDS ${srcdir}/${f} VERBATIM)
    list(APPEND outs ${ORLAQ_ROOT}/${f})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outs})
endfunction()

# orlaq_add_test(NAME SOURCES ... [LIBS ...]) builds a GoogleTest program that
# runs against the installation tree.
function(orlaq_add_test name)
  if(NOT ORLAQ_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE orlaq_testsupport ${T_LIBS})
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ORLAQ_ROOT=${ORLAQ_ROOT}")
  add_dependencies(${name} orlaq_install_tree)
endfunction()

# orlaq_add_fuzz(NAME SOURCES ... [LIBS ...]) builds a libFuzzer program
# (fuzz preset only).
function(orlaq_add_fuzz name)
  if(NOT ORLAQ_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_compile_definitions(${name} PRIVATE "ORLAQ_ROOT=\"${ORLAQ_ROOT}\"")
  add_dependencies(${name} orlaq_install_tree)
  set_property(GLOBAL APPEND PROPERTY ORLAQ_FUZZ_TARGETS ${name})
endfunction()
