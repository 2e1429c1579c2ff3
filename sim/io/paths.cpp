// Host file names under the installation root.
//
// Modules name files as the simulator's platform does: backslashes, any
// letter case ("config\UMmutmp.cfg"). Here every component is looked up
// case-insensitively in the directory above it, and nothing may lead out of
// the installation root: ".", "..", absolute paths, drive letters and
// symbolic links that point out of the tree or nowhere are refused, and the
// links are reported. So is a file with more than one (hard) link: its other
// names may lie anywhere, and writing it would change a file outside the
// tree. A resolved path is a real path: no link is left in it, and files are
// opened without following one. A library file named
// "X.dll" that does not exist is found as "X.so", as the module loader does.
//
// Directory listings (FindFirstFileA/FindNextFileA) come in the order the
// file system's readdir gives, which stands in for the "file-system order"
// the simulator's platform uses; "." and ".." are never listed.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sim/host.h"

namespace sim {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Splits a host path into its components. False for a path that is empty,
// absolute, carries a drive letter or a "." or ".." component.
bool splitHostPath(const std::string& hostPath, std::vector<std::string>& parts) {
    parts.clear();
    if (hostPath.empty() || isSeparator(hostPath[0])) return false;
    std::string cur;
    for (size_t i = 0; i <= hostPath.size(); i++) {
        if (i == hostPath.size() || isSeparator(hostPath[i])) {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += hostPath[i];
        }
    }
    if (parts.empty()) return false;
    for (const std::string& p : parts) {
        if (p == "." || p == "..") return false;
        if (p.find(':') != std::string::npos) return false;  // drive letter or stream name
        if (p.find('\0') != std::string::npos) return false;
    }
    return true;
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// True when there is an entry of that name, a broken link included.
bool entryExists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool isLink(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A file (not a folder) that has other names as well.
bool hasOtherNames(const struct stat& st) { return !S_ISDIR(st.st_mode) && st.st_nlink > 1; }

bool isMultiLinked(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && hasOtherNames(st);
}

// The entry of dir whose name equals name ignoring case; an exact match wins,
// otherwise the first in name order so that the choice does not depend on
// the directory's layout. Links count as entries whether or not they lead
// anywhere, so that a broken one is never taken for a free name.
bool findEntry(const std::string& dir, const std::string& name, std::string& found) {
    if (entryExists(dir + "/" + name)) {
        found = name;
        return true;
    }
    DIR* d = opendir(dir.c_str());
    if (!d) return false;
    bool any = false;
    while (struct dirent* e = readdir(d)) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
        if (strcasecmp(e->d_name, name.c_str()) == 0 && (!any || found > e->d_name)) {
            found = e->d_name;
            any = true;
        }
    }
    closedir(d);
    return any;
}

std::string canonicalRoot() {
    const std::string& root = world().root;
    if (root.empty()) return std::string();
    char buf[PATH_MAX];
    if (!realpath(root.c_str(), buf)) return std::string();
    return buf;
}

bool underRoot(const std::string& root, const std::string& real) {
    return real == root ||
           (real.size() > root.size() && real.compare(0, root.size(), root) == 0 && real[root.size()] == '/');
}

// The real path of an existing entry when it lies inside root (links
// followed all the way); empty when it does not, or leads nowhere.
std::string realInsideRoot(const std::string& root, const std::string& path) {
    char buf[PATH_MAX];
    if (!realpath(path.c_str(), buf)) return std::string();
    return underRoot(root, buf) ? std::string(buf) : std::string();
}

// A link on the way that leads out of the tree, or nowhere, is a problem of
// the installation: it is reported, once per path and link.
void reportLinkOut(const std::string& hostPath, const std::string& link) {
    static std::set<std::string> told;
    const std::string key = world().root + "|" + hostPath + "|" + link;
    if (!told.insert(key).second) return;
    world().report(hostPath, 0, "refused: the link " + link + " leads out of the installation tree or nowhere");
}

void reportMultiLinked(const std::string& hostPath, const std::string& file) {
    static std::set<std::string> told;
    const std::string key = world().root + "|" + file;
    if (!told.insert(key).second) return;
    world().report(hostPath, 0, "refused: the file " + file + " has more than one link and may lie outside the installation tree");
}

// Windows-style wildcard match, ignoring case: '*' any run, '?' one character.
bool wildcardMatch(const char* pat, const char* s) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*s) {
        if (*pat == '*') {
            star = pat++;
            resume = s;
        } else if (*pat == '?' || (*pat && tolower((unsigned char)*pat) == tolower((unsigned char)*s))) {
            pat++;
            s++;
        } else if (star) {
            pat = star + 1;
            s = ++resume;
        } else {
            return false;
        }
    }
    while (*pat == '*') pat++;
    return *pat == 0;
}

