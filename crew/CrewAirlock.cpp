// The airlock as the add-on sees it: the module's airlock records, the
// "UMmu" attachment point that publishes box, door and seats, the EVA exit
// point, and the hand-over files.
#include <cmath>
#include <cstring>

#include "CrewInternal.h"
#include "CrewText.h"
#include "UmmuCrew.h"
#include "kit/HostFiles.h"

using namespace crew;

// Keeps one airlock record per module slot and mirrors it into the vessel's attachment parameters,
// where the launching and scanning code of other vessels can read it. InitAirlockRecord has to
// supply the vessel interface before SetAirlockBox can create the attachment; later box or door
// changes only resend the parameters. A member who leaves travels as a fixed-size byte record in a
// file, written by the sending side and matched again by figure name. The receiver of a transfer
// is worked out from that name and from the distance to the airlock boxes.
const char* const crew::kAddOnModuleFile = "modules\\UMmu.dll";
const char* const crew::kAddOnModuleLoad = "Modules\\Ummu.dll";
const char* const crew::kVersionFile = "meshes\\UMmu\\ver.dtf";
const char* const crew::kEvaHandoverFile = "config\\UMmutmp.cfg";
const char* const crew::kTransferHandoverFile = "config\\UMmutmpT.cfg";

namespace {

AirlockRecord gRecords[UmmuCrew::kAirlockRecords];

const char* const kAirlockId = "UMmu";

// Lowest byte first, whatever the host's own order: 258 is stored as 02 01 00 00. The shifts work
// on the unsigned value, so negative numbers keep their bit pattern.
void PutInt32(unsigned char* p, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>((u >> (8 * i)) & 0xFF);
}

int32_t GetInt32(const unsigned char* p) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
    int32_t v;
    std::memcpy(&v, &u, sizeof(v));
    return v;
}

// Replaces the file by the records, one after the other, whole or not at
// all: a failed write keeps the records already there.
bool WriteRecords(const char* hostPath, const EvaHandoverRecord* recs, int n) {
    // The bound protects the fixed stack buffer below, which has room for kMaxRecords encoded
    // records.
    if (n < 0 || n > HandoverQueue::kMaxRecords) return false;
    unsigned char bytes[HandoverQueue::kMaxRecords * kHandoverRecordSize];
    for (int i = 0; i < n; ++i) EncodeHandoverRecord(recs[i], bytes + i * kHandoverRecordSize);
    return kit::WriteHostFileWhole(hostPath, bytes, static_cast<size_t>(n) * kHandoverRecordSize);
}

}  // namespace

// An index outside the array lands on the nearest end, so -1 yields record 0. The reference is
// valid, but it may belong to another object.
AirlockRecord& CrewAirlockRecord(int index) {
    if (index < 0) index = 0;
    if (index >= UmmuCrew::kAirlockRecords) index = UmmuCrew::kAirlockRecords - 1;
    return gRecords[index];
}

// Truncates toward zero, so 2.9 gives 2. The negated test also catches NaN, which fails both
// comparisons, and keeps the cast within the range of int.
int crew::ToInt(double d) {
    if (!(d > -2.0e9 && d < 2.0e9)) return 0;
    return static_cast<int>(d);
}

int crew::InitAirlockRecord(AirlockRecord& rec, OBJHANDLE vesselHandle) {
    rec = AirlockRecord();
    // A random start between 0 and 1: at 0.6 the first poll scans at once, at 0.1 it waits until
    // the timer passes 0.25.
    rec.scanTimer = oapiRand();
    rec.rosterMarker = 1000;
    rec.freeSeats = 1000;
    rec.autoRemoveArrivals = 1;
    rec.arrivingWeight = 60;
    rec.vesselHandle = vesselHandle;

    // Opened only to learn whether the add-on is installed; nothing is read from it.
    FILE* f = kit::OpenHostFile(kAddOnModuleFile, "rb");
    if (!f) return UmmuCrew::kAddOnMissing;
    std::fclose(f);

    if (!vesselHandle) return -1;
    VESSEL* v = oapiGetVesselInterface(vesselHandle);
    if (!v) return -1;
    rec.vessel = v;
    return 1;
}

// Nine numbers are packed into the three vectors. SendMemberOut reads the free seats from the
// third vector's z, LaunchFigure the door from its x and the box from the other two, so this order
// must change in all of these places together. Without an attachment nothing is sent.
void crew::UpdateAirlockAttachment(const AirlockRecord& rec) {
    if (!rec.vessel || !rec.airlockAttachment) return;
    rec.vessel->SetAttachmentParams(rec.airlockAttachment, _V(rec.xMin, rec.xMax, rec.yMin),
                                    _V(rec.yMax, rec.zMin, rec.zMax),
                                    _V(rec.doorState, rec.rosterMarker, rec.freeSeats));
}

