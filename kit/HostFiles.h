// kit, the small helpers the modules share around the host's interface:
// files under the simulator's folder, which the SDK has no call for, so this
// is kit's one platform seam (below). Written whole or not at all: the bytes
// go into a file beside the target ("<target>.tmp"), which replaces the
// target only once it is complete. A write that fails (a full disk, a file
// that cannot be made) leaves the old file as it was.
//
// The platform seam: the simulator runs in its folder, so on its own
// platform the paths are opened as they are (fopen), and MoveFileExA
// replaces the old file (rename does not replace one there); on this one
// the stand-in host resolves the paths under its installation tree through
// the two calls declared below, the only calls in kit that are neither the
// SDK's nor the C library's.
#pragma once

#include <cstdio>

#include "Orbitersdk.h"

#ifndef _WIN32
extern "C" FILE* HostFileOpen(const char* path, const char* mode);
extern "C" int HostFileReplace(const char* from, const char* to);
#endif

namespace kit {

inline FILE* OpenHostFile(const char* path, const char* mode) {
#ifdef _WIN32
    return std::fopen(path, mode);
#else
    return HostFileOpen(path, mode);
#endif
}

// Replaces the file at to by the one at from, in one step. True when done.
inline bool ReplaceHostFile(const char* from, const char* to) {
#ifdef _WIN32
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
#else
    return HostFileReplace(from, to) == 0;
#endif
}

// Writes size bytes as the whole file at path. True when the file holds
// them; false when it could not be written, and then the old file is kept.
inline bool WriteHostFileWhole(const char* path, const void* bytes, size_t size) {
    char tmp[300];
    if (std::snprintf(tmp, sizeof(tmp), "%s.tmp", path) >= static_cast<int>(sizeof(tmp))) return false;
    FILE* f = OpenHostFile(tmp, "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes, 1, size, f) == size;
    ok = (std::fclose(f) == 0) && ok;
    ok = ok && ReplaceHostFile(tmp, path);
    if (!ok) DeleteFileA(tmp);
    return ok;
}

}  // namespace kit
