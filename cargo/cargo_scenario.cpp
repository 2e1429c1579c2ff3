// The "UCGO" scenario lines: one group per declared slot,
// "@@slot,door,full,mass," followed by the cargo name and "," when full.
#include <cstring>

#include "UcgoCargo.h"
#include "cargo_text.h"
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
    for (;;) {
        p = std::strstr(p, "@@");
        if (!p) return 1;
        p += 2;
        int slot = ucgo::ParseInt(p);
        if (slot < 0 || slot >= kSlotCount) return 1;
        CargoSlot& s = slots[slot];
        // The group says what the slot holds from now on: a cargo it held
        // before (a second group for it) goes, mesh and all.
        UnloadSlot(slot);

        const char* c = std::strchr(p, ',');
        if (!c) return 1;
        int door = ucgo::ParseInt(c + 1);
        if (door != 0 && door != 1) return 1;  // an invalid door state is not kept
        s.doorOpen = door;

        c = std::strchr(c + 1, ',');
        if (!c) return 1;
        int full = ucgo::ParseInt(c + 1);
        if (full != 0 && full != 1) {
            s.full = 0;
            return 1;
        }
        s.full = full;
        p = c + 1;
        if (full == 0) continue;

        // From here on a failure leaves the slot empty.
        c = std::strchr(c + 1, ',');
        if (!c) {
            s.full = 0;
            return 1;
        }
        // Any mass a slot can save: a grappled cargo keeps the mass of its
        // vessel, which may be over the 10000 kg a file may give.
        int mass = ucgo::ParseInt(c + 1);
        s.mass = mass;
        if (mass < 0) {
            s.full = 0;
            return 1;
        }
        c = std::strchr(c + 1, ',');
        if (!c) {
            s.full = 0;
            return 1;
        }
        const char* nameStart = c + 1;
        const char* nameEnd = std::strchr(nameStart, ',');
        // A name may be as long as a slot keeps it (98 characters).
        size_t nameLength = nameEnd ? (size_t)(nameEnd - nameStart) : 0;
        if (!nameEnd || nameLength >= sizeof(s.configName)) {
            s.full = 0;
            return 1;
        }
        char name[sizeof(s.configName)];
        ucgo::CopyText(name, sizeof(name), nameStart, nameLength);
        // The slot is marked full only by a successful load.
        s.full = 0;
        if (LoadCargoInSlot(name, slot) != kCargoDone) return 1;
        if (s.mass != mass) {
            s.mass = mass;
            RecountMass();
            SetVesselMass();
        }
        p = nameEnd + 1;
    }
}