int UmmuCrew::SetAirlockBox(int doorState, float xMin, float xMax, float yMin, float yMax, float zMin, float zMax) {
    // An object whose Init did not succeed has no record of its own.
    if (!(readyFlags & 1)) return 0;
    // Written as negations so that a NaN limit is refused too.
    if (!(xMax >= xMin) || !(yMax >= yMin) || !(zMax >= zMin)) return 0;
    if (doorState != 0 && doorState != 1) return 0;
    AirlockRecord& rec = Record();
    if (!rec.vessel) return 0;

    rec.xMin = xMin;
    rec.xMax = xMax;
    rec.yMin = yMin;
    rec.yMax = yMax;
    rec.zMin = zMin;
    rec.zMax = zMax;
    rec.doorState = doorState;
    rec.airlockDefined = 1;
    // The attachment is created once and then reused, so a second call moves the box instead of
    // adding another "UMmu" point to the vessel.
    if (!rec.airlockAttachment) {
        rec.airlockAttachment = rec.vessel->CreateAttachment(false, _V(xMin, xMax, yMin), _V(yMax, zMin, zMax),
                                                             _V(rec.doorState, rec.rosterMarker, rec.freeSeats),
                                                             kAirlockId, false);
    } else {
        UpdateAirlockAttachment(rec);
    }

    readyFlags |= 2;
    airlockDoor = doorState;
    PublishSeats(maxSeats - count, false);
    // From here on the scan leaves the figure in arrivingVessel instead of deleting it.
    // PollArrivals needs that handle: when it is null, no member is added.
    rec.autoRemoveArrivals = 0;
    return 1;
}

// The position is in the vessel's own coordinates and serves only when nothing is docked, since a
// transferred figure starts at the centre of the receiver's box. The rotation is applied to both
// kinds of figure.
int UmmuCrew::SetEvaExitPoint(const VECTOR3& position, const VECTOR3& rotation) {
    if (!IsReady()) return 0;
    evaPos = position;
    evaRot = rotation;
    return 1;
}

// Returns 1 even when nothing changes: a state such as 5, or a missing attachment, leaves the
// record's door alone. Only an object that is not ready gets -1.
int UmmuCrew::SetAirlockOpen(int state) {
    if (!IsReady()) return -1;
    AirlockRecord& rec = Record();
    if (state != rec.doorState && (state == 0 || state == 1) && rec.airlockAttachment) {
        rec.doorState = state;
        UpdateAirlockAttachment(rec);
    }
    airlockDoor = rec.airlockAttachment ? rec.doorState : -1;
    return 1;
}

int UmmuCrew::IsAirlockOpen() {
    if (!IsReady()) return -1;
    const AirlockRecord& rec = Record();
    // -1 stands for no airlock and differs from closed: PollArrivals and SendMemberOut turn back
    // on 0 only.
    airlockDoor = (rec.airlockAttachment && rec.vessel) ? rec.doorState : -1;
    return airlockDoor;
}

// --- Hand-over records ------------------------------------------------------

void EncodeHandoverRecord(const EvaHandoverRecord& rec, unsigned char out[kHandoverRecordSize]) {
    // Layout: name at byte 0, mesh name at 40, six 32-bit integers from 80 to 103. Clearing first
    // ends short texts with zeros and leaves no stray stack bytes in the file.
    std::memset(out, 0, kHandoverRecordSize);
    size_t n = BoundedLength(rec.name, sizeof(rec.name) - 1);
    std::memcpy(out, rec.name, n);
    n = BoundedLength(rec.meshName, sizeof(rec.meshName) - 1);
    std::memcpy(out + 40, rec.meshName, n);
    PutInt32(out + 80, rec.age);
    PutInt32(out + 84, rec.pulse);
    PutInt32(out + 88, rec.evaValue);
    PutInt32(out + 92, rec.weight);
    PutInt32(out + 96, rec.reserved0);
    PutInt32(out + 100, rec.reserved1);
}

bool DecodeHandoverRecord(const unsigned char* data, size_t size, EvaHandoverRecord& rec) {
    // Too short a block is refused before rec is touched; bytes beyond one record are ignored.
    if (!data || size < kHandoverRecordSize) return false;
    std::memset(&rec, 0, sizeof(rec));
    CopyText(rec.name, sizeof(rec.name), reinterpret_cast<const char*>(data), sizeof(rec.name) - 1);
    CopyText(rec.meshName, sizeof(rec.meshName), reinterpret_cast<const char*>(data + 40), sizeof(rec.meshName) - 1);
    rec.age = GetInt32(data + 80);
    rec.pulse = GetInt32(data + 84);
    rec.evaValue = GetInt32(data + 88);
    rec.weight = GetInt32(data + 92);
    rec.reserved0 = GetInt32(data + 96);
    rec.reserved1 = GetInt32(data + 100);
    return true;
}

