// Members leaving the vessel: an EVA figure outside the airlock, or a
// figure handed over into the airlock of the vessel docked at port 0.
#include <cmath>
#include <cstring>

#include "CrewInternal.h"
#include "CrewText.h"
#include "UmmuCrew.h"
#include "kit/Rotations.h"

using namespace crew;

namespace {

const char* const kFigureClass = "UMmu";
const char* const kAirlockId = "UMmu";
const char* const kMemberDataId = "U-Mm";
const size_t kFigureNameChars = 38;
const int kMaxNameNumber = 399;

// Launch results besides kEvaOut and kEvaTransferred.
const int kLaunchNoAirlock = -1;       // docked vessel without an open or closed "UMmu" point
const int kLaunchAirlockClosed = -2;
const int kLaunchNoInterface = -3;
const int kLaunchNotCreated = -4;      // the host made no figure
const int kLaunchFigureNoInterface = 3;

OBJHANDLE DockedVessel(const AirlockRecord& rec) {
    if (!rec.vessel || rec.vessel->DockCount() <= static_cast<UINT>(rec.dockPort)) return nullptr;
    DOCKHANDLE dock = rec.vessel->GetDockHandle(static_cast<UINT>(rec.dockPort));
    return dock ? rec.vessel->GetDockStatus(dock) : nullptr;
}

bool IsId(VESSEL* v, ATTACHMENTHANDLE a, const char* id) {
    const char* got = a ? v->GetAttachmentId(a) : nullptr;
    return got && std::strcmp(got, id) == 0;
}

// A free name for the figure: the name itself, else the name followed by
// 1, 2, ... 399 (399 when every one is taken).
void FreeFigureName(const char* base, char* name, size_t size) {
    CopyText(name, size, base);
    if (!oapiGetObjectByName(name)) return;
    for (int i = 1; i <= kMaxNameNumber; ++i) {
        std::snprintf(name, size, "%s%i", base, i);
        if (!oapiGetObjectByName(name)) return;
    }
}

// Hand-over figures sent to the vessel receiver that it has not taken in
// yet.
int TransfersOnTheirWay(OBJHANDLE receiver) {
    int n = 0;
    const DWORD vessels = oapiGetVesselCount();
    for (DWORD i = 0; i < vessels; ++i) {
        OBJHANDLE h = oapiGetVesselByIndex(static_cast<int>(i));
        char name[96] = "";
        if (h) oapiGetObjectName(h, name, sizeof(name));
        name[sizeof(name) - 1] = '\0';
        if (std::strncmp(name, "UMmuT", 5) == 0 && TransferFigureReceiver(h, name) == receiver) ++n;
    }
    return n;
}

// Numbered EVA figures of this module (NoteNumberedFigure).
struct NumberedFigure {
    char figure[48];
    char member[40];
};
NumberedFigure gNumbered[100];

}  // namespace

void crew::NoteNumberedFigure(const char* figureName, const char* memberText) {
    NumberedFigure* free = nullptr;
    for (NumberedFigure& f : gNumbered) {
        if (f.figure[0] && !oapiGetObjectByName(f.figure)) f.figure[0] = '\0';  // gone
        if (!free && !f.figure[0]) free = &f;
    }
    if (!free) return;  // the number stays in the name, as without the table
    CopyText(free->figure, sizeof(free->figure), figureName);
    CopyText(free->member, sizeof(free->member), memberText);
}

bool crew::TakeNumberedFigure(const char* figureName, char* memberText, size_t size) {
    if (!figureName) return false;
    for (NumberedFigure& f : gNumbered) {
        if (!f.figure[0] || std::strcmp(f.figure, figureName) != 0) continue;
        CopyText(memberText, size, f.member);
        f.figure[0] = '\0';
        return true;
    }
    return false;
}

namespace {

void PrepareFreeFlight(VESSELSTATUS& vs) {
    vs.fuel = 1.0;
    vs.eng_main = 0;
    vs.eng_hovr = 0;
    vs.status = 0;
}

}  // namespace

