// Life cycle of the crew object, the roster and its queries.
#include <cstring>

#include "CrewInternal.h"
#include "CrewText.h"
#include "UmmuCrew.h"

using namespace crew;

namespace {

const size_t kStoredNameChars = 25;
const size_t kStoredCodeChars = 4;
const size_t kNameArgLimit = 40;  // names of 40 characters or more find nothing
// Caps the counter so that instance indexes stay within 0 to 99, below kAirlockRecords (100).
const int kInstanceCap = 99;

int gInstanceCounter = 0;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

int CrewInstanceCounter() { return gInstanceCounter; }

// Cuts to 25 characters first, then replaces one character by one, so the length stays as cut:
// "Jean-Luc" is stored as "Jean Luc". A null name gives the empty text through CopyText.
void StoredCrewName(const char* typed, char* out, size_t size) {
    if (!out || size == 0) return;
    CopyText(out, size, typed, kStoredNameChars);
    SanitiseName(out);
}

void StoredFunctionCode(const char* typed, char* out, size_t size) {
    if (!out || size == 0) return;
    CopyText(out, size, typed, kStoredCodeChars);
    SanitiseCode(out);
}

bool FunctionCodeStoredAsTyped(const char* typed) {
    if (!typed) return true;
    // One character past the limit is enough to notice a cut: "Pilot" counts 5 and is refused, and
    // a longer text is not read any further.
    size_t n = BoundedLength(typed, kStoredCodeChars + 1);
    if (n > kStoredCodeChars) return false;
    for (size_t i = 0; i < n; ++i)
        if (!IsCodeChar(typed[i])) return false;
    return true;
}

UmmuCrew::UmmuCrew()
    : members(),
      readyFlags(0),
      count(0),
      maxSeats(8),
      crewMass(0),
      loadMarker(-1),
      airlockDoor(0),
      evaValue(100),
      evaPos{0, 0, 3.0},
      evaRot{0, 0, 0},
      emptyText('\0'),
      lastEvaName(),
      lastEnteredName(),
      vesselHandle(nullptr),
      instanceIndex(0),
      actionTable(nullptr),
      actionCount(0) {}

AirlockRecord& UmmuCrew::Record() const { return CrewAirlockRecord(instanceIndex); }

int UmmuCrew::Init(OBJHANDLE hVessel) {
    if (!hVessel) return -1;
    // Record() finds the airlock record through instanceIndex, so the index has to be set first. A
    // failed Init leaves the counter as it was, and the next Init takes the same index.
    instanceIndex = gInstanceCounter;
    int rc = InitAirlockRecord(Record(), hVessel);
    if (rc != 1) return rc;
    // The counter is still 0 here until one Init has succeeded, as it grows only at the end.
    if (gInstanceCounter == 0) EnsureCrewIdTable();

    ClearMembers();
    count = 0;
    crewMass = 0;
    maxSeats = 8;
    // With -1 the next LoadCrewFromScenarioLine first drops the crew added since Init, mass
    // included, and then reads its line.
    loadMarker = -1;
    airlockDoor = 1;
    evaValue = 100;
    evaPos = _V(0, 0, 3.0);
    evaRot = _V(0, 0, 0);
    lastEvaName[0] = '\0';
    lastEnteredName[0] = '\0';
    emptyText = '\0';
    actionCount = 0;
    actionTable = nullptr;
    vesselHandle = hVessel;

    // Sets one of the two bits IsReady asks for (3). Until the other is set as well, AddMember and
    // the other roster calls are refused.
    readyFlags |= 1;
    if (gInstanceCounter < kInstanceCap) ++gInstanceCounter;
    return 1;
}

void UmmuCrew::ClearMembers() { std::memset(members, 0, sizeof(members)); }

// Adds to the mass the host holds at this moment, so changes made elsewhere are kept; a negative
// kg takes mass off.
void UmmuCrew::AddToEmptyMass(double kg) const {
    if (!vesselHandle) return;
    oapiSetEmptyMass(vesselHandle, oapiGetEmptyMass(vesselHandle) + kg);
}

// Seats and roster changes are shown on the "UMmu" point; before the point
// exists nothing is recorded.
void UmmuCrew::PublishSeats(int freeSeats, bool rosterChanged) const {
    AirlockRecord& rec = Record();
    if (!rec.airlockAttachment) return;
    rec.freeSeats = freeSeats;
    if (rosterChanged) rec.rosterMarker = 0;
    UpdateAirlockAttachment(rec);
}

// Compares with the stored form, ignoring case: "jean luc" finds the member typed as "Jean-Luc",
// while "Jean-Luc" does not. Of two members with one name, the lower slot is found.
int UmmuCrew::FindMember(const char* name) const {
    for (int i = 0; i < count; ++i)
        if (EqualNoCase(members[i].name, name)) return i;
    return -1;
}

int UmmuCrew::SetMaxSeats(int n) {
    if (!IsReady() || n < 1 || n > kMaxMembers || count > maxSeats) return 0;
    maxSeats = n;
    PublishSeats(maxSeats - count, true);
    return 1;
}

int UmmuCrew::AddMember(const char* name, int age, int pulse, int weight, const char* functionCode) {
    if (!IsReady() || count >= maxSeats || !name || count >= kMaxMembers) return 0;
    // A member without a name could not be saved, nor found again.
    if (!name[0]) return 0;
    // Fills the first free slot while count still excludes it; the queries only look below count.
    CrewMember& m = members[count];
    std::memset(&m, 0, sizeof(m));
    StoredCrewName(name, m.name, sizeof(m.name));
    StoredFunctionCode(functionCode, m.functionCode, sizeof(m.functionCode));
    m.age = Clamp(age, 1, 140);
    m.pulse = Clamp(pulse, 0, 180);
    m.weight = Clamp(weight, 5, 300);

    // The clamped weight goes into both the vessel's mass and crewMass, so RemoveMember later
    // takes off the same amount: 400 is stored and added as 300.
    AddToEmptyMass(m.weight);
    ++count;
    crewMass += m.weight;
    PublishSeats(maxSeats - count, true);
    return 1;
}

int UmmuCrew::RemoveMember(const char* name) {
    if (!IsReady() || !name || BoundedLength(name, kNameArgLimit) >= kNameArgLimit || count <= 0) return 0;
    int slot = FindMember(name);
    if (slot < 0) return 0;
    // Read before the slot is overwritten below.
    double weight = members[slot].weight;
    AddToEmptyMass(-weight);
    crewMass -= weight;
    // The last member fills the gap, so slots stay contiguous but their order changes: removing A
    // from A, B, C leaves C, B. A slot number kept from before may then mean someone else.
    if (slot != count - 1) members[slot] = members[count - 1];
    std::memset(&members[count - 1], 0, sizeof(CrewMember));
    --count;
    PublishSeats(maxSeats - count, true);
    return 1;
}

int UmmuCrew::CountMembers() const { return IsReady() ? count : 0; }

// The pointer leads into members, so RemoveMember can change the text behind it. A bad slot gives
// an empty text, not null.
const char* UmmuCrew::MemberName(int slot) const {
    if (!IsReady() || slot < 0 || slot >= count) return &emptyText;
    return members[slot].name;
}

int UmmuCrew::MemberAge(int slot) const {
    if (!IsReady() || slot < 0 || slot >= count) return -1;
    return members[slot].age;
}

int UmmuCrew::MemberPulse(int slot) const {
    if (!IsReady() || slot < 0 || slot >= count) return -1;
    return members[slot].pulse;
}

int UmmuCrew::SetMemberPulse(int slot, int pulse) {
    if (!IsReady() || slot < 0 || slot >= count) return -1;
    // The ceiling is 130 here but 180 in AddMember; 150 is stored as 130 and still returns 1.
    members[slot].pulse = Clamp(pulse, 0, 130);
    return 1;
}

const char* UmmuCrew::MemberFunction(int slot) const {
    if (!IsReady() || slot < 0 || slot >= count) return &emptyText;
    return members[slot].functionCode;
}

int UmmuCrew::AgeOfMember(const char* name) const {
    if (!IsReady() || !name || BoundedLength(name, kNameArgLimit) >= kNameArgLimit) return -1;
    int slot = FindMember(name);
    return slot < 0 ? -1 : members[slot].age;
}

// Null means not ready or no name given; an unknown or overlong name gives the empty text, as does
// a member without a code.
const char* UmmuCrew::FunctionOfMember(const char* name) const {
    if (!IsReady() || !name) return nullptr;
    if (BoundedLength(name, kNameArgLimit) >= kNameArgLimit) return &emptyText;
    int slot = FindMember(name);
    return slot < 0 ? &emptyText : members[slot].functionCode;
}

const char* UmmuCrew::LastArrivalName() const { return lastEnteredName; }
const char* UmmuCrew::LastDepartureName() const { return lastEvaName; }
