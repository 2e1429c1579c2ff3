// A minimal vessel module for the tests of the module entry: it logs what
// the host calls through oapiWriteLog (keys, and the events of its own it
// records on R and gets back in playback). ENTRY_EXIT_KIND picks the exit
// function it exports: 1 ExitModule, 2 opcDLLExit, 3 both, 0 none.
#include <cstdio>

#include "Orbitersdk.h"

namespace {

void logf(const char* what, const char* name = "") {
    char line[128];
    snprintf(line, sizeof line, "%s %s", what, name);
    oapiWriteLog(line);
}

// The host's log call takes a char*; it only reads the text.
void note(const char* what) { oapiWriteLog(const_cast<char*>(what)); }

class EntryVessel final : public VESSEL2 {
public:
    EntryVessel(OBJHANDLE h, int fmodel) : VESSEL2(h, fmodel) { logf("ctor", GetName()); }
    ~EntryVessel() { note("dtor"); }
    void clbkSetClassCaps(FILEHANDLE cfg) override {
        double size = 0;
        if (oapiReadItem_float(cfg, const_cast<char*>("Size"), size)) SetSize(size);
        logf("clbkSetClassCaps", GetName());
    }
    int clbkConsumeBufferedKey(DWORD key, bool down, char* kstate) override {
        char line[64];
        snprintf(line, sizeof line, "key %u %d %d%d%d %d", (unsigned)key, down ? 1 : 0, KEYMOD_SHIFT(kstate) ? 1 : 0,
                 KEYMOD_CONTROL(kstate) ? 1 : 0, KEYMOD_ALT(kstate) ? 1 : 0, Playback() ? 1 : 0);
        oapiWriteLog(line);
        // R: an event of its own in a running flight recording.
        if (key == OAPI_KEY_R && down) {
            snprintf(line, sizeof line, "record %d", Recording() ? 1 : 0);
            oapiWriteLog(line);
            RecordEvent("PROBE", "pressed R");
        }
        return key == OAPI_KEY_K && down ? 1 : 0;
    }
    bool clbkPlaybackEvent(double simt, double event_t, const char* event_type, const char* event) override {
        char line[128];
        snprintf(line, sizeof line, "playback %.2f %.2f %s %s", simt, event_t, event_type, event);
        oapiWriteLog(line);
        return true;
    }
    void clbkPostStep(double, double, double) override {
        // A vessel whose name starts with "Doomed" deletes itself in its step.
        if (GetName()[0] == 'D') {
            oapiDeleteVessel(GetHandle());
            // The object stays valid to the end of the callback; the
            // vessel itself already answers as gone.
            logf("deleted itself", GetName());
        }
    }
};

}  // namespace

DLLCLBK void InitModule(HINSTANCE) { note("InitModule"); }

#if ENTRY_EXIT_KIND == 1 || ENTRY_EXIT_KIND == 3
DLLCLBK void ExitModule(HINSTANCE) { note("ExitModule"); }
#endif
#if ENTRY_EXIT_KIND == 2 || ENTRY_EXIT_KIND == 3
DLLCLBK void opcDLLExit(HINSTANCE) { note("opcDLLExit"); }
#endif

DLLCLBK VESSEL* ovcInit(OBJHANDLE hvessel, int flightmodel) { return new EntryVessel(hvessel, flightmodel); }

DLLCLBK void ovcExit(VESSEL* vessel) {
    note(vessel ? "ovcExit" : "ovcExit null");
    delete static_cast<EntryVessel*>(vessel);
}
