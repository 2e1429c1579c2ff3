// Two-position systems (gear, bay doors, wings, shells): a position 0..1 and
// a state code, advanced at a fixed rate per second, with the cockpit lever
// that commands it.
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

// One two-position system. The state code is kept as the scenario gave it
// (a code outside 0..3 stands still and is saved back as read).
class TwoPosition {
public:
    // rate: the fraction of the full travel made per second.
    TwoPosition(double rate, int status, double position)
        : rate_(rate), status_(status), position_(position), lever_(LeverForStatus(status)) {}

    int Status() const { return status_; }
    double Position() const { return position_; }
    double Lever() const { return lever_; }
    double Rate() const { return rate_; }
    bool StoppedAt(int end) const { return status_ == (end ? kStoppedAt1 : kStoppedAt0); }
    bool Moving() const { return status_ == kMovingTo0 || status_ == kMovingTo1; }
    // The position's variable, for the host calls that keep a pointer to it
    // (a variable drag element).
    double* PositionVariable() { return &position_; }

    // A command: the system starts towards the code's end (or stops), and
    // the lever follows.
    void Command(int code) {
        status_ = code;
        lever_ = LeverFor(code);
    }
    void Toggle() { Command(ToggleTarget(status_)); }
    // A command that puts a stopped system at its end at once; a moving one
    // starts from where it stands. The lever is not touched.
    void Place(int code) {
        status_ = code;
        if (code == kStoppedAt0 || code == kStoppedAt1) position_ = code;
    }
    // The state as a saved scenario gives it; the lever matches the state.
    void Restore(int status, double position) {
        status_ = status;
        position_ = position;
        lever_ = LeverForStatus(status);
    }
    // One step of motion; true when the position moved.
    bool Advance(double dt) { return AdvanceTwoPosition(status_, position_, rate_, dt); }

private:
    double rate_;
    int status_;
    double position_;
    double lever_;
};

}  // namespace spaceplane
