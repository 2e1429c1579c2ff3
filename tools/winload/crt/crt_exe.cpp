// The program entry point of the MSVC-target build: the C runtime's
// arguments and environment, the constructors of the program's globals, main,
// then its exit functions.
#include <corecrt_startup.h>
#include <stdlib.h>

#include "crt_startup.h"

extern "C" {

int main(int argc, char** argv);

int mainCRTStartup() {
    _initialize_onexit_table(&orlaq_exit_table);
    _configure_narrow_argv(_crt_argv_unexpanded_arguments);
    _initialize_narrow_environment();
    orlaq_run_constructors();
    int rc = main(*__p___argc(), *__p___argv());
    _execute_onexit_table(&orlaq_exit_table);
    exit(rc);
}

}  // extern "C"
