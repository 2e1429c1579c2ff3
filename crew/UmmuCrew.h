// Client side of the UMmu crew add-on: the people aboard a vessel, its
// airlock as the add-on sees it, EVA and transfers to a docked vessel,
// members coming back in, and action areas in the add-on's shared table.
//
// One UmmuCrew object lives in each crewed vessel. The identity table, the
// instance counter and the airlock records are module-wide: every module
// that links this library has its own copy of them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Orbitersdk.h"

// One person aboard.
struct CrewMember {
    char name[40];         // at most 25 characters: letters, digits and spaces
    int32_t age;           // years, 1..140
    int32_t pulse;         // heart rate; 0 means dead
    double weight;         // kg, 5..300, a whole number
    char functionCode[8];  // at most 4 characters ("Capt", "Eng"); empty for none
};
static_assert(sizeof(CrewMember) == 64, "CrewMember is 64 bytes");

// One row of the identity table: a function code and the figure's mesh.
struct CrewIdEntry {
    char code[5];          // 2..4 characters, empty in row 0
    char description[25];  // plain-language function
    char meshName[25];     // mesh of the EVA figure, under the mesh folder ummu
};

struct CrewIdTable {
    static const int kMaxRows = 253;
    CrewIdEntry rows[kMaxRows];
    int32_t count;
};

// What the crew object tells the add-on about its vessel's airlock, and what
// it keeps about the last member who came in. One per crewed vessel.
struct AirlockRecord {
    int32_t dockPort;             // port used for transfers; always 0
    OBJHANDLE arrivingVessel;     // figure that has just come in, until it is deleted
    int32_t autoRemoveArrivals;   // 1 until the airlock is defined
    VESSEL* vessel;               // the owning vessel's interface
    double scanTimer;             // s accumulated towards the next arrival scan
    OBJHANDLE vesselHandle;       // the owning vessel
    ATTACHMENTHANDLE airlockAttachment;  // the "UMmu" point, null until created
    int32_t airlockDefined;
    int32_t doorState;            // 0 closed, 1 open
    float xMin, xMax, yMin, yMax, zMin, zMax;  // airlock box, vessel frame, m
    char arrivingName[40];
    int32_t arrivingAge, arrivingPulse, arrivingWeight;
    int32_t rosterMarker;         // 1000 until the first seat or roster change, then 0
    int32_t freeSeats;            // as published; 1000 until first published
};

// The block written to "config\UMmutmp.cfg" (EVA) or "config\UMmutmpT.cfg"
// (transfer): 104 bytes, little-endian.
struct EvaHandoverRecord {
    char name[40];      // "UMmu_" and the member text, zero-terminated
    char meshName[40];  // EVA only
    int32_t age;
    int32_t pulse;
    int32_t evaValue;
    int32_t weight;
    int32_t reserved0;
    int32_t reserved1;
};
static_assert(sizeof(EvaHandoverRecord) == 104, "EvaHandoverRecord is 104 bytes");

const size_t kHandoverRecordSize = 104;
// Byte form of a record; the name and mesh fields are cut to 39 characters
// and zero-filled.
void EncodeHandoverRecord(const EvaHandoverRecord& rec, unsigned char out[kHandoverRecordSize]);
// Reads a record from the bytes of a hand-over file. False when fewer than
// 104 bytes are given (rec is then left untouched). The text fields are
// always terminated, whatever the bytes hold.
bool DecodeHandoverRecord(const unsigned char* data, size_t size, EvaHandoverRecord& rec);

// The add-on's action-area table, reached through its module export
// "GetActionStructureAdress". Vessel handles are stored as 32-bit values.
#pragma pack(push, 4)
struct ActionAreaEntry {
    int32_t inUse;
    int32_t owner;          // low 32 bits of the owning vessel's handle
    double x, y, z;         // centre in the owner's frame, m
    double radius;          // m
    int32_t id;
    int32_t flag;
    char soundFile[100];
    char message[52];
    unsigned char addOnData[284];  // the add-on's own
};
struct ActionAreaTable {
    static const int kEntries = 2000;
    ActionAreaEntry entries[kEntries];
    unsigned char reserved[968];
    int32_t entryCount;     // entries declared so far
    int32_t lastVessel;     // 32-bit handle of the vessel whose area was last activated
    int32_t lastId;         // id of that area
};
#pragma pack(pop)
static_assert(sizeof(ActionAreaEntry) == 484, "ActionAreaEntry is 484 bytes");
static_assert(offsetof(ActionAreaEntry, soundFile) == 48, "sound file at 48");
static_assert(offsetof(ActionAreaEntry, message) == 148, "message at 148");
static_assert(offsetof(ActionAreaTable, entryCount) == 968968, "entry counter at 968968");
static_assert(offsetof(ActionAreaTable, lastVessel) == 968972, "last vessel at 968972");
static_assert(offsetof(ActionAreaTable, lastId) == 968976, "last id at 968976");

// The 32-bit form of a vessel handle that the action table stores.
int32_t ActionTableHandle(OBJHANDLE h);

class UmmuCrew {
public:
    static const int kMaxMembers = 100;
    static const int kAirlockRecords = 100;

