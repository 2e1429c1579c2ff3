// The crew add-on's action-area table as it lies in the add-on's memory.
// Client vessels declare areas in it; the add-on marks the one a member on
// EVA activates. Vessel handles are kept as 32-bit values: the low 32 bits
// of the host's handle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Orbitersdk.h"

namespace ummu {

#pragma pack(push, 4)
struct AreaEntry {
    int32_t inUse;          // 1 when declared
    int32_t owner;          // owning vessel (32-bit handle)
    double x, y, z;         // centre in the owner's frame, m
    double radius;          // m
    int32_t id;             // the owner's area id
    int32_t flag;
    char soundFile[100];
    char message[52];
    // The add-on's own part of an entry.
    int32_t activations;    // times the area was activated
    unsigned char spare[280];
};
struct AreaTable {
    static const int kEntries = 2000;
    AreaEntry entries[kEntries];
    unsigned char spare[968];
    int32_t entryCount;
    int32_t lastVessel;     // 32-bit handle of the vessel whose area was activated last; 0 none
    int32_t lastId;
};
#pragma pack(pop)
static_assert(sizeof(AreaEntry) == 484, "entry size");
static_assert(offsetof(AreaTable, entryCount) == 968968, "entry counter offset");
static_assert(offsetof(AreaTable, lastVessel) == 968972, "last vessel offset");
static_assert(offsetof(AreaTable, lastId) == 968976, "last id offset");

inline int32_t Handle32(OBJHANDLE h) {
    uint32_t low = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h));
    int32_t v;
    std::memcpy(&v, &low, sizeof(v));
    return v;
}

}  // namespace ummu
