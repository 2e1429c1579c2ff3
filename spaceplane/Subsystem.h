// A part of a spaceplane (gear, bay doors, engines, surfaces, lights, crew,
// cockpit instruments, ...): it owns its state, animations, scenario lines,
// step, keys and cockpit areas, and the vessel class walks its parts from
// each host callback. Every hook does nothing unless the part has that
// concern.
#pragma once

#include "Orbitersdk.h"

namespace spaceplane {

class Subsystem {
public:
    virtual ~Subsystem() = default;
    Subsystem(const Subsystem&) = delete;
    Subsystem& operator=(const Subsystem&) = delete;

    // Animations, made when the vessel is constructed: the host asks for the
    // class capabilities only after they exist.
    virtual void DefineAnimations() {}
    // The part's share of the class capabilities (clbkSetClassCaps).
    virtual void SetClassCaps() {}
    // A line of the vessel's scenario block; true when the part took it.
    virtual bool ParseScenarioLine(const char* /*line*/) { return false; }
    // The part's lines of the saved scenario.
    virtual void SaveState(FILEHANDLE /*scn*/) {}
    virtual void PostCreation() {}
    virtual void PreStep(double /*simt*/, double /*simdt*/, double /*mjd*/) {}
    virtual void PostStep(double /*simt*/, double /*simdt*/, double /*mjd*/) {}
    // A buffered key (the key state as the host gives it); 1 when the part
    // consumed it.
    virtual int ConsumeBufferedKey(DWORD /*key*/, bool /*down*/, char* /*kstate*/) { return 0; }
    // The virtual cockpit of a seat was loaded: the part registers its areas.
    virtual void LoadVC(int /*id*/) {}
    // Cockpit events of an area; true when the area is the part's and it
    // handled the event.
    virtual bool VCMouseEvent(int /*id*/, int /*event*/, VECTOR3& /*p*/) { return false; }
    virtual bool VCRedrawEvent(int /*id*/, int /*event*/, SURFHANDLE /*surf*/) { return false; }

protected:
    Subsystem() = default;
};

// A part that acts on its vessel through the vessel's own class.
template <class V>
class SubsystemOf : public Subsystem {
protected:
    explicit SubsystemOf(V& v) : vessel(v) {}
    V& vessel;
};

}  // namespace spaceplane
