// Shared by the start-up code of the MSVC-target build.
#pragma once

#include <corecrt_startup.h>

extern "C" {
// The module's own exit table (atexit registers into it).
extern _onexit_table_t orlaq_exit_table;
// Runs the constructors the compiler listed in the module's .CRT$XCU section.
void orlaq_run_constructors();
}
