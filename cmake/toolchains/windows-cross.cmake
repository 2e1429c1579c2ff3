# Cross tool-chain for the simulator's platform, 64-bit Windows: clang for
# x86_64-w64-windows-gnu with the mingw-w64 headers and libraries (the
# Debian packages g++-mingw-w64-x86-64-posix and binutils-mingw-w64-x86-64)
# and the LLVM linker. mingw's own g++ cannot compile the simulator's SDK
# headers; clang can.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-windows-gnu)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER_TARGET ${triple})
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
find_program(CMAKE_AR NAMES llvm-ar llvm-ar-14 REQUIRED)
find_program(CMAKE_RANLIB NAMES llvm-ranlib llvm-ranlib-14 REQUIRED)

# The C++ library and the runtime come from mingw-w64's GCC (its posix
# threads flavour); clang does not find that folder by itself.
set(mingw_sysroot /usr/x86_64-w64-mingw32)
file(GLOB mingw_gcc_dirs /usr/lib/gcc/x86_64-w64-mingw32/*-posix)
list(SORT mingw_gcc_dirs COMPARE NATURAL ORDER DESCENDING)
list(GET mingw_gcc_dirs 0 mingw_gcc)
if(NOT EXISTS ${mingw_gcc}/include/c++)
  message(FATAL_ERROR "windows-cross: mingw-w64 GCC (posix) not found; run scripts/setup.sh")
endif()
set(cxx_includes "-isystem ${mingw_gcc}/include/c++ -isystem ${mingw_gcc}/include/c++/x86_64-w64-mingw32")
set(CMAKE_C_FLAGS_INIT "-isystem ${mingw_sysroot}/include")
set(CMAKE_CXX_FLAGS_INIT "${cxx_includes} -isystem ${mingw_sysroot}/include")
set(link_flags "-fuse-ld=lld -L${mingw_gcc} -L${mingw_sysroot}/lib")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${link_flags}")

set(CMAKE_FIND_ROOT_PATH ${mingw_sysroot})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
