// The loader: loads one vessel module DLL as the simulator does and drives
// one vessel through its life, writing every call the module makes of the
// simulator's functions (the recording stubs this program exports as
// orbiter.exe) to a call log.
//
//   orbiter.exe MODULE.dll CLASS NAME STEPS LOGFILE
//
// The module's InitModule, then ovcInit, clbkSetClassCaps with a class file
// handle, clbkSetStateEx with a vessel status, clbkPostCreation, STEPS steps
// of clbkPreStep and clbkPostStep (0.1 s each), ovcExit, and unloading (its
// exit function). Exit status 0 when all of it ran, 1 on bad arguments, 2
// when the module cannot be loaded or lacks ovcInit or ovcExit, 3 when it
// faulted.
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "loader/loader.h"
#include "loader/stub_support.h"

namespace orlaq_loader {
FILE* log = nullptr;
const char* vesselName = "";
const char* className = "";
VESSEL* vesselInterface = nullptr;
// As the stand-in's world starts.
double simt = 0, simdt = 0, mjd = 51544.5;
}  // namespace orlaq_loader

namespace {

typedef void (*InitModuleFunc)(HINSTANCE);
typedef VESSEL* (*OvcInitFunc)(OBJHANDLE, int);
typedef void (*OvcExitFunc)(VESSEL*);

template <class F>
F Export(HMODULE h, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(h, name)));
}

void Mark(const char* what) { orlaq_stub::Record(what); }

// A fault in the module ends the run with status 3 and says where, the log
// kept up to the fault (instead of Wine's debugger).
LONG WINAPI Fault(EXCEPTION_POINTERS* e) {
    if (orlaq_loader::log) fflush(orlaq_loader::log);
    fprintf(stderr, "orbiter.exe: fault 0x%08lx at %p\n", (unsigned long)e->ExceptionRecord->ExceptionCode,
            e->ExceptionRecord->ExceptionAddress);
    fflush(stderr);
    ExitProcess(3);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        fprintf(stderr, "usage: orbiter.exe MODULE.dll CLASS NAME STEPS LOGFILE\n");
        return 1;
    }
    char* end = nullptr;
    long steps = strtol(argv[4], &end, 10);
    if (end == argv[4] || *end || steps < 0 || steps > 100000) {
        fprintf(stderr, "orbiter.exe: STEPS must be a number from 0 to 100000\n");
        return 1;
    }
    SetUnhandledExceptionFilter(Fault);
    orlaq_loader::className = argv[2];
    orlaq_loader::vesselName = argv[3];
    orlaq_loader::log = fopen(argv[5], "wb");  // LF lines, as the stand-in writes
    if (!orlaq_loader::log) {
        fprintf(stderr, "orbiter.exe: cannot write %s\n", argv[5]);
        return 1;
    }
    HMODULE h = LoadLibraryA(argv[1]);
    if (!h) {
        fprintf(stderr, "orbiter.exe: cannot load %s (error %lu)\n", argv[1], GetLastError());
        return 2;
    }
    auto initModule = Export<InitModuleFunc>(h, "InitModule");
    auto ovcInit = Export<OvcInitFunc>(h, "ovcInit");
    auto ovcExit = Export<OvcExitFunc>(h, "ovcExit");
    if (!ovcInit || !ovcExit) {
        fprintf(stderr, "orbiter.exe: %s exports no ovcInit or ovcExit\n", argv[1]);
        return 2;
    }
    if (initModule) {
        Mark("InitModule");
        initModule(h);
    }

    void* vesselHandle = calloc(1, 4096);
    void* classFile = calloc(1, 4096);
    if (!vesselHandle || !classFile) abort();
    orlaq_stub::NameHandle(vesselHandle, "vessel");
    orlaq_stub::NameHandle(classFile, "classfile");
    Mark("ovcInit");
    VESSEL* vs = ovcInit(vesselHandle, 1);
    if (!vs || vs->Version() < 1) {
        fprintf(stderr, "orbiter.exe: ovcInit made no VESSEL2\n");
        return 2;
    }
    orlaq_loader::vesselInterface = vs;
    VESSEL2* v2 = static_cast<VESSEL2*>(vs);
    Mark("clbkSetClassCaps");
    v2->clbkSetClassCaps(classFile);
    VESSELSTATUS2 status = {};
    status.version = 2;
    Mark("clbkSetStateEx");
    v2->clbkSetStateEx(&status);
    Mark("clbkPostCreation");
    v2->clbkPostCreation();
    using orlaq_loader::simt;
    using orlaq_loader::simdt;
    using orlaq_loader::mjd;
    const double dt = 0.1;
    for (long i = 0; i < steps; i++) {
        simdt = dt;
        simt += dt;
        mjd += dt / 86400;
        v2->clbkPreStep(simt, simdt, mjd);
        v2->clbkPostStep(simt, simdt, mjd);
    }
    Mark("ovcExit");
    ovcExit(vs);
    FreeLibrary(h);
    // The log's last line says the module's whole life ran.
    Mark("unloaded");
    fclose(orlaq_loader::log);
    printf("orbiter.exe: %s ran its life\n", argv[1]);
    return 0;
}
