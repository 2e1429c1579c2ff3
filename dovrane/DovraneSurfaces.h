// The Dovrane's aerodynamics: the airfoils (main wings, canard, the body and
// winglets under the payload point, the fins' horizontal lift), the control
// surfaces with their animations, the elevator trim surface, the drag of the
// gear and of the speed brake, and the B and V keys' speed brake. The other
// subsystems change the airfoils through the commands here: the wing areas,
// the main wings' lift reference, and parts lost to a payload or to damage.
#pragma once

#include "dovrane/DovraneSubsystem.h"

class DovraneSurfaces : public DovraneSubsystem {
public:
    explicit DovraneSurfaces(Dovrane& v) : DovraneSubsystem(v) {}

    // The airfoils and the moving control surfaces, in the order the host
    // numbers them (the elevator trim surface follows those, without a
    // handle).
    enum Airfoil {
        kLeftMainWing,
        kRightMainWing,
        kCanard,
        kBody,
        kLeftWinglet,
        kRightWinglet,
        kHorizontal,
        kAirfoilCount
    };
    enum Surface {
        kRightElevator,
        kLeftElevator,
        kLeftRudder,
        kRightRudder,
        kRightAileron,
        kLeftAileron,
        kSurfaceCount
    };

    void DefineAnimations() override;
    void SetClassCaps() override;

    // The main wings' and the horizontal airfoil's areas (m²).
    void SetWingAreas(double mainArea, double horizontalArea);
    // The main wings' lift reference moves along the vessel's axis to z (m).
    void MoveMainWingLift(double z);
    // The body and winglets, which a carried payload covers, go for good.
    void DropPayloadAirfoils();
    // A part lost; a part already gone stays gone.
    void Drop(Airfoil airfoil);
    void Drop(Surface surface);
    // The speed brake, deployed in tenths.
    void IncreaseSpeedBrake();
    void DecreaseSpeedBrake();

    // Null once deleted.
    AIRFOILHANDLE Handle(Airfoil airfoil) const { return airfoils_[airfoil]; }
    CTRLSURFHANDLE Handle(Surface surface) const { return surfaces_[surface]; }
    UINT Animation(Surface surface) const { return anims_[surface]; }
    double SpeedBrake() const { return speedBrake_; }

private:
    AIRFOILHANDLE airfoils_[kAirfoilCount] = {};
    CTRLSURFHANDLE surfaces_[kSurfaceCount] = {};
    UINT anims_[kSurfaceCount] = {};
    double speedBrake_ = 0;
};