int UmmuCrew::SendMemberOut(const char* name) {
    if (!IsReady()) return kEvaFailed;
    if (!name || BoundedLength(name, 40) >= 40) return kEvaNoSuchMember;
    if (count <= 0) return kEvaNobodyAboard;
    lastEvaName[0] = '\0';
    if (airlockDoor == 0) return kEvaAirlockClosed;

    const AirlockRecord& rec = Record();
    OBJHANDLE docked = DockedVessel(rec);
    if (docked) {
        VESSEL* other = oapiGetVesselInterface(docked);
        DWORD n = other ? other->AttachmentCount(false) : 0;
        bool found = false;
        for (DWORD i = 0; i < n && !found; ++i) {
            ATTACHMENTHANDLE a = other->GetAttachmentHandle(false, i);
            if (!IsId(other, a, kAirlockId)) continue;
            VECTOR3 pos, dir, rot;
            other->GetAttachmentParams(a, pos, dir, rot);
            // A vessel over its capacity shows fewer than 0 seats: full as
            // well. Members still on their way there have their seats too.
            if (ToInt(rot.z) - TransfersOnTheirWay(docked) <= 0) return kEvaDockedFull;
            found = true;
        }
        if (!found) return kEvaDockedWithoutCrew;
    }

    int slot = FindMember(name);
    if (slot < 0) return kEvaNoSuchMember;
    const CrewMember& m = members[slot];

    char text[sizeof(m.functionCode) + sizeof(m.name) + 2];
    if (m.functionCode[0])
        std::snprintf(text, sizeof(text), "%s-%s", m.functionCode, m.name);
    else
        CopyText(text, sizeof(text), m.name);
    const char* mesh = CrewMeshForCode(CrewIdentityTable(), m.functionCode);

    int launched = LaunchFigure(text, m.age, evaValue, m.pulse, ToInt(m.weight), mesh, evaPos, evaRot);
    int result;
    switch (launched) {
        case kEvaOut: result = kEvaOut; break;
        case kEvaTransferred: result = kEvaTransferred; break;
        case kLaunchAirlockClosed: result = kEvaDockedAirlockClosed; break;
        case kLaunchNoAirlock: result = kEvaDockedWithoutCrew; break;
        default: result = kEvaFailed; break;
    }
    if (result == kEvaOut || result == kEvaTransferred) {
        char leaving[sizeof(m.name)];
        CopyText(leaving, sizeof(leaving), m.name);
        CopyText(lastEvaName, sizeof(lastEvaName), leaving);
        RemoveMember(leaving);
    }
    return result;
}