DWORD attributesOf(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
    return S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

struct FindState {
    std::vector<WIN32_FIND_DATAA> entries;
    size_t next = 0;
};

std::set<FindState*>& findStates() {
    static std::set<FindState*> states;
    return states;
}

}  // namespace

std::string resolvePath(const std::string& hostPath, bool forWrite) {
    std::vector<std::string> parts;
    if (!splitHostPath(hostPath, parts)) return std::string();
    std::string root = canonicalRoot();
    if (root.empty()) return std::string();
    // cur is always a real path inside the root: every link on the way is
    // followed here and must lead to an entry inside the root.
    std::string cur = root;
    for (size_t i = 0; i < parts.size(); i++) {
        bool last = i + 1 == parts.size();
        if (!isDirectory(cur)) return std::string();
        std::string found;
        const std::string& part = parts[i];
        if (findEntry(cur, part, found)) {
            cur += "/" + found;
        } else if (last && !forWrite && part.size() > 4 && !strcasecmp(part.c_str() + part.size() - 4, ".dll") &&
                   findEntry(cur, libraryFileName(part), found)) {
            cur += "/" + found;  // a library named X.dll is the file X.so here
        } else if (forWrite && last) {
            return cur + "/" + parts[i];  // a new file in a real folder of the tree
        } else {
            return std::string();
        }
        if (isLink(cur)) {
            std::string real = realInsideRoot(root, cur);
            if (real.empty()) {
                reportLinkOut(hostPath, cur.substr(root.size() + 1));
                return std::string();
            }
            cur = real;
        }
        if (isMultiLinked(cur)) {
            reportMultiLinked(hostPath, cur.substr(root.size() + 1));
            return std::string();
        }
    }
    return cur;
}

// Reads a file of the platform (not a host path) into lines.
bool readFileLines(const std::string& path, std::vector<std::string>& lines, size_t maxLine) {
    lines.clear();
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    // Room for one character past the limit and a CR before the LF.
    const size_t keep = maxLine ? maxLine + 2 : std::string::npos;
    std::string cur;
    bool any = false;
    auto endLine = [&] {
        while (!cur.empty() && cur.back() == '\r') cur.pop_back();
        if (maxLine && cur.size() > maxLine + 1) cur.resize(maxLine + 1);
        lines.push_back(cur);
        cur.clear();
        any = false;
    };
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
        for (size_t i = 0; i < n; i++) {
            if (buf[i] == '\n') {
                endLine();
                continue;
            }
            any = true;
            if (cur.size() < keep) cur += buf[i];
        }
    }
    if (any) endLine();
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

bool readLines(const std::string& hostPath, std::vector<std::string>& lines, size_t maxLine) {
    lines.clear();
    std::string path = resolvePath(hostPath);
    if (path.empty()) return false;
    return readFileLines(path, lines, maxLine);
}

}  // namespace sim

using sim::findStates;
using sim::FindState;

FILE* HostFileOpen(LPCSTR path, LPCSTR mode) {
    if (!path || !mode) {
        errno = EINVAL;
        return nullptr;
    }
    // Keep the standard mode letters only (the platform's "t" text flag has
    // no meaning here).
    char m[8];
    size_t n = 0;
    bool write = false;
    for (const char* c = mode; *c && n + 1 < sizeof m; c++) {
        if (strchr("rwab+", *c)) m[n++] = *c;
        if (strchr("wa+", *c)) write = true;
    }
    m[n] = 0;
    if (n == 0 || !strchr("rwa", m[0])) {
        errno = EINVAL;
        return nullptr;
    }
    std::string resolved = sim::resolvePath(path, write);
    if (resolved.empty() || sim::isDirectory(resolved)) {
        errno = ENOENT;
        return nullptr;
    }
    // The resolved path holds no link; one put in its place since is not
    // followed. A file that has gained another name since is refused before
    // anything is cut off it.
    const bool plus = strchr(m, '+') != nullptr;
    int flags = O_CLOEXEC | O_NOFOLLOW;
    if (m[0] == 'r')
        flags |= plus ? O_RDWR : O_RDONLY;
    else
        flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | (m[0] == 'w' ? 0 : O_APPEND);
    int fd = open(resolved.c_str(), flags, 0666);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || sim::hasOtherNames(st) ||
        (m[0] == 'w' && ftruncate(fd, 0) != 0)) {
        close(fd);
        errno = ENOENT;
        return nullptr;
    }
    FILE* f = fdopen(fd, m);
    if (!f) close(fd);
    return f;
}

