// A subsystem of the Dovrane: the common hooks, and a second pass for the
// cockpit's animations. The host numbers animations in the order they are
// made: first every subsystem's exterior animations, then every one's
// cockpit levers, buttons and lights.
#pragma once

#include "Orbitersdk.h"
#include "spaceplane/Subsystem.h"

class Dovrane;

class DovraneSubsystem : public spaceplane::SubsystemOf<Dovrane> {
public:
    virtual void DefineCockpitAnimations() {}

protected:
    explicit DovraneSubsystem(Dovrane& v) : SubsystemOf(v) {}
};
