// Members coming aboard: figures that walk into the airlock box, and
// figures handed over by a docked vessel, noticed by a scan every 0.25 s.
#include <cstdio>
#include <cstring>

#include "CrewInternal.h"
#include "CrewText.h"
#include "UmmuCrew.h"

using namespace crew;

namespace {

const double kScanInterval = 0.25;
const char* const kFigureClassPrefix = "UMmu";
const char* const kTransferPrefix = "UMmuT";
const char* const kMemberDataId = "U-Mm";

}  // namespace

// One scan of the vessels around. True when a member arrived; kind tells how.
bool UmmuCrew::ScanForArrival(int& kind) {
    AirlockRecord& rec = Record();
    rec.scanTimer += oapiGetSimStep();
    if (rec.scanTimer <= kScanInterval) return false;
    rec.scanTimer = 0;
    if (rec.doorState != 1 || !rec.vessel || !rec.vesselHandle) return false;
    // Nobody is taken in while every seat is taken: figures wait outside.
    const bool seatFree = count < maxSeats && count < kMaxMembers;

    rec.arrivingVessel = nullptr;
    VECTOR3 ownGlobal;
    oapiGetGlobalPos(rec.vesselHandle, &ownGlobal);
    VECTOR3 ownLocal;
    rec.vessel->Global2Local(ownGlobal, ownLocal);

    const DWORD n = oapiGetVesselCount();
    for (DWORD i = 0; i < n; ++i) {
        OBJHANDLE h = oapiGetVesselByIndex(static_cast<int>(i));
        if (!h || h == rec.vesselHandle) continue;
        VESSEL* v = oapiGetVesselInterface(h);
        if (!v) continue;
        const char* cls = v->GetClassName();
        if (!cls || std::strncmp(cls, kFigureClassPrefix, 4) != 0) continue;
        const DWORD parents = v->AttachmentCount(true);
        if (parents < 2) continue;

        char objName[96];
        objName[0] = '\0';
        oapiGetObjectName(h, objName, sizeof(objName));
        objName[sizeof(objName) - 1] = '\0';

        if (std::strncmp(objName, kTransferPrefix, 5) == 0) {
            // A hand-over figure is taken by the vessel it was sent to; one
            // sent elsewhere, or waiting for a seat, is left alone.
            if (TransferFigureReceiver(h, objName) != rec.vesselHandle || !seatFree) continue;
            HandoverQueue queue;
            ReadHandoverQueue(kTransferHandoverFile, queue);
            const int k = FindHandoverRecord(queue, objName);
            if (k < 0) {
                // Without its record the member cannot be named: the figure
                // is removed so that it does not wait for ever.
                if (queue.count == 0) DeleteFileA(kTransferHandoverFile);
                oapiDeleteVessel(h);
                return false;
            }
            const EvaHandoverRecord hand = queue.records[k];
            RemoveHandoverRecord(queue, k);
            WriteHandoverQueue(kTransferHandoverFile, queue);
            CopyText(rec.arrivingName, sizeof(rec.arrivingName), hand.name);
            rec.arrivingAge = hand.age;
            rec.arrivingPulse = hand.pulse;
            rec.arrivingWeight = hand.weight;
            if (rec.autoRemoveArrivals == 1)
                oapiDeleteVessel(h);
            else
                rec.arrivingVessel = h;
            kind = UmmuCrew::kArrivalByTransfer;
            return true;
        }

        ATTACHMENTHANDLE last = v->GetAttachmentHandle(true, parents - 1);
        const char* id = last ? v->GetAttachmentId(last) : nullptr;
        if (!id || std::strcmp(id, kMemberDataId) != 0) continue;

        VECTOR3 figGlobal, figLocal;
        oapiGetGlobalPos(h, &figGlobal);
        rec.vessel->Global2Local(figGlobal, figLocal);
        const VECTOR3 p = figLocal - ownLocal;
        const bool inside = rec.xMin < p.x && p.x < rec.xMax && rec.yMin < p.y && p.y < rec.yMax &&
                            rec.zMin < p.z && p.z < rec.zMax;
        if (!inside || !seatFree) continue;

        VECTOR3 data, dir, rot;
        v->GetAttachmentParams(last, data, dir, rot);
        rec.arrivingAge = ToInt(data.x);
        rec.arrivingPulse = ToInt(data.y);
        rec.arrivingWeight = ToInt(data.z);
        char member[sizeof(rec.arrivingName) - 5];  // after "UMmu_"
        if (TakeNumberedFigure(objName, member, sizeof(member))) {
            // One of ours that left under a numbered name: the member's own.
            std::snprintf(rec.arrivingName, sizeof(rec.arrivingName), "UMmu_%s", member);
        } else {
            CopyText(rec.arrivingName, sizeof(rec.arrivingName), objName, sizeof(rec.arrivingName) - 1);
            ReplaceChar(rec.arrivingName, '_', ' ');
        }
        if (rec.autoRemoveArrivals == 1) {
            oapiSetFocusObject(rec.vesselHandle);
            oapiDeleteVessel(h);
        } else {
            rec.arrivingVessel = h;
        }
        kind = UmmuCrew::kArrivalThroughAirlock;
        return true;
    }
    return false;
}

int UmmuCrew::PollArrivals() {
    if (!IsReady()) return kArrivalNotReady;
    if (airlockDoor == 0) return kNoArrival;
    int kind = kNoArrival;
    if (!ScanForArrival(kind)) return kNoArrival;

    AirlockRecord& rec = Record();
    // "UMmu_<code>-<name>" or "UMmu <code>-<name>": drop the prefix.
    char text[33];
    const size_t len = BoundedLength(rec.arrivingName, sizeof(rec.arrivingName) - 1);
    CopyText(text, sizeof(text), len > 5 ? rec.arrivingName + 5 : "", 32);
    char code[33] = "";
    char name[26];
    const char* dash = std::strchr(text, '-');
    if (dash) {
        CopyText(code, sizeof(code), text, static_cast<size_t>(dash - text));
        CopyText(name, sizeof(name), dash + 1, 25);
    } else {
        CopyText(name, sizeof(name), text, 25);
    }

    if (!rec.arrivingVessel) return kNoArrival;
    if (kind == kArrivalThroughAirlock) oapiSetFocusObject(vesselHandle);
    oapiDeleteVessel(rec.arrivingVessel);
    rec.arrivingVessel = nullptr;

    CopyText(lastEnteredName, sizeof(lastEnteredName), name);
    AddMember(name, rec.arrivingAge, rec.arrivingPulse, rec.arrivingWeight, code);
    return kind;
}
