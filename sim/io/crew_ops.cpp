// Host file removal: the crew client deletes the transfer file it has read.
#include <unistd.h>

#include <string>

#include "sim/host.h"

BOOL DeleteFileA(LPCSTR path) {
    if (!path) return FALSE;
    std::string resolved = sim::resolvePath(path);
    if (resolved.empty()) return FALSE;
    return unlink(resolved.c_str()) == 0 ? TRUE : FALSE;
}
