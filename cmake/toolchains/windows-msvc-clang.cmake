# Cross build for the simulator's own C++ ABI (64-bit MSVC) with Debian's
# clang 14 and lld: clang emits MSVC's decorated names and class layout,
# lld-link links. Debian ships no MSVC runtime headers; the smallest set that
# compiles the modules is Wine's MSVC-compatible C runtime headers and
# import libraries (libwine-dev) and LLVM's libc++ headers (libc++-14-dev)
# in their Microsoft mode, with a few shim headers of ours
# (tools/winload/crt). scripts/setup.sh installs them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET x86_64-pc-windows-msvc)
set(CMAKE_CXX_COMPILER_TARGET x86_64-pc-windows-msvc)
set(CMAKE_LINKER lld-link)
set(CMAKE_AR llvm-ar-14)
set(CMAKE_RANLIB llvm-ranlib-14)
set(CMAKE_RC_COMPILER llvm-rc-14)
set(CMAKE_MT llvm-mt-14)
# Compiler checks build a static library: there is no C runtime start-up to
# link a program with until the build makes its own.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(ORLAQ_WINE_INCLUDE /usr/include/wine/wine CACHE PATH "Wine's MSVC-compatible C runtime and Windows headers")
set(ORLAQ_WINE_LIBS /usr/lib/x86_64-linux-gnu/wine/x86_64-windows CACHE PATH "Wine's import libraries")
set(ORLAQ_LIBCXX_INCLUDE /usr/lib/llvm-14/include/c++/v1 CACHE PATH "libc++ headers")
set(ORLAQ_CLANG_INCLUDE /usr/lib/llvm-14/lib/clang/14.0.6/include CACHE PATH "clang's own headers")
get_filename_component(_orlaq_crt ${CMAKE_CURRENT_LIST_DIR}/../../tools/winload/crt ABSOLUTE)

# Only these headers: libc++ (C++ library), clang's (intrinsics, stdarg),
# our shims, then Wine's C runtime and Windows headers. libc++ uses its own
# exception classes (no vcruntime headers) and no threads (nothing here
# starts one). The modules neither throw nor ask for run-time types, so
# exceptions and RTTI are off: no C++ run-time library is needed besides the
# small start-up code in tools/winload/crt. windows.h leaves min and max
# alone (NOMINMAX), as MSVC builds that use <algorithm> do. Local statics
# are initialised without MSVC's thread-safe guard (its run-time support is
# MSVC's own): the simulator calls a module from one thread.
string(JOIN " " _orlaq_flags
  -fms-extensions -fms-compatibility -fno-exceptions -fno-rtti -fno-threadsafe-statics
  -nostdinc -isystem ${ORLAQ_LIBCXX_INCLUDE} -isystem ${ORLAQ_CLANG_INCLUDE} -isystem ${_orlaq_crt}
  -isystem ${ORLAQ_WINE_INCLUDE}/msvcrt -isystem ${ORLAQ_WINE_INCLUDE}/windows
  -D_LIBCPP_NO_VCRUNTIME -D_LIBCPP_HAS_NO_THREADS -D_LIBCPP_DISABLE_VISIBILITY_ANNOTATIONS
  -DNOMINMAX -include ${_orlaq_crt}/orlaq_msvc_crt.h)
set(CMAKE_C_FLAGS_INIT "${_orlaq_flags}")
set(CMAKE_CXX_FLAGS_INIT "${_orlaq_flags}")
# Libraries are named on each link: none come from the compiler driver, the
# objects' default-library records (MSVC's libcmt, oldnames) or CMake's
# list of Windows libraries.
set(_orlaq_link "-fuse-ld=lld -nostdlib -Wno-unused-command-line-argument -Xlinker /nodefaultlib")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_orlaq_link}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${_orlaq_link}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${_orlaq_link}")
set(CMAKE_C_STANDARD_LIBRARIES "" CACHE STRING "" FORCE)
set(CMAKE_CXX_STANDARD_LIBRARIES "" CACHE STRING "" FORCE)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