int HostFileReplace(const char* from, const char* to) {
    if (!from || !to) {
        errno = EINVAL;
        return -1;
    }
    // Both ends are resolved by the same rules as any file: nothing outside
    // the tree is replaced, and no file with other names.
    std::string src = sim::resolvePath(from);
    std::string dst = sim::resolvePath(to, true);
    struct stat st;
    if (src.empty() || dst.empty() || sim::isDirectory(dst) || lstat(src.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        errno = ENOENT;
        return -1;
    }
    return rename(src.c_str(), dst.c_str());
}

DWORD GetFileAttributesA(LPCSTR path) {
    if (!path) return INVALID_FILE_ATTRIBUTES;
    std::string resolved = sim::resolvePath(path);
    if (resolved.empty()) return INVALID_FILE_ATTRIBUTES;
    return sim::attributesOf(resolved);
}

HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data) {
    if (!pattern || !data) return INVALID_HANDLE_VALUE;
    std::string p = pattern;
    size_t sep = p.find_last_of("\\/");
    std::string dirPart = sep == std::string::npos ? std::string() : p.substr(0, sep);
    std::string namePat = sep == std::string::npos ? p : p.substr(sep + 1);
    if (namePat.empty() || dirPart.find_first_of("*?") != std::string::npos) return INVALID_HANDLE_VALUE;
    std::string dir;
    if (dirPart.empty()) {
        dir = sim::canonicalRoot();
    } else {
        dir = sim::resolvePath(dirPart);
    }
    if (dir.empty() || !sim::isDirectory(dir)) return INVALID_HANDLE_VALUE;

    const std::string root = sim::canonicalRoot();
    std::unique_ptr<FindState> st(new FindState);
    DIR* d = opendir(dir.c_str());
    if (!d) return INVALID_HANDLE_VALUE;
    while (struct dirent* e = readdir(d)) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
        if (strlen(e->d_name) >= MAX_PATH) continue;  // not a name the platform could hold
        if (!sim::wildcardMatch(namePat.c_str(), e->d_name)) continue;
        WIN32_FIND_DATAA fd;
        memset(&fd, 0, sizeof fd);
        std::string full = dir + "/" + e->d_name;
        // A link that leads out of the tree, or nowhere, is not listed.
        if (sim::isLink(full) && sim::realInsideRoot(root, full).empty()) {
            sim::reportLinkOut(pattern, full.substr(root.size() + 1));
            continue;
        }
        if (sim::isMultiLinked(full)) {
            sim::reportMultiLinked(pattern, full.substr(root.size() + 1));
            continue;
        }
        struct stat sb;
        if (stat(full.c_str(), &sb) != 0) continue;
        fd.dwFileAttributes = S_ISDIR(sb.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
        fd.nFileSizeLow = (DWORD)(sb.st_size & 0xFFFFFFFFu);
        snprintf(fd.cFileName, sizeof fd.cFileName, "%s", e->d_name);
        st->entries.push_back(fd);
    }
    closedir(d);
    if (st->entries.empty()) return INVALID_HANDLE_VALUE;
    *data = st->entries[0];
    st->next = 1;
    FindState* raw = st.release();
    findStates().insert(raw);
    return raw;
}

BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data) {
    FindState* st = static_cast<FindState*>(find);
    if (!data || !findStates().count(st)) return FALSE;
    if (st->next >= st->entries.size()) return FALSE;
    *data = st->entries[st->next++];
    return TRUE;
}

BOOL FindClose(HANDLE find) {
    FindState* st = static_cast<FindState*>(find);
    if (!findStates().erase(st)) return FALSE;
    delete st;
    return TRUE;
}
