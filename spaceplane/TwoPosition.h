// Two-position systems (gear, bay doors, wings): a position 0..1 and a state
// code, advanced at a fixed rate per second.
#pragma once

namespace spaceplane {

enum TwoPositionCode : int {
    kStoppedAt0 = 0,  // closed, up
    kStoppedAt1 = 1,  // open, down
    kMovingTo0 = 2,   // closing, retracting
    kMovingTo1 = 3,   // opening, deploying
};

// The code a toggle asks for: back towards 0 when at or moving to 1, else on
// towards 1. A moving system reverses from where it stands.
int ToggleTarget(int status);

// Cockpit lever position for a commanded code: 1 for moving to 0, 0 for
// moving to 1.
double LeverFor(int code);

// Lever position that matches a state code: 1 while stopped at or moving
// to 0, else 0.
double LeverForStatus(int status);

// One step of motion. A system that finds its end already reached stops
// there; otherwise the position moves by rate·dt, held within 0..1.
// Returns true when the position moved.
bool AdvanceTwoPosition(int& status, double& proc, double rate, double dt);

}  // namespace spaceplane
