#include "skivra/SkivraCabinAir.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "kit/HostCalls.h"
#include "skivra/Skivra.h"
#include "skivra/SkivraInstruments.h"
#include "spaceplane/StateLines.h"
#include "spaceplane/Text.h"
#include "spaceplane/VirtualCockpit.h"

namespace {

constexpr double kAirPerMember = 2.1e-6;  // per second
constexpr double kAirPerMemberDay = 0.18;

}  // namespace

SkivraCabinAir::SkivraCabinAir(Skivra& v) : SubsystemOf(v) {}

bool SkivraCabinAir::ParseScenarioLine(const char* line) {
    if (!spaceplane::Keyword(line, "AIR")) return false;
    const char* p = line + 3;
    double d;
    if (spaceplane::NextDouble(p, d)) reserve_ = d;
    return true;
}

void SkivraCabinAir::SaveState(FILEHANDLE scn) {
    // The size is unsigned: that picks the scenario form of StateLines.h,
    // which never cuts a number (Text.h's form for panels cuts it).
    constexpr unsigned kValueSize = 64;
    char value[kValueSize];
    spaceplane::FormatSavedNumber(value, kValueSize, reserve_, 8);
    kit::WriteScenarioString(scn, "AIR", value);
}

// The living breathe; once the air runs low each may die of it.
void SkivraCabinAir::Use(double dt) {
    UmmuCrew& crew = vessel.crew.Roster();
    int members = crew.CountMembers();
    int living = 0;
    for (int slot = 0; slot < members; slot++)
        if (crew.MemberPulse(slot) > 0) living++;
    reserve_ -= living * kAirPerMember * dt;
    double p = std::exp(1000 * reserve_);
    for (int slot = 0; slot < members; slot++) {
        if (oapiRand() > p && crew.MemberPulse(slot) > 0) {
            crew.SetMemberPulse(slot, 0);
            snprintf(vessel.CrewMessage(), Skivra::kCrewMessageSize, "%s \" has died due to asphyxiation",
                     crew.MemberName(slot));
        }
    }
}

bool SkivraCabinAir::Days(double& days) const {
    int members = vessel.crew.Roster().CountMembers();
    if (members <= 0) return false;
    days = std::max(0.0, reserve_ / (members * kAirPerMemberDay));
    return true;
}

// Days of air for the members aboard, right-aligned; with nobody aboard the
// air does not run out and the readout shows dashes.
bool SkivraCabinAir::VCRedrawEvent(int id, int, SURFHANDLE surf) {
    if (id != SkivraAreas::kCabinAir) return false;
    oapiBltPanelAreaBackground(id, surf);
    char text[32];
    double days = 0;
    if (Days(days))
        spaceplane::FormatFixed(text, sizeof text, days, 2);
    else
        spaceplane::CopyText(text, sizeof text, "----");
    spaceplane::PanelText(surf, 18).Write(41 - 7 * (int)std::strlen(text), 0, text, SkivraInstruments::kTextGrey);
    return true;
}
