// Text, file and path helpers of the cargo client. Every copy is cut to the
// size of its target.
#pragma once

#include <cstddef>
#include <cstdio>

namespace ucgo {

// Folder of the cargo add-on's configuration files (host path).
extern const char kCargoDir[];

// Copies at most maxChars characters of src (and never more than fits) into
// dst, which always ends up terminated.
void CopyText(char* dst, size_t size, const char* src, size_t maxChars = (size_t)-1);
// strstr without regard to letter case; null when not found.
const char* FindNoCase(const char* text, const char* part);
// Reads one line of at most size - 1 characters; the rest of a longer line is
// skipped, the line end is not kept. False at the end of the file.
bool ReadLine(FILE* f, char* buf, size_t size);
// The integer at p as atoi reads it (blanks, sign, digits), saturated to the
// int range instead of overflowing.
int ParseInt(const char* p);
// Turns a double into an int, clamping out-of-range values and NaN.
int ClampToInt(double d);
// True when a cargo name, used as a path under the cargo folder, stays
// inside it: no empty, "." or ".." component, no leading separator, no drive.
bool IsSafeCargoName(const char* name);
// True when a cargo name can stand in a "UCGO" scenario line and be read
// back: none of "," and "@" (the line's separators), ";" (a comment),
// blanks or control characters.
bool FitsCargoLine(const char* name);
// The value of a "key = value" line: the text after the first "=" with the
// spaces before it skipped ("" when there is no "=").
const char* ValueOf(const char* line);
// Copies the first word of text (up to a blank) into dst, cut to maxChars.
void CopyFirstWord(char* dst, size_t size, const char* text, size_t maxChars);
// Copies a description: text up to the first ";" or control character below
// 14, at most 49 characters read, cut to fit dst.
void CopyDescription(char* dst, size_t size, const char* text);

}  // namespace ucgo