int UmmuCrew::LaunchFigure(const char* memberText, int age, int evaValueIn, int pulse, int weight, const char* mesh,
                           const VECTOR3& position, const VECTOR3& rotation) {
    if (age < 0 || age > 120) age = 41;
    if (evaValueIn < 0 || evaValueIn > 4000) evaValueIn = 100;
    if (pulse < 0 || pulse > 140) pulse = 60;

    AirlockRecord& rec = Record();
    if (!rec.vessel) return kLaunchNoInterface;

    EvaHandoverRecord hand;
    std::memset(&hand, 0, sizeof(hand));
    char base[kFigureNameChars + 1];
    VESSELSTATUS vs;
    std::memset(&vs, 0, sizeof(vs));

    OBJHANDLE docked = DockedVessel(rec);
    const bool handOver = docked != nullptr;
    if (handOver) {
        VESSEL* other = oapiGetVesselInterface(docked);
        if (!other) return kLaunchNoInterface;
        DWORD n = other->AttachmentCount(false);
        if (n == 0) return kLaunchNoAirlock;
        bool closedSeen = false, openFound = false;
        for (DWORD i = 0; i < n && !openFound; ++i) {
            ATTACHMENTHANDLE a = other->GetAttachmentHandle(false, i);
            if (!IsId(other, a, kAirlockId)) continue;
            VECTOR3 pos, dir, rot;
            other->GetAttachmentParams(a, pos, dir, rot);
            if (rot.x == 0) {
                closedSeen = true;
                continue;
            }
            openFound = true;
            // Box: position (xMin, xMax, yMin), direction (yMax, zMin, zMax).
            VECTOR3 centre = _V((pos.x + pos.y) / 2, (pos.z + dir.x) / 2, (dir.y + dir.z) / 2);
            other->GetStatus(vs);
            PrepareFreeFlight(vs);
            other->Local2Rel(centre, vs.rpos);
            char figure[64];
            std::snprintf(figure, sizeof(figure), "UMmuT%s", other->GetName() ? other->GetName() : "");
            CopyText(base, sizeof(base), figure, kFigureNameChars);
            std::snprintf(hand.name, sizeof(hand.name), "UMmu_%s", memberText);
            hand.name[kFigureNameChars] = '\0';
        }
        if (!openFound) return closedSeen ? kLaunchAirlockClosed : kLaunchNoAirlock;
    } else {
        rec.vessel->GetStatus(vs);
        PrepareFreeFlight(vs);
        rec.vessel->Local2Rel(position, vs.rpos);
        VECTOR3 w;
        rec.vessel->GetAngularVel(w);
        VECTOR3 push;
        rec.vessel->GlobalRot(_V(0, 0, 5.0 * (std::fabs(w.x) + std::fabs(w.y))), push);
        vs.rvel += push;
        char figure[64];
        std::snprintf(figure, sizeof(figure), "UMmu_%s", memberText);
        CopyText(base, sizeof(base), figure, kFigureNameChars);
        CopyText(hand.name, sizeof(hand.name), figure, kFigureNameChars);
        CopyText(hand.meshName, sizeof(hand.meshName), mesh);
    }
    hand.age = age;
    hand.pulse = pulse;
    hand.evaValue = evaValueIn;
    hand.weight = weight;
    // The EVA figure reads its record as it comes into being: without it
    // the member would come back as someone else, so he stays aboard.
    if (!handOver && !WriteHandoverFile(kEvaHandoverFile, hand)) return kLaunchNotCreated;

    ReplaceChar(base, ' ', '_');
    char name[kFigureNameChars + 8];
    FreeFigureName(base, name, sizeof(name));

    // A transfer joins the records still on their way; those whose figure
    // is gone will never be read and are dropped.
    HandoverQueue queue;
    queue.count = 0;
    if (handOver) {
        ReadHandoverQueue(kTransferHandoverFile, queue);
        for (int i = queue.count - 1; i >= 0; --i)
            if (queue.records[i].meshName[0] && !oapiGetObjectByName(queue.records[i].meshName))
                RemoveHandoverRecord(queue, i);
        if (queue.count >= HandoverQueue::kMaxRecords) return kLaunchNotCreated;
    }

    OBJHANDLE figure = oapiCreateVessel(name, kFigureClass, vs);
    VESSEL* fv = figure ? oapiGetVesselInterface(figure) : nullptr;
    if (fv) {
        MATRIX3 R;
        fv->GetRotationMatrix(R);
        fv->SetRotationMatrix(mul(mul(mul(R, kit::RotationX(rotation.x)), kit::RotationY(rotation.y)), kit::RotationZ(rotation.z)));
    }

    if (!handOver) {
        if (figure && std::strcmp(name, base) != 0) NoteNumberedFigure(name, memberText);
        return figure ? kEvaOut : kLaunchNotCreated;
    }
    if (!fv) return kLaunchFigureNoInterface;
    // Without its record the receiver could not name the member: then the
    // figure goes and the member stays aboard.
    CopyText(hand.meshName, sizeof(hand.meshName), name);
    queue.records[queue.count++] = hand;
    if (!WriteHandoverQueue(kTransferHandoverFile, queue)) {
        oapiDeleteVessel(figure);
        return kLaunchNotCreated;
    }
    fv->CreateAttachment(true, _V(age, pulse, weight), _V(0, 0, 0), _V(0, 0, 0), kMemberDataId, false);
    return kEvaTransferred;
}
