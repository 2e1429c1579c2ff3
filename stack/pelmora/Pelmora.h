// The Pelmora shell module: outer shells that open and close on the key K.
// While the shells move the module has no docking port; closed or open it
// has one at its rear, placed by the shell state.
#pragma once

#include "Orbitersdk.h"
#include "spaceplane/TwoPosition.h"

class Pelmora final : public VESSEL2 {
public:
    Pelmora(OBJHANDLE hVessel, int flightmodel);

    void clbkSetClassCaps(FILEHANDLE cfg) override;
    void clbkSaveState(FILEHANDLE scn) override;
    void clbkLoadStateEx(FILEHANDLE scn, void* status) override;
    void clbkPostStep(double simt, double simdt, double mjd) override;
    int clbkConsumeBufferedKey(DWORD key, bool down, char* kstate) override;

    // Sets the shell state code (spaceplane::TwoPositionCode); the end
    // states also put the shells there at once.
    void SetShells(int code);

    static const int kRcsCount = 24;
    static const int kRcsGroupSize = 4;

private:
    void DefineAnimations();
    void SetShellAnimations(double state);
    // The docking port the shell state gives: none while the shells move,
    // else at the rear, further aft with the shells open.
    void DefineDockPort(int shellStatus);

    // Of the full motion per second: 20 s end to end.
    static constexpr double kShellRate = 0.05;

    spaceplane::TwoPosition shells;  // position 0 closed .. 1 open
    int lastDockStatus;  // shell state the docking port was last defined for
    ATTACHMENTHANDLE parentAttachment;
    THRUSTER_HANDLE rcsThrusters[kRcsCount];
    THRUSTER_HANDLE rcsGroupList[kRcsGroupSize];
    UINT animShellFore, animShellAft, animSlide1, animSlide2, animSlide3, animSlide4;
};
