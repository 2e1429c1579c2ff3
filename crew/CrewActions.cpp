// Action areas: spheres around points of the vessel that a member on EVA
// can activate. They live in the add-on's shared table; the add-on reports
// the last activated one there.
#include <cstring>

#include "CrewInternal.h"
#include "CrewText.h"
#include "UmmuCrew.h"
#include "kit/HostFiles.h"

using namespace crew;

namespace {

const char* const kTableExport = "GetActionStructureAdress";
const int kMaxAreasPerVessel = 31;
const double kMinRadius = 1.0;
const double kMinVersion = 2.0;
const size_t kVersionChars = 13;

double gAddOnVersion = 0;  // kept once a non-zero value was read

typedef void* (*GetTableFunc)();

void FillEntry(ActionAreaEntry& e, int32_t owner, int id, const VECTOR3& centre, double radius, int flag,
               const char* sound, size_t soundChars, const char* message, size_t messageChars) {
    e.inUse = 1;
    e.owner = owner;
    e.x = centre.x;
    e.y = centre.y;
    e.z = centre.z;
    e.radius = radius;
    e.id = id;
    e.flag = flag;
    std::memset(e.soundFile, 0, sizeof(e.soundFile));
    CopyText(e.soundFile, sizeof(e.soundFile), sound, soundChars);
    std::memset(e.message, 0, sizeof(e.message));
    CopyText(e.message, sizeof(e.message), message, messageChars);
}

}  // namespace

// The table keeps 32-bit handles; a vessel is recognised by the low 32 bits
// of its handle, the same value the kit stores as owner and the add-on
// reports back.
int32_t ActionTableHandle(OBJHANDLE h) {
    uint32_t low = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h));
    int32_t v;
    std::memcpy(&v, &low, sizeof(v));
    return v;
}

double ParseAddOnVersion(const char* text, size_t size) {
    if (!text) return 0;
    char line[kVersionChars + 1];
    size_t n = 0;
    while (n < size && n < kVersionChars && text[n] && text[n] != '\r' && text[n] != '\n') {
        line[n] = text[n];
        ++n;
    }
    line[n] = '\0';

    // A plain decimal number: [sign] digits [. digits].
    const char* p = line;
    while (*p == ' ' || *p == '\t') ++p;
    double sign = 1;
    if (*p == '+' || *p == '-') sign = (*p++ == '-') ? -1 : 1;
    double value = 0;
    bool digits = false;
    for (; *p >= '0' && *p <= '9'; ++p, digits = true) value = value * 10 + (*p - '0');
    if (*p == '.') {
        double scale = 0.1;
        for (++p; *p >= '0' && *p <= '9'; ++p, digits = true, scale /= 10) value += (*p - '0') * scale;
    }
    return digits ? sign * value : 0;
}

double CrewAddOnVersion() {
    if (gAddOnVersion != 0) return gAddOnVersion;
    FILE* f = kit::OpenHostFile(kVersionFile, "rb");
    if (!f) return -1;
    char buf[64];
    size_t got = std::fread(buf, 1, sizeof(buf), f);
    std::fclose(f);
    double v = ParseAddOnVersion(buf, got);
    if (v != 0) gAddOnVersion = v;
    return v;
}

int UmmuCrew::AddActionArea(int id, const VECTOR3& centre, double radius, int flag, const char* soundFile,
                            const char* message) {
    if (!IsReady() || !(radius >= kMinRadius) || actionCount >= kMaxAreasPerVessel) return 0;
    if (!(CrewAddOnVersion() >= kMinVersion)) return 0;

    if (!actionTable) {
        HMODULE addOn = LoadLibraryA(kAddOnModuleLoad);
        if (!addOn) return 0;
        FARPROC proc = GetProcAddress(addOn, kTableExport);
        void* table = proc ? reinterpret_cast<GetTableFunc>(reinterpret_cast<void (*)()>(proc))() : nullptr;
        if (!table) {
            FreeLibrary(addOn);
            return 0;
        }
        // The add-on stays loaded for the rest of the simulation.
        actionTable = static_cast<ActionAreaTable*>(table);
    }

    const int32_t owner = ActionTableHandle(vesselHandle);
    for (ActionAreaEntry& e : actionTable->entries) {
        if (e.inUse == 1 && e.owner == owner && e.id == id) {
            FillEntry(e, owner, id, centre, radius, flag, soundFile, 99, message, 51);
            return 1;
        }
    }
    for (ActionAreaEntry& e : actionTable->entries) {
        if (e.inUse == 0) {
            FillEntry(e, owner, id, centre, radius, flag, soundFile, 98, message, 50);
            ++actionCount;
            ++actionTable->entryCount;
            return 1;
        }
    }
    return 0;
}

int UmmuCrew::PollActionArea() {
    if (!actionTable) return kNoActionArea;
    // 0 is what the table holds when nothing was activated.
    const int32_t owner = ActionTableHandle(vesselHandle);
    if (actionTable->lastVessel == 0 || actionTable->lastVessel != owner) return kNoActionArea;
    int id = actionTable->lastId;
    actionTable->lastVessel = 0;
    actionTable->lastId = 0;
    return id;
}
