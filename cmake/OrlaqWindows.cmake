# The simulator's platform: the five vessel modules as its DLLs, built against
# its SDK, installed in its folder layout and packed as the add-on zip.
#
# With MSVC (the release):  cmake -S . -B build -DORBITER_ROOT=<the simulator's folder>
#   compiles against ORBITER_ROOT/Orbitersdk/include and links Orbiter.lib,
#   Orbitersdk.lib and DlgCtrl.lib from ORBITER_ROOT/Orbitersdk/lib.
# With the cross tool-chain (preset windows-cross, ORLAQ_SDK_STANDIN=ON):
#   compiles against the SDK headers in ORLAQ_SDK_INCLUDE and links the
#   stand-ins of tools/winstub: DLLs that prove what a GNU-ABI build can.
# With clang for the MSVC target (preset windows-msvc-abi, ORLAQ_SDK_STANDIN=ON):
#   the same headers and stand-ins, MSVC's C++ ABI, Wine's C runtime headers
#   and libc++ (cmake/toolchains/windows-msvc-clang.cmake): DLLs with the
#   simulator's own decorated names and class layout, loaded under Wine by
#   tools/winload's loader.

option(ORLAQ_WERROR "Treat warnings as errors" OFF)
set(ORBITER_ROOT "" CACHE PATH "The simulator's folder, which holds Orbitersdk/")
set(ORLAQ_SDK_INCLUDE "" CACHE PATH "The SDK headers (default: ORBITER_ROOT/Orbitersdk/include)")
option(ORLAQ_SDK_STANDIN "Link the project's stand-ins of the SDK libraries (cross build checks)" OFF)
# cmake/Orlaq.cmake's test and fuzz helpers add nothing here.
set(ORLAQ_TESTS OFF)
set(ORLAQ_FUZZ OFF)

# Folders as given on Windows' command line (C:\Orbiter) in CMake's form.
file(TO_CMAKE_PATH "${ORBITER_ROOT}" ORBITER_ROOT)
if(NOT ORLAQ_SDK_INCLUDE)
  set(ORLAQ_SDK_INCLUDE ${ORBITER_ROOT}/Orbitersdk/include)
endif()
file(TO_CMAKE_PATH "${ORLAQ_SDK_INCLUDE}" ORLAQ_SDK_INCLUDE)
if(NOT EXISTS ${ORLAQ_SDK_INCLUDE}/Orbitersdk.h)
  message(FATAL_ERROR "No Orbitersdk.h in '${ORLAQ_SDK_INCLUDE}': set ORBITER_ROOT to the simulator's folder "
                      "(the one that holds Orbitersdk/include and Orbitersdk/lib)")
endif()
# MSVC itself, or clang emitting MSVC's ABI.
if(MSVC OR CMAKE_CXX_SIMULATE_ID STREQUAL "MSVC")
  set(ORLAQ_MSVC_ABI ON)
else()
  set(ORLAQ_MSVC_ABI OFF)
endif()
if(MSVC AND ORLAQ_SDK_STANDIN)
  message(FATAL_ERROR "ORLAQ_SDK_STANDIN is for the builds made here; MSVC links the simulator's own SDK libraries")
endif()
if(NOT MSVC AND NOT ORLAQ_SDK_STANDIN)
  message(FATAL_ERROR "The simulator's SDK libraries carry MSVC names, which a GNU-ABI build cannot bind to: "
                      "build with MSVC, or use the windows-msvc-abi or windows-cross preset (ORLAQ_SDK_STANDIN=ON)")
endif()

# The modules' resource scripts.
enable_language(RC)

include(${CMAKE_CURRENT_LIST_DIR}/Orlaq.cmake)

# The simulator's own modules use the multibyte character set: windows.h then
# maps GetClassName and its kind to their ...A forms. UNICODE stays undefined.
add_library(orlaq_interface INTERFACE)
target_include_directories(orlaq_interface SYSTEM INTERFACE ${ORLAQ_SDK_INCLUDE})
target_compile_definitions(orlaq_interface INTERFACE _MBCS _CRT_SECURE_NO_WARNINGS)

