// Airfoil coefficient functions shared by the spaceplanes.
#pragma once

#include "Orbitersdk.h"

namespace spaceplane {

// A vessel whose thermal model wants the Reynolds number of the last
// lifting-body evaluation derives from this and gives its recorder as the
// airfoil's context pointer (CreateAirfoil3), which the coefficient function
// gets back.
class ReynoldsRecorder {
public:
    virtual void RecordReynolds(double reynolds) = 0;

protected:
    ~ReynoldsRecorder() = default;
};

}  // namespace spaceplane

// Vertical-lift coefficients of the lifting body and wings (angle of attack);
// context is a ReynoldsRecorder or null.
void VerticalAirfoilCoeff(VESSEL* v, double aoa, double M, double Re, void* context, double* cl, double* cm,
                          double* cd);
// Horizontal-lift coefficients of the fins (sideslip angle).
void HorizontalAirfoilCoeff(VESSEL* v, double beta, double M, double Re, void* context, double* cl, double* cm,
                            double* cd);
