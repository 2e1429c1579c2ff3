// Reading the spaceplanes' scenario lines: keywords matched in any case
// over their own length, and the numbers of a value text.
#pragma once

#include "Orbitersdk.h"

namespace spaceplane {

class TwoPosition;

// True when the line begins with the keyword, in any letter case.
bool Keyword(const char* line, const char* key);

// Read the next number of a value text and move p past it. False, with
// value and p untouched, when there is none, an integer does not fit an
// int (nor does the whole number it begins, "1e308"), or a number is not
// finite ("nan" and "inf" are no saved state).
bool NextInt(const char*& p, int& value);
bool NextDouble(const char*& p, double& value);

// Bounds of the temperatures the spaceplanes read: above 0 K and at most
// 1e6 K; beyond them the heat law cannot be integrated (T^4 overflows, or
// the law runs away below 0 K).
bool TemperatureHeld(double kelvin);

// A state code and a position ("GEAR 1 1.0000"): both or neither are read.
bool ReadIntDouble(const char* p, int& i, double& d);

// The same for a two-position system, taken only when the code is one of
// 0..3 and the position within 0..1; otherwise both keep their values.
bool ReadTwoPosition(const char* p, int& status, double& proc);

// A two-position system's own line ("GEAR 1 1.0000"): true when the line is
// the keyword's, whose code and position then restore the system when both
// are good (else it keeps its state).
bool ReadTwoPositionLine(const char* line, const char* keyword, TwoPosition& system);
// Writes the system's line: its code and its position to four decimals
// (both within their ranges, as the reader takes no others).
void WriteTwoPositionLine(FILEHANDLE scn, const char* keyword, const TwoPosition& system);

// Writes value with the given number of decimals ("%.*f"); a value too large
// for the buffer that way is written in the shortest exact form ("%.17g")
// instead, so that a saved number is never cut into another one.
void FormatSavedNumber(char* buf, unsigned size, double value, int decimals);

}  // namespace spaceplane
