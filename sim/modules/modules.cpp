// Vessel class files and libraries: reading Config\Vessels\<Class>.cfg,
// loading vessel modules and other libraries with dlopen and calling their
// entry points as the host does, and the class-file item readers.
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "sim/world/core.h"

namespace sim {
namespace {

bool endsWithNoCase(const std::string& s, const char* suffix) {
    size_t n = strlen(suffix);
    return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

// Class files handed to clbkSetClassCaps as FILEHANDLEs.
std::set<const ClassConfig*>& openConfigs() {
    static std::set<const ClassConfig*> s;
    return s;
}

// Paths of the open libraries in the order they were opened.
std::vector<std::string>& loadOrder() {
    static std::vector<std::string> o;
    return o;
}

Module* findByPath(const std::string& path) {
    auto it = world().modules.find(path);
    return it == world().modules.end() ? nullptr : it->second.get();
}

// Checks a library file before it is mapped: a file cut short (a broken
// download, a full disk) would be mapped past its end, and the first touch
// of the missing pages kills the process. True when the file is a shared
// object of this platform whose header, program headers and loaded
// segments all lie inside it; otherwise false with the reason.
bool checkLibraryFile(const std::string& path, std::string& why) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot open " + path;
        return false;
    }
    struct stat st;
    ElfW(Ehdr) eh;
    bool ok = fstat(fd, &st) == 0 && pread(fd, &eh, sizeof eh, 0) == (ssize_t)sizeof eh;
    const unsigned long long size = ok ? (unsigned long long)st.st_size : 0;
    if (!ok || memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
        eh.e_type != ET_DYN) {
        why = "not a shared library of this platform";
    } else if (eh.e_phentsize != sizeof(ElfW(Phdr)) || eh.e_phnum == 0 ||
               (unsigned long long)eh.e_phoff + (unsigned long long)eh.e_phnum * sizeof(ElfW(Phdr)) > size) {
        why = "the file is cut short (" + std::to_string(size) + " bytes): its program headers lie past its end";
    } else if (eh.e_shoff && (unsigned long long)eh.e_shoff + (unsigned long long)eh.e_shnum * eh.e_shentsize > size) {
        // The section headers come last: a file without them was cut short.
        why = "the file is cut short (" + std::to_string(size) + " bytes): its section headers lie past its end";
    } else {
        for (int i = 0; i < eh.e_phnum && why.empty(); i++) {
            ElfW(Phdr) ph;
            if (pread(fd, &ph, sizeof ph, (off_t)(eh.e_phoff + (unsigned long long)i * sizeof ph)) != (ssize_t)sizeof ph) {
                why = "cannot read its program headers";
            } else if (ph.p_type == PT_LOAD && (unsigned long long)ph.p_offset + ph.p_filesz > size) {
                why = "the file is cut short (" + std::to_string(size) + " bytes): a segment ends at byte " +
                      std::to_string((unsigned long long)ph.p_offset + ph.p_filesz);
            }
        }
    }
    close(fd);
    return why.empty();
}

// Opens a library file (a resolved path) once and calls its entry with
// DLL_PROCESS_ATTACH. The record is in the world before the entry runs, so
// that GetProcAddress on the handle works from inside it.
Module* openLibrary(const std::string& name, const std::string& path, std::string& error) {
    if (Module* m = findByPath(path)) return m;
    if (!checkLibraryFile(path, error)) return nullptr;
    dlerror();
#ifdef ORLAQ_KEEP_MODULES_MAPPED
    // A closed module keeps its code and data mapped (fuzz builds).
    void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
#else
    void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
    if (!dl) {
        const char* e = dlerror();
        error = std::string(e ? e : "dlopen failed");
        return nullptr;
    }
    auto rec = std::make_unique<Module>();
    Module* m = rec.get();
    m->name = name;
    m->path = path;
    m->dl = dl;
    m->ovcInit = reinterpret_cast<OvcInitFunc>(dlsym(dl, "ovcInit"));
    m->ovcExit = reinterpret_cast<OvcExitFunc>(dlsym(dl, "ovcExit"));
    m->initModule = reinterpret_cast<InitModuleFunc>(dlsym(dl, "InitModule"));
    m->dllMain = reinterpret_cast<DllMainFunc>(dlsym(dl, "DllMain"));
    world().modules[path] = std::move(rec);
    loadOrder().push_back(path);
    if (m->dllMain) m->dllMain(reinterpret_cast<HINSTANCE>(m), DLL_PROCESS_ATTACH, nullptr);
    return m;
}

void closeLibrary(Module* m) {
    std::string path = m->path;
    auto& o = loadOrder();
    auto it = std::find(o.begin(), o.end(), path);
    if (it == o.end()) return;  // already being closed (an exit function freeing it again)
    o.erase(it);
    if (m->dllMain) m->dllMain(reinterpret_cast<HINSTANCE>(m), DLL_PROCESS_DETACH, nullptr);
    void* dl = m->dl;
    world().modules.erase(path);
    if (dl) dlclose(dl);
}

Module* fromHandle(HMODULE h) {
    if (!h) return nullptr;
    for (const auto& p : world().modules)
        if (reinterpret_cast<HMODULE>(p.second.get()) == h) return p.second.get();
    return nullptr;
}

const ClassConfig* configOf(FILEHANDLE f) {
    const ClassConfig* c = static_cast<const ClassConfig*>(f);
    return openConfigs().count(c) ? c : nullptr;
}

}  // namespace

