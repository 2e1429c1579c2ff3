# cmake -DPROGRAM=<file> -DNM=<nm> -DCLASSES=A|B -DEXPORTS=f|g -P CheckNoModuleCode.cmake
# Fails when the program defines code of a vessel module: a function of one
# of the module classes, or one of the functions the modules export. Tests
# drive the module the host loads; a copy linked into the test would run
# apart from it.
execute_process(COMMAND ${NM} -C --defined-only ${PROGRAM}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${PROGRAM}: ${err}")
endif()
string(REPLACE ";" "," symbols "${symbols}")
string(REPLACE "\n" ";" symbols "${symbols}")
set(found)
foreach(line IN LISTS symbols)
  # "address type name"; code symbols are of type T, t, W, w or i.
  if(NOT line MATCHES "^[0-9a-fA-F]* [TtWwi] (.*)$")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  # The function's own qualified name, without its parameters: a parameter
  # of a module class's type (a member pointer, say) is not module code.
  string(REPLACE "(anonymous namespace)" "" qualified "${name}")
  string(REGEX REPLACE "\\(.*$" "" qualified "${qualified}")
  if(qualified MATCHES "(^|[^A-Za-z0-9_])(${CLASSES})::" OR name MATCHES "^(${EXPORTS})$")
    list(APPEND found "${name}")
  endif()
endforeach()
if(found)
  list(LENGTH found n)
  list(SUBLIST found 0 10 shown)
  string(REPLACE ";" "\n  " shown "${shown}")
  message(FATAL_ERROR "${PROGRAM} links ${n} functions of vessel modules, e.g.\n  ${shown}")
endif()