    // Results of SendMemberOut; the vessels turn them into crew messages.
    enum EvaResult : int {
        kEvaOut = 1,                 // the member left on EVA
        kEvaTransferred = 2,         // handed over to the vessel docked at port 0
        kEvaNobodyAboard = 0,
        kEvaAirlockClosed = -1,      // own airlock closed
        kEvaDockedAirlockClosed = -2,
        kEvaDockedFull = -3,         // the docked vessel has no free seat
        kEvaNoSuchMember = -4,       // name null, 40 characters or longer, or nobody of that name
        kEvaDockedWithoutCrew = -5,  // the docked vessel has no "UMmu" airlock point
        kEvaFailed = -6,             // not ready, or the figure was not created
    };
    // Results of PollArrivals.
    enum ArrivalResult : int {
        kArrivalThroughAirlock = 1,
        kArrivalByTransfer = 2,  // handed over by a docked vessel
        kNoArrival = 0,
        kArrivalNotReady = -1,
    };
    // Init without the add-on installed ("modules\UMmu.dll" missing).
    static constexpr int kAddOnMissing = -999;
    // PollActionArea when no area of this vessel was activated.
    static constexpr int kNoActionArea = -1;

    UmmuCrew();

    // Life cycle and roster
    int Init(OBJHANDLE vesselHandle);
    int SetMaxSeats(int n);
    int AddMember(const char* name, int age, int pulse, int weight, const char* functionCode);
    int RemoveMember(const char* name);
    int CountMembers() const;
    const char* MemberName(int slot) const;
    int MemberAge(int slot) const;
    int MemberPulse(int slot) const;
    int SetMemberPulse(int slot, int pulse);
    const char* MemberFunction(int slot) const;
    int AgeOfMember(const char* name) const;
    const char* FunctionOfMember(const char* name) const;

    // Scenario lines
    int SaveCrewToScenario(FILEHANDLE scn) const;
    int LoadCrewFromScenarioLine(const char* line);

    // Airlock, EVA and transfer
    int SetAirlockBox(int doorState, float xMin, float xMax, float yMin, float yMax, float zMin, float zMax);
    int SetEvaExitPoint(const VECTOR3& position, const VECTOR3& rotation);
    int SetAirlockOpen(int state);
    int IsAirlockOpen();
    int SendMemberOut(const char* name);
    int PollArrivals();
    const char* LastArrivalName() const;
    const char* LastDepartureName() const;

    // Action areas
    int AddActionArea(int id, const VECTOR3& centre, double radius, int flag, const char* soundFile,
                      const char* message);
    int PollActionArea();

    bool IsReady() const { return readyFlags == 3; }
    AirlockRecord& Record() const;

    CrewMember members[kMaxMembers];
    int32_t readyFlags;
    int32_t count;
    int32_t maxSeats;
    double crewMass;
    int32_t loadMarker;
    int32_t airlockDoor;
    int32_t evaValue;
    VECTOR3 evaPos, evaRot;
    char emptyText;
    char lastEvaName[50];
    char lastEnteredName[50];
    OBJHANDLE vesselHandle;
    int32_t instanceIndex;
    ActionAreaTable* actionTable;
    int32_t actionCount;

private:
    int FindMember(const char* name) const;
    void ClearMembers();
    void AddToEmptyMass(double kg) const;
    void PublishSeats(int freeSeats, bool rosterChanged) const;
    int LaunchFigure(const char* memberText, int age, int evaValueIn, int pulse, int weight, const char* mesh,
                     const VECTOR3& position, const VECTOR3& rotation);
    bool ScanForArrival(int& kind);
};

// --- Module-wide parts, exposed for the tests and the fuzz targets ----------

// The module's identity table (built by the first successful Init).
const CrewIdTable& CrewIdentityTable();
// Builds the table from the identity directory as Init does.
void BuildCrewIdTable(CrewIdTable& table);
// One identity file name ("ummuTECH-technician-Tech.cfg") as a row. False
// for a name that breaks any of the rules; row is then unspecified.
bool ParseIdFileName(const char* fileName, CrewIdEntry& row);
// Mesh of a figure for a function code: the first row of that code, else
// "ummu/ummu".
const char* CrewMeshForCode(const CrewIdTable& table, const char* code);

// The instance counter and the airlock records of this module.
int CrewInstanceCounter();
AirlockRecord& CrewAirlockRecord(int index);

// Names and function codes as a member stores them, so that neither can
// break the member's "UMMUCREW" line ("-" separates its fields, a blank ends
// it) or the name of the member's EVA figure (":" would start a class name).
// A name keeps at most 25 characters, each one that is not a letter or a
// digit becoming a space; a code keeps at most 4, each one that is not a
// letter, a digit or "_" becoming "_" ("C-1" is stored as "C_1"). AddMember,
// the scenario reader and arrivals all store through these.
void StoredCrewName(const char* typed, char* out, size_t size);
void StoredFunctionCode(const char* typed, char* out, size_t size);
// True when a typed function code is stored as typed: nothing cut, nothing
// replaced. Lets a dialog refuse or warn before a member is added.
bool FunctionCodeStoredAsTyped(const char* typed);

// Reads one "UMMUCREW" line into a member. False for any other line and for
// a malformed one; the member is then cleared.
bool ParseCrewLine(const char* line, CrewMember& member);
// The value of a member's "UMMUCREW" line ("Capt-Oren_Vale-41-65-74").
void FormatCrewLine(const CrewMember& member, char* value, size_t size);

// The crew add-on's version from the first line of a version file's text;
// 0 when it holds no number.
double ParseAddOnVersion(const char* text, size_t size);
// The version as read (once) from "meshes\UMmu\ver.dtf"; -1 without the file.
double CrewAddOnVersion();
