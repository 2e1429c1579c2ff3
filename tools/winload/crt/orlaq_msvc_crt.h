// Pre-included in the MSVC-target build: what the C++ library expects of
// MSVC's C runtime headers that Wine's headers leave out. Every function
// named here is exported by the C runtime (ucrtbase.dll).
#pragma once
#pragma clang system_header

#include "orlaq_msvc_math.h"

// atexit is declared here as MSVC declares it: a function of the module's
// own start-up code (crt_startup.cpp), not the C runtime's export, so that a
// DLL's destructors run when the DLL is unloaded.
#define atexit orlaq_wine_atexit
#include "/usr/include/wine/wine/msvcrt/stdlib.h"
#undef atexit
#ifdef __cplusplus
extern "C" int __cdecl atexit(void(__cdecl*)(void));
#else
int __cdecl atexit(void(__cdecl*)(void));
#endif
#include "/usr/include/wine/wine/msvcrt/ctype.h"

#ifndef MB_CUR_MAX
#define MB_CUR_MAX ___mb_cur_max_func()
#endif

#ifdef __cplusplus
extern "C" {
#endif
double __cdecl _strtod_l(const char*, char**, _locale_t);
float __cdecl _strtof_l(const char*, char**, _locale_t);
int __cdecl _isupper_l(int, _locale_t);
int __cdecl _islower_l(int, _locale_t);
#ifdef __cplusplus
}
#endif

// Wine's winnt.h defines its own _InterlockedCompareExchange128 for gcc;
// clang has it built in. Wine's copy is renamed out of the way.
#define _InterlockedCompareExchange128 orlaq_wine_InterlockedCompareExchange128