if(MSVC)
  # The static runtime: the DLLs need no runtime DLLs beside the system's.
  # Should an SDK's libraries be built for the DLL runtime and refuse to link
  # with it, ORLAQ_MSVC_STATIC_RUNTIME=OFF builds for that runtime instead.
  option(ORLAQ_MSVC_STATIC_RUNTIME "Link MSVC's static runtime (/MT)" ON)
  if(ORLAQ_MSVC_STATIC_RUNTIME)
    set(CMAKE_MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
  endif()
  add_compile_options(/W3)
  if(ORLAQ_WERROR)
    add_compile_options(/WX)
  endif()
else()
  # The SDK's VECTOR3 is a union of an array and the x, y, z struct: {x, y, z}
  # initialises it by brace elision, which is sound and which clang would warn about.
  add_compile_options(-Wall -Wextra -Wno-missing-braces)
  if(ORLAQ_WERROR)
    add_compile_options(-Werror)
  endif()
  if(NOT ORLAQ_MSVC_ABI)
    # Every symbol resolved at link time; the C++, GCC and thread runtimes
    # linked in, so that the DLLs import only the simulator and the system.
    # (lld-link, for the MSVC ABI, resolves every symbol by itself; the
    # tool-chain file names the runtime it links.)
    add_link_options(-static -static-libgcc -static-libstdc++ -Wl,--no-undefined)
    set(CMAKE_CXX_STANDARD_LIBRARIES "${CMAKE_CXX_STANDARD_LIBRARIES} -lwinpthread")
  endif()
  # MSVC accepts what the SDK headers lean on; clang needs its Microsoft
  # extensions, the four classes the headers name only in friend declarations,
  # and <lua/lua.h> found in the SDK's folder Lua on a file system that minds case.
  set(ORLAQ_SDK_SHIM ${CMAKE_BINARY_DIR}/sdk-shim)
  file(MAKE_DIRECTORY ${ORLAQ_SDK_SHIM})
  if(NOT EXISTS ${ORLAQ_SDK_INCLUDE}/lua AND EXISTS ${ORLAQ_SDK_INCLUDE}/Lua AND NOT EXISTS ${ORLAQ_SDK_SHIM}/lua)
    file(CREATE_LINK ${ORLAQ_SDK_INCLUDE}/Lua ${ORLAQ_SDK_SHIM}/lua SYMBOLIC)
  endif()
  target_include_directories(orlaq_interface SYSTEM INTERFACE ${ORLAQ_SDK_SHIM})
  target_compile_options(orlaq_interface INTERFACE -fms-extensions "SHELL:-include ${PROJECT_SOURCE_DIR}/tools/winstub/SdkFriends.h")
endif()

# The SDK libraries every module links, and the C and C++ runtime that every
# DLL built here links beside them (empty but for the MSVC-ABI build, whose
# tool-chain has no runtime of its own).
add_library(orlaq_sdk_libs INTERFACE)
add_library(orlaq_windows_runtime INTERFACE)
if(ORLAQ_SDK_STANDIN)
  add_subdirectory(tools/winstub)
else()
  set(sdk_lib_dir ${ORBITER_ROOT}/Orbitersdk/lib)
  foreach(lib Orbiter Orbitersdk DlgCtrl)
    find_library(ORLAQ_${lib}_LIB NAMES ${lib} PATHS ${sdk_lib_dir} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT ORLAQ_${lib}_LIB)
      message(FATAL_ERROR "No ${lib}.lib in '${sdk_lib_dir}': ORBITER_ROOT must be an installed simulator with its SDK")
    endif()
    target_link_libraries(orlaq_sdk_libs INTERFACE ${ORLAQ_${lib}_LIB})
  endforeach()
  target_link_libraries(orlaq_sdk_libs INTERFACE UxTheme)
endif()

# orlaq_add_windows_module(NAME SOURCES LIBS EXPORTS MODULE_DATE), called by
# orlaq_add_module: the module's code as an object library (the cross build
# reads its symbols) and the DLL Modules/<NAME>.dll made from it. A module
# without a build date does not define ORBITER_MODULE; it links the SDK
# library's module entry by the symbol that ORBITER_MODULE's code references.
function(orlaq_add_windows_module name sources libs exports module_date)
  add_library(${name}_code OBJECT ${sources})
  orlaq_module_side(${name}_code)
  target_link_libraries(${name}_code PRIVATE ${libs})
  add_library(${name} MODULE $<TARGET_OBJECTS:${name}_code>)
  target_link_libraries(${name} PRIVATE ${libs} orlaq_sdk_libs)
  if(NOT module_date)
    if(MSVC)
      target_link_options(${name} PRIVATE "/INCLUDE:?dummy@@YAXXZ")
    elseif(ORLAQ_MSVC_ABI)
      target_link_options(${name} PRIVATE "LINKER:/INCLUDE:?dummy@@YAXXZ")
    else()
      target_link_options(${name} PRIVATE "-Wl,--undefined=_Z5dummyv")
    endif()
  endif()
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/Modules ORLAQ_EXPORTS "${exports}" ORLAQ_LIBS "${libs}")
  install(TARGETS ${name} LIBRARY DESTINATION Modules)
  set_property(GLOBAL APPEND PROPERTY ORLAQ_MODULES ${name})
  # The DLL compiles the resource script only; its include path is checked too.
  set_property(GLOBAL APPEND PROPERTY ORLAQ_MODULE_SIDE_TARGETS ${name})
