// The "UCGO" scenario lines: one group per declared slot,
// "@@slot,door,full,mass," followed by the cargo name and "," when full.
#include <cstdio>
#include <cstring>

#include "CargoText.h"
#include "UcgoCargo.h"
#include "kit/HostCalls.h"

namespace {
// A line is written once its value grows past this many characters.
const size_t kLineLength = 70;
}  // namespace

void UcgoCargo::SaveCargoToScenario(FILEHANDLE scn) const {
    if (!installed || setupState != slotsDeclared || !scn) return;
    char value[256] = {0};
    size_t len = 0;
    for (int i = 0; i < kSlotCount; ++i) {
        const CargoSlot& s = slots[i];
        if (!s.declared) continue;
        char group[160];
        if (s.full)
            std::snprintf(group, sizeof(group), "@@%i,%i,%i,%i,%s,", i, (int)s.doorOpen, 1, ucgo::ClampToInt(s.mass),
                          s.configName);
        else
            std::snprintf(group, sizeof(group), "@@%i,%i,%i,%i,", i, (int)s.doorOpen, 0, 0);
        ucgo::CopyText(value + len, sizeof(value) - len, group);
        len = std::strlen(value);
        if (len > kLineLength) {
            kit::WriteScenarioString(scn, "UCGO", value);
            value[0] = 0;
            len = 0;
        }
    }
    if (len > 0) kit::WriteScenarioString(scn, "UCGO", value);
}

int UcgoCargo::LoadCargoFromScenarioLine(const char* line) {
    SlotsChange change(*this);
    if (!installed || setupState != slotsDeclared || !line) return 0;
    const char* p = std::strstr(line, "UCGO @@");
    if (!p) return 0;
    // Each group stands alone: one that cannot be read or loaded (a cargo
    // whose file is gone since the save) is reported in the log and
    // skipped, and the groups after it load as they would without it.
    while ((p = std::strstr(p, "@@")) != nullptr) {
        p += 2;
        const char* why = LoadCargoGroup(p);
        if (!why) continue;
        const char* next = std::strstr(p, "@@");
        int groupLength = next ? (int)(next - p) : (int)std::strlen(p);
        if (groupLength > 120) groupLength = 120;
        char report[256];
        std::snprintf(report, sizeof(report), "UCGO: cargo group @@%.*s skipped: %s", groupLength, p, why);
        oapiWriteLog(report);
    }
    return 1;
}

const char* UcgoCargo::LoadCargoGroup(const char* p) {
    int slot = ucgo::ParseInt(p);
    if (slot < 0 || slot >= kSlotCount) return "no such slot";
    CargoSlot& s = slots[slot];
    // The group says what the slot holds from now on: a cargo it held
    // before (a second group for it) goes, mesh and all.
    UnloadSlot(slot);

    const char* c = std::strchr(p, ',');
    if (!c) return "the door state is missing";
    int door = ucgo::ParseInt(c + 1);
    if (door != 0 && door != 1) return "the door state is not 0 or 1";  // an invalid door state is not kept
    s.doorOpen = door;

    c = std::strchr(c + 1, ',');
    if (!c) return "the full flag is missing";
    int full = ucgo::ParseInt(c + 1);
    if (full != 0 && full != 1) return "the full flag is not 0 or 1";
    if (full == 0) return nullptr;

    // From here on a failure leaves the slot empty.
    c = std::strchr(c + 1, ',');
    if (!c) return "the mass is missing";
    // Any mass a slot can save: a grappled cargo keeps the mass of its
    // vessel, which may be over the 10000 kg a file may give.
    int mass = ucgo::ParseInt(c + 1);
    s.mass = mass;
    if (mass < 0) return "the mass is below 0";
    c = std::strchr(c + 1, ',');
    if (!c) return "the cargo name is missing";
    const char* nameStart = c + 1;
    const char* nameEnd = std::strchr(nameStart, ',');
    // A name may be as long as a slot keeps it (98 characters).
    size_t nameLength = nameEnd ? (size_t)(nameEnd - nameStart) : 0;
    if (!nameEnd || nameLength >= sizeof(s.configName)) return "the cargo name is missing or too long";
    char name[sizeof(s.configName)];
    ucgo::CopyText(name, sizeof(name), nameStart, nameLength);
    switch (LoadCargoInSlot(name, slot)) {
        case kCargoDone: break;
        case kCargoNone: return "no such cargo configuration";
        case kCargoTooHeavy: return "the cargo's mass is out of range or over the limit";
        default: return "the cargo configuration is incomplete or its mesh is missing";
    }
    if (s.mass != mass) {
        s.mass = mass;
        RecountMass();
        SetVesselMass();
    }
    return nullptr;
}