bool crew::WriteHandoverFile(const char* hostPath, const EvaHandoverRecord& rec) {
    return WriteRecords(hostPath, &rec, 1);
}

void crew::ReadHandoverQueue(const char* hostPath, HandoverQueue& q) {
    q.count = 0;
    FILE* f = kit::OpenHostFile(hostPath, "rb");
    if (!f) return;
    unsigned char bytes[kHandoverRecordSize];
    // Stops at a full queue or at the first incomplete record, so a cut-off tail is dropped. A
    // missing file simply gives an empty queue.
    while (q.count < HandoverQueue::kMaxRecords &&
           std::fread(bytes, 1, sizeof(bytes), f) == sizeof(bytes)) {
        DecodeHandoverRecord(bytes, sizeof(bytes), q.records[q.count]);
        ++q.count;
    }
    std::fclose(f);
}

bool crew::WriteHandoverQueue(const char* hostPath, const HandoverQueue& q) {
    // An empty queue removes the file, and counts as success even if there was none.
    if (q.count <= 0) {
        DeleteFileA(hostPath);
        return true;
    }
    return WriteRecords(hostPath, q.records, q.count);
}

int crew::FindHandoverRecord(const HandoverQueue& q, const char* figureName) {
    // An exact match anywhere beats a record without a figure name. With records "" and "UMmuTA",
    // the figure "UMmuTA" gets index 1; the nameless one is used only when the first pass finds
    // nothing.
    for (int i = 0; i < q.count; ++i)
        if (figureName && std::strcmp(q.records[i].meshName, figureName) == 0) return i;
    for (int i = 0; i < q.count; ++i)
        if (!q.records[i].meshName[0]) return i;
    return -1;
}

void crew::RemoveHandoverRecord(HandoverQueue& q, int index) {
    if (index < 0 || index >= q.count) return;
    // Later records move down one place and keep their order. A caller removing several must walk
    // backwards, as LaunchFigure does, or it would skip the one that moved.
    for (int i = index; i + 1 < q.count; ++i) q.records[i] = q.records[i + 1];
    --q.count;
}

// Rebuilds the name LaunchFigure gives a transfer figure and allows trailing digits for its
// numbering. Vessel "Star 1" gives "UMmuTStar_1", which also accepts "UMmuTStar_12".
bool crew::IsTransferFigureFor(const char* figureName, const char* vesselName) {
    if (!figureName) return false;
    char full[300];
    std::snprintf(full, sizeof(full), "UMmuT%s", vesselName ? vesselName : "");
    // Cut to 38 characters, the same limit as in LaunchFigure; with different limits, long vessel
    // names would no longer match.
    char expected[39];
    CopyText(expected, sizeof(expected), full, sizeof(expected) - 1);
    ReplaceChar(expected, ' ', '_');
    const size_t n = std::strlen(expected);
    if (std::strncmp(figureName, expected, n) != 0) return false;
    for (const char* p = figureName + n; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

// One figure name can fit several vessels: "UMmuTStar_12" suits both "Star 1" and "Star 12". The
// nearest airlock box decides, which works because the figure is created at the centre of its
// receiver's box. Null when no matching vessel has a "UMmu" point.
OBJHANDLE crew::TransferFigureReceiver(OBJHANDLE figure, const char* figureName) {
    if (!figure || !figureName) return nullptr;
    VECTOR3 at;
    oapiGetGlobalPos(figure, &at);
    OBJHANDLE best = nullptr;
    double bestDistance = 0;
    const DWORD n = oapiGetVesselCount();
    for (DWORD i = 0; i < n; ++i) {
        OBJHANDLE h = oapiGetVesselByIndex(static_cast<int>(i));
        VESSEL* v = h && h != figure ? oapiGetVesselInterface(h) : nullptr;
        if (!v || !IsTransferFigureFor(figureName, v->GetName())) continue;
        for (DWORD k = 0; k < v->AttachmentCount(false); ++k) {
            ATTACHMENTHANDLE a = v->GetAttachmentHandle(false, k);
            const char* id = a ? v->GetAttachmentId(a) : nullptr;
            if (!id || std::strcmp(id, kAirlockId) != 0) continue;
            // Box: position (xMin, xMax, yMin), direction (yMax, zMin, zMax).
            VECTOR3 pos, dir, rot, centre;
            v->GetAttachmentParams(a, pos, dir, rot);
            // A box of x -1 to 1, y 0 to 2, z 3 to 5 has its centre at (0, 1, 4), converted to
            // global coordinates to be comparable with the figure's position.
            v->Local2Global(_V((pos.x + pos.y) / 2, (pos.z + dir.x) / 2, (dir.y + dir.z) / 2), centre);
            const double d = length(centre - at);
            if (!best || d < bestDistance) {
                best = h;
                bestDistance = d;
            }
        }
    }
    return best;
}
