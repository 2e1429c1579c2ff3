// The start-up code MSVC links statically into every program and DLL,
// written for the MSVC-target build. This part: the module's own exit table
// and atexit, the run of the C++ constructors of the module's globals, the
// floating-point marker, and the C++ allocation operators over the C
// runtime's heap. The C runtime itself is the system's ucrtbase.dll. The
// entry points are in crt_dll.cpp and crt_exe.cpp.
#include <corecrt_startup.h>
#include <new>
#include <stdlib.h>

#include "crt_startup.h"

extern "C" {

// The compiler puts a pointer to each global constructor in .CRT$XCU; the
// linker sorts the .CRT$XC* sections by name, so these two bracket them.
#pragma section(".CRT$XCA", long, read)
#pragma section(".CRT$XCZ", long, read)
__declspec(allocate(".CRT$XCA")) _PVFV orlaq_xc_a[] = {nullptr};
__declspec(allocate(".CRT$XCZ")) _PVFV orlaq_xc_z[] = {nullptr};

// The new handler's call (the C runtime exports it).
int __cdecl _callnewh(size_t);

// Set by the compiler's floating-point code; MSVC's start-up defines it.
int _fltused = 0;

// This module's own exit table: a DLL's destructors run when it is unloaded,
// not when the process ends.
_onexit_table_t orlaq_exit_table;

void orlaq_run_constructors() {
    for (_PVFV* f = orlaq_xc_a; f < orlaq_xc_z; ++f)
        if (*f) (*f)();
}

int __cdecl atexit(_PVFV f) {
    return _register_onexit_function(&orlaq_exit_table, reinterpret_cast<_onexit_t>(reinterpret_cast<void (*)()>(f)));
}

}  // extern "C"

// The C++ allocation operators. A failed plain allocation asks the new
// handler and ends the program if there is none (exceptions are off);
// the nothrow forms answer null.
void* operator new(size_t n) {
    for (;;) {
        if (void* p = malloc(n ? n : 1)) return p;
        if (!_callnewh(n)) abort();
    }
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return malloc(n ? n : 1); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return malloc(n ? n : 1); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
void operator delete[](void* p, size_t) noexcept { free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { free(p); }

namespace std {
const nothrow_t nothrow{};
}
