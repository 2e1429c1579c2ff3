// A part of the Dovrane: the common subsystem hooks, and a second pass for
// the cockpit's animations. The host numbers animations in the order they
// are made: first every part's exterior animations, then every part's
// cockpit levers, buttons and lights.
#pragma once

#include "Orbitersdk.h"
#include "spaceplane/Subsystem.h"

class Dovrane;

class DovranePart : public spaceplane::SubsystemOf<Dovrane> {
public:
    virtual void DefineCockpitAnimations() {}

protected:
    explicit DovranePart(Dovrane& v) : SubsystemOf(v) {}
};
