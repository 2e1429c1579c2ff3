// The Quorvane telescope payload: unpowered, carried by a parent through
// its "X" attachment point.
#pragma once

#include "Orbitersdk.h"

class Quorvane final : public VESSEL2 {
public:
    Quorvane(OBJHANDLE hVessel, int flightmodel);

    void clbkSetClassCaps(FILEHANDLE cfg) override;
};
