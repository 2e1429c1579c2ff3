// The Skivra's aerodynamics: the lifting body, wings and fins, the control
// surfaces with their animations, the elevator trim, the lift trim (the
// lifting body's centre of lift, saved as COG), the speed brake and the
// variable drag of gear, bay doors and brake.
#pragma once

#include "Orbitersdk.h"
#include "spaceplane/Subsystem.h"

class Skivra;

class SkivraSurfaces : public spaceplane::SubsystemOf<Skivra> {
public:
    explicit SkivraSurfaces(Skivra& v);

    double LiftReference() const { return liftRefZ_; }
    double SpeedBrake() const { return speedBrake_; }
    const double* SpeedBrakeVariable() const { return &speedBrake_; }
    AIRFOILHANDLE BodyAirfoil() const { return bodyAirfoil_; }
    AIRFOILHANDLE WingAirfoil(bool left) const { return left ? leftWingAirfoil_ : rightWingAirfoil_; }
    CTRLSURFHANDLE Aileron(bool left) const { return left ? leftAileron_ : rightAileron_; }
    CTRLSURFHANDLE Elevator(bool left) const { return left ? leftElevator_ : rightElevator_; }
    // Set-ups of a test: the brake's deployment, the lift reference as the
    // cockpit scale reads it (the airfoil is not moved).
    void HoldSpeedBrake(double deployed) { speedBrake_ = deployed; }
    void HoldLiftReference(double z) { liftRefZ_ = z; }

    // Commands
    void IncreaseSpeedBrake();
    void DecreaseSpeedBrake();
    void AeroTrimForward();
    void AeroTrimAft();

    // Damage: a broken wing loses its airfoil; a broken side loses the
    // aileron and elevator at the opposite x (true when they were still
    // there); a breached hull moves the body's lift to the side.
    void RemoveWing(bool left);
    bool RemoveElevonSurfaces(bool left);
    void DisturbBodyLift(double side);

    void SetClassCaps() override;
    bool ParseScenarioLine(const char* line) override;
    void SaveState(FILEHANDLE scn) override;
    bool VCMouseEvent(int id, int event, VECTOR3& p) override;
    bool VCRedrawEvent(int id, int event, SURFHANDLE surf) override;

    // Step of the vessel's driver: on the ground with aerodynamic control
    // off the brake surfaces are parked.
    void UpdateSpeedBrakeSurfaces();

private:
    void MoveLiftReference();

    double liftRefZ_ = 0.75;
    double speedBrake_ = 0;
    AIRFOILHANDLE bodyAirfoil_ = nullptr, leftWingAirfoil_ = nullptr, rightWingAirfoil_ = nullptr;
    CTRLSURFHANDLE leftElevator_ = nullptr, rightElevator_ = nullptr;
    CTRLSURFHANDLE leftAileron_ = nullptr, rightAileron_ = nullptr;
    CTRLSURFHANDLE leftRudder_ = nullptr, rightRudder_ = nullptr;
};
