# The folders of the vessel modules' code, the libraries they link first.
set(ORLAQ_MODULE_DIRS crew cargo spaceplane skivra dovrane stack)

# What module code sees besides the simulator's interface (orlaq_interface:
# host/ here, the SDK's headers on Windows): the module-side folders, and
# nothing else of the project. The build's module-include/ holds a link to
# each (copies of their headers where links cannot be made), so that
# "kit/HostCalls.h" or "skivra/Skivra.h" resolve and "sim/host.h" does not.
set(ORLAQ_MODULE_SIDE_DIRS kit spaceplane crew cargo skivra dovrane stack)
set(ORLAQ_MODULE_INCLUDE ${CMAKE_BINARY_DIR}/module-include)
function(orlaq_make_module_include)
  file(MAKE_DIRECTORY ${ORLAQ_MODULE_INCLUDE})
  foreach(dir ${ORLAQ_MODULE_SIDE_DIRS})
    set(src ${PROJECT_SOURCE_DIR}/${dir})
    set(link ${ORLAQ_MODULE_INCLUDE}/${dir})
    if(IS_SYMLINK ${link})
      get_filename_component(to ${link} REALPATH)
      get_filename_component(real ${src} REALPATH)
      if(to STREQUAL real)
        continue()
      endif()
      file(REMOVE ${link})
    endif()
    if(NOT EXISTS ${link})
      file(CREATE_LINK ${src} ${link} RESULT failed SYMBOLIC)
      if(NOT failed)
        continue()
      endif()
    endif()
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${src} ${src}/*.h)
    foreach(h ${headers})
      configure_file(${src}/${h} ${link}/${h} COPYONLY)
    endforeach()
  endforeach()
endfunction()
orlaq_make_module_include()
add_library(orlaq_module_headers INTERFACE)
target_include_directories(orlaq_module_headers INTERFACE ${ORLAQ_MODULE_INCLUDE})

# orlaq_module_side(TARGET...): targets of module code (the vessel modules,
# the add-on stand-ins' modules, the libraries they link) compile against
# the simulator's interface and the module-side folders, and their include
# path is checked (orlaq_check_module_includes).
function(orlaq_module_side)
  foreach(t ${ARGN})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      target_link_libraries(${t} INTERFACE orlaq_interface orlaq_module_headers)
    else()
      target_link_libraries(${t} PUBLIC orlaq_interface orlaq_module_headers)
    endif()
    set_property(GLOBAL APPEND PROPERTY ORLAQ_MODULE_SIDE_TARGETS ${t})
  endforeach()
endfunction()

# orlaq_check_includes(NAME WHAT [SEALED] FORBIDDEN folder... TARGETS target...)
# adds the build step NAME (in ALL, and run before the targets compile): it
# checks each target's include directories, its own and those its libraries
# give it, and the project headers its sources include
# (cmake/CheckIncludes.cmake): none may reach the FORBIDDEN folders; SEALED
# targets may not see the project's root either. WHAT says what the rule is.
function(orlaq_check_includes name what)
  cmake_parse_arguments(C "SEALED" "" "FORBIDDEN;TARGETS" ${ARGN})
  set(dir ${CMAKE_BINARY_DIR}/include-checks/${name})
  set(lists)
  foreach(t ${C_TARGETS})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      set(includes "$<TARGET_PROPERTY:${t},INTERFACE_INCLUDE_DIRECTORIES>")
      set(sources "")
    else()
      set(includes "$<TARGET_PROPERTY:${t},INCLUDE_DIRECTORIES>")
      set(sources "$<TARGET_PROPERTY:${t},SOURCES>")
    endif()
    get_target_property(src_dir ${t} SOURCE_DIR)
    file(GENERATE OUTPUT ${dir}/${t}.txt
      CONTENT "${t}\n${src_dir}\n$<JOIN:${includes},|>\n$<JOIN:${sources},|>\n")
    list(APPEND lists ${dir}/${t}.txt)
  endforeach()
  add_custom_target(${name} ALL
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} "-DFORBIDDEN=${C_FORBIDDEN}" -DSEALED=${C_SEALED}
            -DFOLLOW=${ORLAQ_MODULE_INCLUDE}
            "-DWHAT=${what}" "-DLISTS=${lists}" -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking: ${what}" VERBATIM)
  foreach(t ${C_TARGETS})
    get_target_property(type ${t} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      add_dependencies(${t} ${name})
    endif()
  endforeach()
endfunction()

# orlaq_check_module_includes(), called once every module target is made:
# module code (orlaq_module_side) sees neither sim/ nor the project's root,
# nor any header that reaches them.
function(orlaq_check_module_includes)
  get_property(targets GLOBAL PROPERTY ORLAQ_MODULE_SIDE_TARGETS)
  orlaq_check_includes(orlaq_module_include_check "module code sees host/ and the module-side folders only"
    SEALED FORBIDDEN sim TARGETS ${targets})
endfunction()

# orlaq_add_module(NAME [TEST] INTERFACE_DATE <date> [MODULE_DATE <date>] SOURCES ...
#                  [TEST_HOOK_SOURCES ...] [LIBS ...] EXPORTS ...)
# Builds a vessel module as Modules/<NAME>.so in the installation tree (with
# TEST: in the test tree, which only tests see), with the module entry
# wrapper compiled in. TEST_HOOK_SOURCES (the module's test entry) are
# compiled in here only, never into the simulator's DLLs; EXPORTS names the
# functions the module's DLL exports (the Windows build checks it).
# On Windows the module is built as the simulator's DLL instead
# (cmake/OrlaqWindows.cmake); test modules are not built there.
function(orlaq_add_module name)
  cmake_parse_arguments(M "TEST" "INTERFACE_DATE;MODULE_DATE" "SOURCES;TEST_HOOK_SOURCES;LIBS;EXPORTS" ${ARGN})
  if(WIN32)
    if(NOT M_TEST)
      orlaq_add_windows_module(${name} "${M_SOURCES}" "${M_LIBS}" "${M_EXPORTS}" "${M_MODULE_DATE}")
    endif()
    return()
  endif()
  set(tree ${ORLAQ_ROOT})
  if(M_TEST)
    set(tree ${ORLAQ_TEST_ROOT})
  endif()
  add_library(${name} MODULE ${M_SOURCES} ${M_TEST_HOOK_SOURCES} ${PROJECT_SOURCE_DIR}/host/ModuleEntry.cpp)
  orlaq_module_side(${name})
  target_compile_definitions(${name} PRIVATE "ORLAQ_INTERFACE_DATE=\"${M_INTERFACE_DATE}\"")
  if(M_MODULE_DATE)
    target_compile_definitions(${name} PRIVATE "ORLAQ_MODULE_DATE=\"${M_MODULE_DATE}\"")
  endif()
  if(M_LIBS)
    target_link_libraries(${name} PRIVATE ${M_LIBS})
  endif()
  set_target_properties(${name} PROPERTIES
    PREFIX "" OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${tree}/Modules
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  set_property(GLOBAL APPEND PROPERTY ORLAQ_MODULES ${name})
  if(M_TEST)
    add_dependencies(orlaq_test_tree ${name})
    set_property(GLOBAL APPEND PROPERTY ORLAQ_TEST_MODULES ${name})
  endif()
endfunction()

# orlaq_check_module_trees(), called once every module is made: a module
# only tests use (TEST, or built from a source under a tests/ folder) is
# built into the test tree, and every other one into the installation tree.
function(orlaq_check_module_trees)
  get_property(modules GLOBAL PROPERTY ORLAQ_MODULES)
  get_property(test_modules GLOBAL PROPERTY ORLAQ_TEST_MODULES)
  foreach(m ${modules})
    get_target_property(out ${m} LIBRARY_OUTPUT_DIRECTORY)
    get_target_property(dir ${m} SOURCE_DIR)
    get_target_property(sources ${m} SOURCES)
    set(for_tests FALSE)
    foreach(src ${sources})
      if(NOT IS_ABSOLUTE ${src})
        set(src ${dir}/${src})
      endif()
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
      if(rel MATCHES "(^|/)tests/")
        set(for_tests TRUE)
      endif()
    endforeach()
    string(FIND "${out}/" "${ORLAQ_TEST_ROOT}/" in_test_tree)
    string(FIND "${out}/" "${ORLAQ_ROOT}/" in_root)
    if(for_tests AND NOT m IN_LIST test_modules)
      message(FATAL_ERROR "${m} is built from test sources: add it with orlaq_add_module(${m} TEST ...)")
    elseif(m IN_LIST test_modules AND NOT in_test_tree EQUAL 0)
      message(FATAL_ERROR "${m} is a test module, built into ${out}: it belongs in the test tree ${ORLAQ_TEST_ROOT}")
    elseif(NOT m IN_LIST test_modules AND NOT in_root EQUAL 0)
      message(FATAL_ERROR "${m} is built into ${out}, outside the installation tree ${ORLAQ_ROOT}")
    endif()
  endforeach()
endfunction()

# orlaq_copy_files(TARGET SRC_DIR FILE...) copies files, given relative to
# SRC_DIR, to the same places under the installation root;
# orlaq_copy_test_files(...) the same into the test tree.
function(orlaq_copy_files_into tree target srcdir)
  set(outs)
  foreach(f ${ARGN})
    add_custom_command(OUTPUT ${tree}/${f}
      COMMAND ${CMAKE_COMMAND} -E copy ${srcdir}/${f} ${tree}/${f}
      DEPENDS ${srcdir}/${f} VERBATIM)
    list(APPEND outs ${tree}/${f})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outs})
endfunction()
function(orlaq_copy_files target srcdir)
  orlaq_copy_files_into(${ORLAQ_ROOT} ${target} ${srcdir} ${ARGN})
endfunction()
function(orlaq_copy_test_files target srcdir)
  orlaq_copy_files_into(${ORLAQ_TEST_ROOT} ${target} ${srcdir} ${ARGN})
endfunction()

# orlaq_reads_module_objects(TARGET): the target reads the fields of vessel
# objects a module made (tests, the runner) without linking the module. The
# sanitizer's vptr check cannot look at such casts: the module's type
# information stays inside the module, so it is left out for this target.
function(orlaq_reads_module_objects target)
  if(ORLAQ_SANITIZE MATCHES "undefined")
    target_compile_options(${target} PRIVATE -fno-sanitize=vptr)
  endif()
endfunction()

# orlaq_add_test(NAME SOURCES ... [LIBS ...]) builds a GoogleTest program that
# runs against a temporary copy of the installation tree with the test tree
# laid over it (tests/support/test_main.cpp), so tests never write into
# either.
function(orlaq_add_test name)
  if(NOT ORLAQ_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE orlaq_testsupport ${T_LIBS})
  orlaq_reads_module_objects(${name})
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ORLAQ_ROOT=${ORLAQ_ROOT}")
  add_dependencies(${name} orlaq_install_tree orlaq_test_tree)
  set_property(GLOBAL APPEND PROPERTY ORLAQ_TEST_PROGRAMS ${name})
endfunction()

# orlaq_check_no_module_code() adds a test for every test program: its
# symbols hold no code of a vessel module (a class derived from VESSEL2 in a
# module's sources or the headers beside them, or a function a module
# exports).
function(orlaq_check_no_module_code)
  get_property(programs GLOBAL PROPERTY ORLAQ_TEST_PROGRAMS)
  get_property(modules GLOBAL PROPERTY ORLAQ_MODULES)
  set(classes)
  set(exports)
  foreach(m ${modules})
    get_target_property(dir ${m} SOURCE_DIR)
    get_target_property(sources ${m} SOURCES)
    set(files)
    foreach(src ${sources})
      if(NOT IS_ABSOLUTE ${src})
        set(src ${dir}/${src})
      endif()
      get_filename_component(srcdir ${src} DIRECTORY)
      list(APPEND files ${src})
      # host/ declares the interface, not module code.
      if(NOT srcdir STREQUAL "${PROJECT_SOURCE_DIR}/host")
        file(GLOB headers ${srcdir}/*.h)
        list(APPEND files ${headers})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES files)
    foreach(f ${files})
      file(STRINGS ${f} decls REGEX "class[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*(final[ \t]*)?:[ \t]*public[ \t]+VESSEL[23]?")
      foreach(d ${decls})
        string(REGEX REPLACE ".*class[ \t]+([A-Za-z_][A-Za-z0-9_]*).*" "\\1" c "${d}")
        list(APPEND classes ${c})
      endforeach()
      file(STRINGS ${f} decls REGEX "^DLLCLBK[^(]*[ *&]([A-Za-z_][A-Za-z0-9_]*)[ \t]*\\(")
      foreach(d ${decls})
        string(REGEX REPLACE "^DLLCLBK[^(]*[ *&]([A-Za-z_][A-Za-z0-9_]*)[ \t]*\\(.*" "\\1" e "${d}")
        list(APPEND exports ${e})
      endforeach()
    endforeach()
  endforeach()
  if(NOT classes OR NOT programs)
    return()
  endif()
  list(REMOVE_DUPLICATES classes)
  list(REMOVE_DUPLICATES exports)
  string(REPLACE ";" "|" classes "${classes}")
  string(REPLACE ";" "|" exports "${exports}")
  foreach(p ${programs})
    add_test(NAME no_module_code.${p}
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${p}> -DNM=${CMAKE_NM}
              -DCLASSES=${classes} -DEXPORTS=${exports} -P ${PROJECT_SOURCE_DIR}/cmake/CheckNoModuleCode.cmake)
  endforeach()
endfunction()

# orlaq_add_fuzz(NAME [SOURCES ...] [LIBS ...]) builds a libFuzzer program
# (fuzz preset only). Every fuzz target lives in the fuzz/ folder of the
# code it reads: its source is fuzz/NAME.cpp there unless SOURCES names
# others (one source built for several vessel classes), and its seeds are
# in fuzz/corpus/NAME/ of the folder that adds it.
function(orlaq_add_fuzz name)
  if(NOT ORLAQ_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT F_SOURCES)
    set(F_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${name}.cpp)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_compile_definitions(${name} PRIVATE "ORLAQ_ROOT=\"${ORLAQ_ROOT}\"")
  add_dependencies(${name} orlaq_install_tree)
  set_property(GLOBAL APPEND PROPERTY ORLAQ_FUZZ_TARGETS ${name})
endfunction()

# orlaq_write_fuzz_targets(), called once every folder has added its fuzz
# targets, lists them in fuzz_targets.txt of the build for CI, one a line:
# name, program, seed folder (fuzz/corpus/<name> of the folder that adds
# it), tab-separated.
function(orlaq_write_fuzz_targets)
  get_property(targets GLOBAL PROPERTY ORLAQ_FUZZ_TARGETS)
  set(text "")
  foreach(t ${targets})
    get_target_property(dir ${t} SOURCE_DIR)
    string(APPEND text "${t}\t$<TARGET_FILE:${t}>\t${dir}/fuzz/corpus/${t}\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz_targets.txt CONTENT "${text}")
endfunction()

# orlaq_module_resources(NAME RC_FILE BITMAP...) puts the module's bitmap
# resources (files given relative to the current source folder) where the
# host's LoadBitmapA finds them, Modules/<NAME>.res/<id>.bmp, and, where the
# mingw-w64 resource compiler is installed, tests that the module's resource
# script, which a Windows build compiles in, compiles.
function(orlaq_module_resources name rc)
  if(WIN32)
    orlaq_windows_module_resources(${name} ${rc} ${ARGN})
    return()
  endif()
  set(outs)
  foreach(f ${ARGN})
    get_filename_component(base ${f} NAME)
    set(out ${ORLAQ_ROOT}/Modules/${name}.res/${base})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${f} ${out}
      DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${f} VERBATIM)
    list(APPEND outs ${out})
  endforeach()
  add_custom_target(${name}_resources ALL DEPENDS ${outs})
  add_dependencies(orlaq_install_tree ${name}_resources)
  find_program(ORLAQ_WINDRES x86_64-w64-mingw32-windres)
  if(ORLAQ_TESTS AND ORLAQ_WINDRES)
    add_test(NAME resource_script.${name}
      COMMAND ${ORLAQ_WINDRES} ${rc} -O coff -o ${CMAKE_CURRENT_BINARY_DIR}/${name}.res
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
endfunction()
