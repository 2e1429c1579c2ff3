// The Tarsel booster stage: one main engine, sixteen attitude thrusters, a
// docking port at its front and the point by which it hangs from a parent.
#pragma once

#include "Orbitersdk.h"

class Tarsel final : public VESSEL2 {
public:
    Tarsel(OBJHANDLE hVessel, int flightmodel);

    void clbkSetClassCaps(FILEHANDLE cfg) override;

    static const int kRcsCount = 16;
    static const int kRcsGroupSize = 2;

private:
    ATTACHMENTHANDLE parentAttachment;
    THRUSTER_HANDLE rcsThrusters[kRcsCount];
    THRUSTER_HANDLE rcsGroupList[kRcsGroupSize];
    THRUSTER_HANDLE mainThruster;
};
