// kit, the small helpers the modules share around the host's interface:
// the SDK's char* calls. The scenario, configuration and object calls take
// their texts as char* although they only read them; these take const texts
// and hand them on. Also the size of the status line. SDK calls only.
#pragma once

#include <cstddef>

#include "Orbitersdk.h"

namespace kit {

// oapiDebugString's buffer: 256 characters, the terminating zero included.
constexpr size_t kStatusLineSize = 256;

inline void WriteScenarioString(FILEHANDLE scn, const char* item, const char* value) {
    oapiWriteScenario_string(scn, const_cast<char*>(item), const_cast<char*>(value));
}
inline void WriteScenarioInt(FILEHANDLE scn, const char* item, int value) {
    oapiWriteScenario_int(scn, const_cast<char*>(item), value);
}
inline void WriteScenarioFloat(FILEHANDLE scn, const char* item, double value) {
    oapiWriteScenario_float(scn, const_cast<char*>(item), value);
}
inline bool ReadItemString(FILEHANDLE f, const char* item, char* value) {
    return oapiReadItem_string(f, const_cast<char*>(item), value);
}
inline bool ReadItemFloat(FILEHANDLE f, const char* item, double& value) {
    return oapiReadItem_float(f, const_cast<char*>(item), value);
}
inline OBJHANDLE ObjectByName(const char* name) { return oapiGetObjectByName(const_cast<char*>(name)); }

}  // namespace kit
