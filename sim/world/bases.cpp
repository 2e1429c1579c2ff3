// Surface bases: the simulator's base files of the installation tree
// (Config/<body>/Base/<name>.cfg: Name, Location and the landing pads of the
// object list), and the host's own table for bases without a file.
#include <dirent.h>
#include <strings.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "sim/world/core.h"

namespace sim {
namespace {

struct BaseFile {
    std::string name;
    double lng = 0, lat = 0;       // degrees
    std::vector<VECTOR3> pads;     // pad centres in the base's frame (m)
};

bool endsWithCfg(const std::string& n) { return n.size() > 4 && strcasecmp(n.c_str() + n.size() - 4, ".cfg") == 0; }

// "Key = value" of a base file line, the key matched in any case.
bool keyValue(const std::string& line, const char* key, std::string& value) {
    size_t eq = line.find('=');
    if (eq == std::string::npos || strcasecmp(trimText(line.substr(0, eq)).c_str(), key) != 0) return false;
    value = trimText(line.substr(eq + 1));
    return true;
}

// One base file; false when it holds no location.
bool readBaseFile(const std::string& path, const std::string& stem, BaseFile& b) {
    std::vector<std::string> lines;
    if (!readFileLines(path, lines, 255)) return false;
    b = BaseFile();
    b.name = stem;
    bool located = false, objects = false, inPad = false;
    for (std::string l : lines) {
        size_t c = l.find(';');
        if (c != std::string::npos) l.resize(c);
        l = trimText(l);
        if (l.empty()) continue;
        std::vector<std::string> w = splitWords(l);
        std::string value;
        if (!objects) {
            if (keyValue(l, "Name", value) && !value.empty()) {
                b.name = value;
            } else if (keyValue(l, "Location", value)) {
                std::vector<std::string> t = splitWords(value);
                located = t.size() >= 2 && parseNumber(t[0], b.lng) && parseNumber(t[1], b.lat) &&
                          std::fabs(b.lat) <= 90 && std::fabs(b.lng) <= 360;
            } else if (strcasecmp(w[0].c_str(), "BEGIN_OBJECTLIST") == 0) {
                objects = true;
            }
            continue;
        }
        if (strcasecmp(w[0].c_str(), "END_OBJECTLIST") == 0) {
            objects = false;
            continue;
        }
        // Pad models LPAD1 to LPAD4 begin a pad's block; its POS until END.
        const std::string& k = w[0];
        if (!inPad && k.size() == 5 && strncasecmp(k.c_str(), "LPAD", 4) == 0 && k[4] >= '1' && k[4] <= '4') {
            inPad = true;
            b.pads.push_back(VECTOR3{});
        } else if (inPad && strcasecmp(k.c_str(), "END") == 0) {
            inPad = false;
        } else if (inPad && strcasecmp(k.c_str(), "POS") == 0 && w.size() == 4) {
            VECTOR3 p;
            if (parseNumber(w[1], p.x) && parseNumber(w[2], p.y) && parseNumber(w[3], p.z) && positionHeld(p))
                b.pads.back() = p;
        }
    }
    return located;
}

// The base files of a body under the installation root, read once per
// folder.
const std::vector<BaseFile>& baseFiles(const Body* body) {
    static std::map<std::string, std::vector<BaseFile>> cache;
    const std::string dir = resolvePath(std::string("Config\\") + body->name + "\\Base");
    auto it = cache.find(dir);
    if (it != cache.end()) return it->second;
    std::vector<BaseFile>& files = cache[dir];
    if (dir.empty()) return files;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (!endsWithCfg(n)) continue;
            BaseFile b;
            if (readBaseFile(dir + "/" + n, n.substr(0, n.size() - 4), b)) files.push_back(b);
        }
        closedir(d);
    }
    return files;
}

}  // namespace

BasePlace placeAtBase(const Body* body, const std::string& name, int pad, double& lng, double& lat, int& pads) {
    pads = 0;
    if (!body) body = earthBody();
    for (const BaseFile& b : baseFiles(body)) {
        if (strcasecmp(b.name.c_str(), name.c_str()) != 0) continue;
        lng = b.lng * RAD;
        lat = b.lat * RAD;
        pads = (int)b.pads.size();
        if (pad < 1) return BasePlace::Base;
        if (pad > pads) return BasePlace::NoPad;
        // The pad's centre, x north-south and z east-west in the base's frame.
        const VECTOR3& p = b.pads[(size_t)pad - 1];
        const double c = std::cos(lat);
        lat -= p.x / body->radius;
        if (c > 1e-6) lng += p.z / (body->radius * c);
        return BasePlace::Pad;
    }
    if (!findBase(body, name, lng, lat)) return BasePlace::NoBase;
    // A base of the host's own table: pad n stands n × 100 m east.
    padPosition(body, lng, lat, pad, lng, lat);
    pads = -1;
    return pad < 1 ? BasePlace::Base : BasePlace::Pad;
}

}  // namespace sim
