// Autopilots a script flies a vessel with: they move the pilot's pitch, yaw
// and bank inputs each step, as a pilot at the stick would, and the host
// routes those to the control surfaces the aerodynamic control mode enables
// and to the rotational attitude thrusters (autopilot.cpp).
//
// Three channels, one per input axis: pitch (holds the pitch angle, the
// angle of attack or the flight path's angle to the horizon), yaw (the
// sideslip angle) and bank (the bank angle, or a heading by banking, or a
// line over the ground by banking, and on the wheels by the yaw input: the
// nose wheel); and an airspeed hold on the main thruster group. Each
// vessel has its own; they keep flying when the focus moves on. A target
// is a constant or a programme: a table of time (seconds since it was
// set) or altitude (m) against the angle, linear between rows and held
// beyond either end.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "sim/host.h"

namespace sim {

enum class ApMode { Off, Pitch, Aoa, Path, Sideslip, Bank, Heading, Track };
enum class ApBy { Constant, Time, Altitude };

// The channel (0 pitch, 1 yaw, 2 bank: the pilot's axes) a mode drives.
int apChannelOf(ApMode mode);
// Mode names for scripts and messages ("pitch", "aoa", "path", "sideslip", "bank",
// "heading", "track"); Off for an unknown name.
ApMode apModeByName(const std::string& name);
const char* apModeName(ApMode mode);

struct ApTarget {
    ApMode mode = ApMode::Off;
    ApBy by = ApBy::Constant;
    // (time s or altitude m, angle rad), the first values increasing; one
    // row for a constant.
    std::vector<std::pair<double, double>> rows;
    // Track: the line over the ground, through this point (rad) on the
    // course of the one row (rad from north), turned in towards at most by
    // the intercept angle (rad).
    double lat = 0, lng = 0, intercept = 30 * RAD;
};

// The most rows a programme takes.
constexpr size_t kApMaxRows = 64;

// One channel of a vessel's autopilot.
struct ApChannel {
    ApTarget target;
    double since = 0;       // simulation time the target was set
    double integral = 0;    // the steady input found to hold the target (-1..1)
    double input = 0;       // the input of the last step (-1..1)
    double saturatedFor = 0;  // seconds the input has been at its limit with the target missed
    double heldFor = 0;       // seconds the target has been held since a miss was reported
    double lastAoa = 0;       // a path hold's angle of attack of the last step (rad), for its rate
    bool aoaRead = false;
    bool missReported = false;
    bool on() const { return target.mode != ApMode::Off; }
};

// The airspeed hold: the main thruster group's level, a proportional and
// integral law on the airspeed's error.
struct ApSpeed {
    bool on = false;
    double target = 0;    // m/s
    double integral = 0;  // the steady level found to hold it (0..1)
};

struct Autopilot {
    ApChannel channel[3];
    ApSpeed speed;
    bool inputsLeft = false;  // inputs were given and still stand on the vessel's controls
};

// Holds the airspeed (m/s) with the main thruster group's level, or stops
// (a target below 0); false for a vessel without interface.
bool setAutothrottle(Vessel* v, double target);

// Sets the target of the channel its mode drives (from now); false for a
// target without rows or a vessel without interface.
bool setAutopilot(Vessel* v, const ApTarget& target);
// Switches the channel a mode drives off; every channel and the airspeed
// hold with ApMode::Off.
void autopilotOff(Vessel* v, ApMode mode);
// The vessel's autopilot, or null when it never had one.
const Autopilot* autopilotOf(const Vessel* v);
// The target a channel aims at now (rad), from its programme.
double apTargetNow(Vessel* v, const ApChannel& c);

// The flight path's angle to the horizon (rad), climbing positive: the
// airspeed vector's, so the surface's, not the inertial path's.
double pathAngle(Vessel* v);

// Where the vessel is from the line its track channel flies (m): along it
// from its point, positive on the course, and to its right; false without
// a track target.
bool trackOffsets(Vessel* v, double& along, double& right);

// One step of every vessel's autopilot, before the pilot's frame: each
// channel that is on works out its input. A vessel without the focus gets
// its inputs here; the focus vessel's go with the pilot's (autopilotInput).
void autopilotFrame(double dt);
// Adds the autopilot's inputs of the focus vessel to the pilot's.
void autopilotInput(Vessel* v, double axes[3]);

// A line the host's flight code reports for the run's output (an autopilot
// that cannot hold its target, a navigation mode that switched itself off):
// kept in the world's flight notes with the time and the vessel's name.
void flightNote(const Vessel* v, const std::string& text);

}  // namespace sim