const std::string* ClassConfig::get(const std::string& key) const {
    for (const auto& kv : items)
        if (strcasecmp(kv.first.c_str(), key.c_str()) == 0) return &kv.second;
    return nullptr;
}

bool readClassConfig(const std::string& cls, ClassConfig& cfg) {
    cfg = ClassConfig();
    if (cls.empty()) return false;
    const std::string candidates[] = {"Config\\Vessels\\" + cls + ".cfg", "Config\\" + cls + ".cfg"};
    for (const std::string& c : candidates) {
        std::string path = resolvePath(c);
        if (path.empty()) continue;
        std::vector<std::string> lines;
        if (!readFileLines(path, lines)) continue;
        cfg.path = path;
        for (const std::string& raw : lines) {
            std::string l = raw.substr(0, raw.find(';'));
            size_t eq = l.find('=');
            if (eq == std::string::npos) continue;
            std::string key = trimText(l.substr(0, eq));
            if (key.empty()) continue;
            cfg.items.push_back({key, trimText(l.substr(eq + 1))});
        }
        return true;
    }
    return false;
}

std::string libraryFileName(const std::string& hostName) {
    std::string n = trimText(hostName);
    for (const char* suffix : {".dll", ".so"})
        if (endsWithNoCase(n, suffix)) {
            n.resize(n.size() - strlen(suffix));
            break;
        }
    return n + ".so";
}

Module* loadModule(const std::string& name, std::string& error) {
    error.clear();
    std::string file = libraryFileName(name);
    std::string path = resolvePath("Modules\\" + file);
    if (path.empty()) {
        error = "Could not load vessel module " + name + ": no file Modules\\" + file;
        return nullptr;
    }
    Module* m = findByPath(path);
    if (!m) {
        std::string why;
        m = openLibrary(name, path, why);
        if (!m) {
            error = "Could not load vessel module " + name + ": " + why;
            return nullptr;
        }
    }
    if (!m->vesselModule) {
        m->vesselModule = true;
        m->refs++;
        m->initHandle = reinterpret_cast<HINSTANCE>(m);
        if (m->initModule) m->initModule(m->initHandle);
    }
    if (!m->ovcInit) {
        error = "Could not load vessel module " + name + ": it exports no ovcInit";
        return nullptr;
    }
    return m;
}

