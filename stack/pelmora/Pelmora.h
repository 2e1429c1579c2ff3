// The Pelmora shell module: outer shells that open and close on the key K.
// While the shells move the module has no docking port; closed or open it
// has one at its rear, placed by the shell state.
#pragma once

#include "Orbitersdk.h"

class Pelmora final : public VESSEL2 {
public:
    Pelmora(OBJHANDLE hVessel, int flightmodel);

    void clbkSetClassCaps(FILEHANDLE cfg) override;
    void clbkSaveState(FILEHANDLE scn) override;
    void clbkLoadStateEx(FILEHANDLE scn, void* status) override;
    void clbkPostStep(double simt, double simdt, double mjd) override;
    int clbkConsumeBufferedKey(DWORD key, bool down, char* kstate) override;

    // Sets the shell state code; the end states 0 and 1 also put the shells
    // there at once.
    void SetShells(int code);

    static const int kRcsCount = 24;

private:
    void DefineAnimations();
    void SetShellAnimations(double state);

    int shellStatus;     // 0 closed, 1 open, 2 closing, 3 opening
    int lastDockStatus;  // shell state the docking port was last defined for
    double shellProc;    // shell position, 0 closed .. 1 open
    ATTACHMENTHANDLE parentAttachment;
    THRUSTER_HANDLE rcsThrusters[kRcsCount];
    THRUSTER_HANDLE rcsGroupList[4];
    UINT animShellFore, animShellAft, animSlide1, animSlide2, animSlide3, animSlide4;
};
