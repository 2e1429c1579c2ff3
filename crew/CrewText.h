// Small text helpers of the crew client: bounded copies and comparisons.
#pragma once

#include <cstddef>

namespace crew {

// Length of s, looking at no more than max characters.
size_t BoundedLength(const char* s, size_t max);
// Copies at most maxChars characters of src into dst (of size dstSize) and
// terminates it; a null src gives the empty text.
void CopyText(char* dst, size_t dstSize, const char* src, size_t maxChars = static_cast<size_t>(-1));
// Case-insensitive equality (ASCII letters).
bool EqualNoCase(const char* a, const char* b);
// Case-insensitive test that s begins with prefix.
bool StartsWithNoCase(const char* s, const char* prefix);
// Every character that is not a digit or an ASCII letter becomes a space.
void SanitiseName(char* name);
// Every character that is not a digit, an ASCII letter or "_" becomes "_".
void SanitiseCode(char* code);
// True when c is one a function code keeps as it is.
bool IsCodeChar(char c);
// Replaces every from by to.
void ReplaceChar(char* s, char from, char to);

}  // namespace crew