void unloadModules() {
    // No vessel may outlive the code of its class.
    World& w = world();
    for (bool again = true; again;) {
        again = false;
        for (auto it = w.vessels.rbegin(); it != w.vessels.rend(); ++it)
            if ((*it)->module) {
                destroyVessel(it->get());
                again = true;
                break;
            }
    }
    // Last loaded first; an exit function may free libraries of its own.
    while (!loadOrder().empty()) {
        Module* m = findByPath(loadOrder().back());
        if (m)
            closeLibrary(m);
        else
            loadOrder().pop_back();
    }
    world().modules.clear();
}

void* moduleSymbol(const std::string& moduleName, const char* symbol) {
    if (!symbol) return nullptr;
    std::string file = libraryFileName(moduleName);
    for (const auto& p : world().modules) {
        const Module& m = *p.second;
        if (m.dl && strcasecmp(libraryFileName(m.name).c_str(), file.c_str()) == 0) return dlsym(m.dl, symbol);
    }
    return nullptr;
}

FILEHANDLE classFileHandle(ClassConfig* cfg, bool open) {
    if (open)
        openConfigs().insert(cfg);
    else
        openConfigs().erase(cfg);
    return cfg;
}

}  // namespace sim

// --- Libraries loaded by modules ---------------------------------------------------

HMODULE LoadLibraryA(LPCSTR fileName) {
    if (!fileName || !*fileName) return nullptr;
    std::string path = sim::resolvePath(sim::libraryFileName(fileName));
    if (path.empty()) return nullptr;
    std::string error;
    sim::Module* m = sim::openLibrary(fileName, path, error);
    if (!m) {
        sim::world().report(fileName, 0, "cannot load library: " + error);
        return nullptr;
    }
    m->refs++;
    return reinterpret_cast<HMODULE>(m);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    sim::Module* m = sim::fromHandle(module);
    if (!m || !m->dl || !procName) return nullptr;
    return reinterpret_cast<FARPROC>(dlsym(m->dl, procName));
}

BOOL FreeLibrary(HMODULE module) {
    sim::Module* m = sim::fromHandle(module);
    if (!m) return FALSE;
    if (--m->refs <= 0) sim::closeLibrary(m);
    return TRUE;
}

// --- Class file items ----------------------------------------------------------------

bool oapiReadItem_string(FILEHANDLE f, char* item, char* string) {
    const sim::ClassConfig* c = sim::configOf(f);
    if (!c || !item || !string) return false;
    const std::string* v = c->get(item);
    if (!v) return false;
    // The host's item strings are at most 255 characters.
    const size_t kItemStringSize = 256;
    snprintf(string, kItemStringSize, "%s", v->c_str());
    return true;
}

bool oapiReadItem_float(FILEHANDLE f, char* item, double& d) {
    const sim::ClassConfig* c = sim::configOf(f);
    if (!c || !item) return false;
    const std::string* v = c->get(item);
    if (!v || v->empty()) return false;
    char* end = nullptr;
    double x = strtod(v->c_str(), &end);
    if (end == v->c_str() || !std::isfinite(x)) return false;
    d = x;
    return true;
}

bool oapiReadItem_int(FILEHANDLE f, char* item, int& i) {
    const sim::ClassConfig* c = sim::configOf(f);
    if (!c || !item) return false;
    const std::string* v = c->get(item);
    if (!v || v->empty()) return false;
    char* end = nullptr;
    long x = strtol(v->c_str(), &end, 10);
    if (end == v->c_str() || x < INT_MIN || x > INT_MAX) return false;
    i = (int)x;
    return true;
}

bool oapiReadItem_bool(FILEHANDLE f, char* item, bool& b) {
    const sim::ClassConfig* c = sim::configOf(f);
    if (!c || !item) return false;
    const std::string* v = c->get(item);
    if (!v) return false;
    if (strcasecmp(v->c_str(), "true") == 0) {
        b = true;
        return true;
    }
    if (strcasecmp(v->c_str(), "false") == 0) {
        b = false;
        return true;
    }
    return false;
}