endfunction()

# orlaq_windows_module_resources(NAME RC_FILE BITMAP...), called by
# orlaq_module_resources: the resource script is compiled into the DLL; the
# bitmaps' ids (their file names) are what the cockpit loads.
function(orlaq_windows_module_resources name rc)
  target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${rc})
  # The script names its bitmaps relative to its own folder.
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  set(ids)
  foreach(f ${ARGN})
    get_filename_component(id ${f} NAME_WE)
    list(APPEND ids ${id})
  endforeach()
  set_property(TARGET ${name} PROPERTY ORLAQ_BITMAPS ${ids})
endfunction()

foreach(dir ${ORLAQ_MODULE_DIRS})
  add_subdirectory(${dir})
endforeach()
# Module code sees the SDK and the module-side folders only.
orlaq_check_module_includes()

if(ORLAQ_SDK_STANDIN)
  orlaq_standin_orbiter_import()
endif()

# The simulator's folder layout. The simulator reads textures as DDS only.
if(ORBITER_ROOT AND CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set_property(CACHE CMAKE_INSTALL_PREFIX PROPERTY VALUE ${ORBITER_ROOT})
endif()
set(data ${PROJECT_SOURCE_DIR}/data)
foreach(dir Config Meshes Scenarios)
  install(DIRECTORY ${data}/${dir}/ DESTINATION ${dir})
endforeach()
if(EXISTS ${data}/Textures)
  install(DIRECTORY ${data}/Textures/ DESTINATION Textures FILES_MATCHING PATTERN "*.dds" PATTERN "*.DDS")
endif()
if(EXISTS ${data}/Doc)
  install(DIRECTORY ${data}/Doc/ DESTINATION Doc)
endif()

# The add-on zip: unpacked into the simulator's folder. The players' zip holds
# DLLs of the simulator's MSVC ABI (MSVC's, or the MSVC-ABI build's); the
# GNU-ABI cross build's zip checks the layout and says in its name that it is
# not for players.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Orlaq)
set(CPACK_PACKAGE_VENDOR Orlaq)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
if(NOT ORLAQ_MSVC_ABI)
  set(ORLAQ_ZIP_NAME Orlaq-crosscheck-not-for-players)
else()
  set(ORLAQ_ZIP_NAME Orlaq-win64)
endif()
set(CPACK_PACKAGE_FILE_NAME ${ORLAQ_ZIP_NAME})
include(CPack)

# Checks of the DLLs and the zip, where Python is at hand.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  enable_testing()
  add_subdirectory(tools/wincheck)
else()
  message(STATUS "No Python 3: the checks of the DLLs and the zip are left out")
endif()
