// Flight recordings in the simulator's own format: a recording is the
// folder Flights\<name>\ with each vessel's position (.pos), attitude
// (.att) and event (.atc) streams and the global events (system.dat), and
// its playback scenario Scenarios\Playback\<name>.scn, whose recorded
// vessels carry FLIGHTDATA.
#pragma once

#include <string>
#include <vector>

#include "sim/world.h"

namespace sim {

// --- The streams as read (recording_read.cpp) ---------------------------------

// A position sample: cartesian position and velocity, or polar radius,
// longitude and latitude and their rates, in the frame the directives
// before it named.
struct PosSample {
    double t = 0;
    VECTOR3 p{}, v{};
    bool polar = false;       // CRD POLAR (else CARTESIAN)
    bool equatorial = false;  // FRM EQUATORIAL: the body's turning frame (else the ecliptic)
    const Body* ref = nullptr;
};

// An attitude sample: Euler angles of the vessel frame in the ecliptic or
// in the local horizon (bank, pitch, yaw).
struct AttSample {
    double t = 0;
    VECTOR3 e{};
    bool horizon = false;
    const Body* ref = nullptr;
};

// An event of a .atc stream or of system.dat: its time, tag and the text
// after the tag.
struct RecEvent {
    double t = 0;
    std::string tag, data;
    int line = 0;  // in its file
};

// One vessel's streams, and the start date the streams name (0: none).
struct Track {
    std::vector<PosSample> pos;
    std::vector<AttSample> att;
    std::vector<RecEvent> events;
    double startMjd = 0;
};

enum class StreamKind { Pos, Att, Events };

// The longest line a stream may have (an ENG event of every engine of a
// large vessel is long).
constexpr size_t kMaxRecordingLine = 16384;

// Reads the lines of one stream into the track. Samples and events must
// come in time order. False at the first line that is not of the format,
// with error saying what and line its number (from 1); what came before
// it is kept.
bool readStream(StreamKind kind, const std::vector<std::string>& lines, Track& track, std::string& error, int& line);

// A recording's name as a file name component: printable characters
// without path separators or the characters file systems refuse, not "."
// or "..", not starting with a dot or a blank nor ending with a blank or a
// dot, at most 64 characters.
bool goodRecordingName(const std::string& name);

// --- Frames of the streams (sim/world/recording_frames.cpp) -------------------

// A vessel's place in its body's turning frame: radius, longitude and
// latitude, and their rates (m/s, rad/s), as a POLAR EQUATORIAL sample.
void polarState(const Vessel* v, VECTOR3& p, VECTOR3& rates);
// The cartesian position and velocity such a sample gives, in the same frame.
void polarToCartesian(const VECTOR3& p, const VECTOR3& rates, VECTOR3& pos, VECTOR3& vel);
// Bank, pitch and yaw of a vessel frame (rot: vessel to global) in a local
// horizon frame (columns east, up, north, global frame), and back.
VECTOR3 horizonAngles(const MATRIX3& horizon, const MATRIX3& rot);
MATRIX3 fromHorizonAngles(const MATRIX3& horizon, const VECTOR3& angles);

// --- Recording (recording_write.cpp) ------------------------------------------

// Starts recording every vessel of the world under the installation root:
// writes the playback scenario at once, the streams when it stops. False,
// with error set, when the name is bad, one is running, or the files cannot
// be made.
bool startRecording(const std::string& name, std::string& error);
// Stops the recording and writes its streams; false with error set when a
// file could not be written. Without a recording it does nothing.
bool stopRecording(std::string& error);
bool recordingOn();
// Files the recording wrote so far (playback scenario, then the folder).
const std::vector<std::string>& recordingFiles();
// After every step: samples and the changes of state since the last frame.
void recordFrame();
// A module's own event (VESSEL::RecordEvent) in the vessel's stream.
void recordVesselEvent(const Vessel* v, const char* tag, const char* data);

// --- Playback (playback.cpp) --------------------------------------------------

// Once a scenario's vessels are made: each vessel whose block held
// FLIGHTDATA follows its streams from Flights\<dir>\, dir being the
// environment's Playback value or else the scenario file's own name. A
// recording that cannot be read is reported with file and line; the
// vessel then flies free.
void startPlayback(const std::vector<Vessel*>& vessels, const std::string& scenarioFile,
                   const std::vector<std::string>& environment);
// Before every step's motion: the playing vessels take their recorded
// state and events up to the step's time. A vessel whose recording ended
// flies free from its last state.
void playbackFrame();
// A recorded event of the vessel's stream (file names it in reports):
// engine levels, modes, links, take-off and landing take effect; any other
// tag goes to the module's clbkPlaybackEvent (playback_events.cpp).
void playbackEvent(Vessel* v, const RecEvent& e, const std::string& file);
// Forgets every recording and playback (a new world); the recorder's part.
void resetRecordings();
void resetRecorder();

}  // namespace sim
