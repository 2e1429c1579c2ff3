// Pieces the scenario files share: the line streams the vessels read and
// write through, what the standard lines of a vessel's block leave for the
// host to apply, and the attachments and docks waiting for their vessels.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/Orbitersdk.h"
#include "sim/world/core.h"

namespace sim {

constexpr size_t kMaxLine = 255;  // the host reads lines of up to 255 characters

// A scenario file handle as the vessels see it: either the lines of one
// vessel block being read, or the lines one vessel writes.
struct ScnStream {
    Vessel* vessel = nullptr;
    bool writing = false;
    // reading
    std::vector<std::string> lines;
    std::vector<int> lineNos;  // file line of each entry (0 when unknown)
    std::string file;
    size_t pos = 0;
    int lastLine = 0;
    bool ended = false;
    char buf[kMaxLine + 1] = {0};
    // writing
    std::vector<std::string> out;
};

// The streams open now; a handle is taken only while its stream is open.
std::set<ScnStream*>& streams();
ScnStream* stream(FILEHANDLE h);

struct StreamGuard {
    ScnStream* s;
    explicit StreamGuard(ScnStream* st) : s(st) { streams().insert(s); }
    ~StreamGuard() { streams().erase(s); }
};

// Adds a line to what a vessel writes. asRead: a line the host carries as
// it was read (not a value it or the vessel wrote), kept whatever it holds.
void writeRaw(ScnStream* s, std::string line, bool asRead = false);

// What the standard lines of one vessel's block gave that a VESSELSTATUS2
// has no field for, and the storage of its lists.
struct LoadRecord {
    std::vector<VESSELSTATUS2::FUELSPEC> fuel;
    std::vector<VESSELSTATUS2::THRUSTSPEC> thrust;
    bool hasRcs = false, hasAfc = false, hasNav = false;
    int rcs = 1;
    DWORD afc = 0;
    std::vector<DWORD> nav;
    std::vector<int> navLines;
    ScnStream* reading = nullptr;  // the block being read, for reports
    bool positioned = false;       // RPOS, POS, BASE or ELEMENTS gave a place
    std::string statusLine;        // the STATUS line as read
    std::string linkPeer;          // the vessel a DOCKINFO or ATTACHED line names
};

std::map<const Vessel*, LoadRecord>& records();

// Attachments and docks named in state blocks, made once every vessel of
// the scenario exists.
struct Link {
    Vessel* vessel;
    std::string name;  // the vessel's name, so that a reused record is not taken for it
    bool dock;
    unsigned idx, peerIdx;
    std::string peer;
    std::string file;
    int line;
};

std::vector<Link>& pendingLinks();

// Forgets the records and pending links of vessels that are gone, and the
// links of a vessel whose state is read afresh.
void dropStale(const Vessel* fresh);

// Passive vessels whose blocks gave no place take the place of the vessel
// they are docked or attached to; a vessel in flight that nothing placed is
// reported.
void placeWithPeers(const std::vector<Vessel*>& created);
void reportUnplaced(const std::vector<Vessel*>& created, const std::string& file);

// The file and line numbers of the block a createVessel call is about to
// read, so that its lines can be reported where they stand.
struct BlockSource {
    const std::string* file = nullptr;
    const std::vector<int>* lineNos = nullptr;
    size_t count = 0;
};
BlockSource& blockSource();

// The host's standard vessel lines: ParseScenarioLineEx and SaveDefaultState.
void parseStandardLine(const VESSEL* self, const char* line, void* vstatus);
void writeDefaultState(const VESSEL* self, FILEHANDLE scn);

// Small text helpers of the scenario format.
std::string stripComment(const std::string& s);
bool parseLong(const std::string& s, long lo, long hi, long& out);
bool iequals(const std::string& a, const char* b);

bool vesselAlive(const Vessel* v);

}  // namespace sim
