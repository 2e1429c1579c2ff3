// The crew add-on stand-in's one platform seam: opening a file under the
// simulator's folder by its host path ("Config\X.cfg"). The simulator runs
// in its folder, so on its own platform this is fopen of the relative path;
// on this one the stand-in host resolves the path under its installation tree.
#pragma once

#include <cstdio>

#ifndef _WIN32
extern "C" FILE* HostFileOpen(const char* path, const char* mode);
#endif

namespace ummu {

inline FILE* OpenHostFile(const char* path, const char* mode) {
#ifdef _WIN32
    return std::fopen(path, mode);
#else
    return HostFileOpen(path, mode);
#endif
}

}  // namespace ummu
