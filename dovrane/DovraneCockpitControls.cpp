// What a click on the Dovrane's cockpit areas does: MFD buttons, the
// throttle, the gear and wing levers, HUD modes, trim, lights, payload
// release and the master alarm reset.
#include "dovrane/Dovrane.h"
#include "dovrane/DovraneCockpitAreas.h"
#include "spaceplane/VirtualCockpit.h"

namespace {

using namespace DovraneAreas;

// The MFD keys of the buttons below each MFD: F1 selects a mode, the grave
// accent opens the menu.
constexpr DWORD kMfdSelectKey = OAPI_KEY_F1;
constexpr DWORD kMfdMenuKey = OAPI_KEY_GRAVE;
constexpr int kMfdRightColumnOffset = 6;

// The MFD areas: true when id is one of them (the click is then handled).
bool MfdClick(int id, int event, double v) {
    for (int m = 0; m < kMfdCount; m++) {
        const MfdAreas& a = kMfdAreas[m];
        if (id == a.leftColumn) return spaceplane::PressMfdColumn(m, 0, v, event);
        if (id == a.rightColumn) return spaceplane::PressMfdColumn(m, kMfdRightColumnOffset, v, event);
        if (id == a.power) {
            oapiToggleMFD_on(m);
            return true;
        }
        if (id == a.select || id == a.menu) {
            oapiSendMFDKey(m, id == a.select ? kMfdSelectKey : kMfdMenuKey);
            return true;
        }
    }
    return false;
}

}  // namespace

bool Dovrane::clbkVCMouseEvent(int id, int event, VECTOR3& p) {
    // Quadrilaterals report the click from corner 1 towards corner 3 here.
    const double v = p.y;
    if (MfdClick(id, event, v)) return true;
    for (DovranePart* part : parts_)
        if (part->VCMouseEvent(id, event, p)) return true;
    return false;
}
