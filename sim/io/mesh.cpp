// Mesh files (.msh, the simulator's text format) and the mesh functions.
//
// A mesh handle is a pointer to a Mesh of the world's mesh store. Meshes
// loaded with oapiLoadMesh belong to the caller (a new copy each call);
// oapiLoadMeshGlobal shares one mesh per name for the whole session. A
// vessel's mesh slots point at meshes of the store, so a mesh deleted while a
// vessel still shows it is kept until the world is reset.
//
// Group indices into the mesh's lists: MtrlIdx and TexIdx are 0-based, with
// (DWORD)-1 for none (the file gives them 1-based, 0 for none).
// oapiGetTextureHandle takes the texture index 1-based, as the host does.
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/Orbitersdk.h"
#include "sim/host.h"

namespace sim {
namespace {

const DWORD kNone = (DWORD)-1;

struct MeshLine {
    std::string text;
    int no;
};

// The loader's way with keywords: a case-insensitive prefix of the line,
// its numbers read right after it. Returns the text after the keyword, or
// null when the line does not start with it.
const char* after(const std::string& line, const char* kw) {
    size_t n = strlen(kw);
    return strncasecmp(line.c_str(), kw, n) == 0 ? line.c_str() + n : nullptr;
}

// Whole numbers at the start of a text, one after another as sscanf reads
// them; stops at the first text that is not one. Returns how many were read.
size_t leadingInts(const char* s, long* out, size_t max, int base = 10) {
    size_t n = 0;
    while (s && n < max) {
        char* end = nullptr;
        errno = 0;
        long v = base == 16 ? (long)strtoul(s, &end, 16) : strtol(s, &end, base);
        if (end == s || errno == ERANGE) break;
        out[n++] = v;
        s = end;
    }
    return n;
}

// One number as strtod reads it from s (the line ends at stop), where it
// ends in end (s when there is none). Plain decimals, most of a mesh, go
// through from_chars, many times faster; what it does not take as strtod
// would (hex, out of range, a sign after '+') is read by strtod itself.
double readReal(const char* s, const char* stop, const char*& end) {
    const char* p = s;
    while (p < stop && std::isspace((unsigned char)*p)) p++;
    const bool plus = p < stop && *p == '+';
    const char* q = p + (plus ? 1 : 0);
    const char* digits = q + (q < stop && *q == '-' ? 1 : 0);
    const bool hex = stop - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if (!hex && !(plus && q < stop && (*q == '+' || *q == '-'))) {
        double v = 0;
        auto r = std::from_chars(q, stop, v);
        if (r.ec == std::errc() && r.ptr != q) {
            end = r.ptr;
            return v;
        }
    }
    char* e = nullptr;
    double v = strtod(s, &e);
    end = e;
    return v;
}

// The same for real numbers; a number that is not finite ends the reading
// and is flagged, since no mesh value may be one.
size_t leadingReals(const char* s, double* out, size_t max, bool& notFinite) {
    size_t n = 0;
    notFinite = false;
    const char* stop = s ? s + std::strlen(s) : nullptr;
    while (s && n < max) {
        const char* end = nullptr;
        double v = readReal(s, stop, end);
        if (end == s) break;
        if (!std::isfinite(v)) {
            notFinite = true;
            break;
        }
        out[n++] = v;
        s = end;
    }
    return n;
}

// Normals of the vertices that had none, from the triangles around them.
void computeNormals(std::vector<NTVERTEX>& vtx, const std::vector<WORD>& idx, const std::vector<bool>& missing) {
    std::vector<VECTOR3> sum(vtx.size(), VECTOR3{});
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const NTVERTEX &a = vtx[idx[t]], &b = vtx[idx[t + 1]], &c = vtx[idx[t + 2]];
        VECTOR3 n = crossp(_V(b.x - a.x, b.y - a.y, b.z - a.z), _V(c.x - a.x, c.y - a.y, c.z - a.z));
        for (int k = 0; k < 3; k++) sum[idx[t + k]] += n;
    }
    for (size_t i = 0; i < vtx.size(); i++) {
        if (!missing[i]) continue;
        double l = length(sum[i]);
        if (!(l > 0)) continue;
        vtx[i].nx = (float)(sum[i].x / l);
        vtx[i].ny = (float)(sum[i].y / l);
        vtx[i].nz = (float)(sum[i].z / l);
    }
}

class Parser {
public:
    Parser(const std::vector<std::string>& raw, Mesh& m, std::string& err) : mesh(m), error(err) {
        for (size_t i = 0; i < raw.size(); i++) {
            std::string l = raw[i];
            if (l.size() > kMaxLine) l.resize(kMaxLine);  // the loader reads lines of up to 255 characters
            if (i > 0) {
                size_t c = l.find(';');
                if (c != std::string::npos) l.resize(c);
            }
            l = trimText(l);
            if (!l.empty()) lines.push_back({l, (int)i + 1});
        }
    }

    bool run() {
        if (raw0() != "MSHX1") return fail(1, "the first line is not MSHX1");
        pos = 1;
        // Before GROUPS a STATICMESH line may make every group static.
        if (pos < lines.size() && strcasecmp(lines[pos].text.c_str(), "STATICMESH") == 0) {
            mesh.staticMesh = true;
            pos++;
        }
        const char* rest = pos < lines.size() ? after(lines[pos].text, "GROUPS") : nullptr;
        lastNo = pos < lines.size() ? lines[pos].no : (lines.empty() ? 0 : lines.back().no);
        long ngroups = 0;
        if (!rest || leadingInts(rest, &ngroups, 1) != 1) return fail(lastNo, "GROUPS n expected");
        pos++;
        if (ngroups < 0 || (unsigned long)ngroups > remaining())
            return fail(lastNo, "bad or impossible group count " + std::to_string(ngroups));
        DWORD mtrl = kNone, tex = kNone;  // inherited from the group before
        std::vector<int> mtrlLine, texLine;
        for (long g = 0; g < ngroups; g++) {
            MESHGROUP grp;
            memset(&grp, 0, sizeof grp);
            Mesh::GroupInfo info;
            info.isStatic = mesh.staticMesh;
            std::vector<NTVERTEX> vtx;
            std::vector<WORD> idx;
            int mtrlAt = 0, texAt = 0;
            if (!readGroup((unsigned long)g, grp, info, vtx, idx, mtrl, tex, mtrlAt, texAt)) return false;
            grp.MtrlIdx = mtrl;
            grp.TexIdx = tex;
            // Groups without geometry are dropped, as the simulator does.
            if (vtx.empty() || idx.empty()) continue;
            mesh.groups.push_back(grp);
            mesh.info.push_back(info);
            mesh.vtx.push_back(std::move(vtx));
            mesh.idx.push_back(std::move(idx));
            mtrlLine.push_back(mtrlAt);
            texLine.push_back(texAt);
        }
        if (!readMaterials()) return false;
        if (!readTextures()) return false;
        if (pos < lines.size()) return fail(lines[pos].no, "unexpected line after the mesh: " + lines[pos].text.substr(0, 40));
        for (size_t g = 0; g < mesh.groups.size(); g++) {
            const MESHGROUP& grp = mesh.groups[g];
            if (grp.MtrlIdx != kNone && grp.MtrlIdx >= mesh.materials.size())
                return fail(mtrlLine[g], "material " + std::to_string(grp.MtrlIdx + 1) + " of group " +
                                             std::to_string(g) + " does not exist");
            if (grp.TexIdx != kNone && grp.TexIdx >= mesh.textures.size())
                return fail(texLine[g], "texture " + std::to_string(grp.TexIdx + 1) + " of group " + std::to_string(g) +
                                            " does not exist");
        }
        mesh.textureSurfaces.assign(mesh.textures.size(), nullptr);
        linkMeshGroups(mesh);
        return true;
    }

private:
    static const size_t kMaxLine = 255;
    Mesh& mesh;
    std::string& error;
    std::vector<MeshLine> lines;
    size_t pos = 0;
    int lastNo = 0;

    std::string raw0() const { return lines.empty() || lines[0].no != 1 ? std::string() : lines[0].text; }
    size_t remaining() const { return lines.size() - pos; }

    bool fail(int no, const std::string& text) {
        error = "line " + std::to_string(no) + ": " + text;
        return false;
    }

    bool next(std::vector<std::string>& t) {
        if (pos >= lines.size()) {
            lastNo = lines.empty() ? 0 : lines.back().no;
            return false;
        }
        lastNo = lines[pos].no;
        t = splitWords(lines[pos++].text);
        return true;
    }

    // The next line's text, or null at the end of the file.
    const std::string* nextLine() {
        if (pos >= lines.size()) {
            lastNo = lines.empty() ? 0 : lines.back().no;
            return nullptr;
        }
        lastNo = lines[pos].no;
        return &lines[pos++].text;
    }

    // The lines of group g before its GEOM line (label, flags, material and
    // texture); rest is then the text after GEOM.
    bool readGroupHeader(const std::string& which, MESHGROUP& grp, Mesh::GroupInfo& info, DWORD& mtrl, DWORD& tex,
                         int& mtrlAt, int& texAt, bool& noNormal, const char*& rest) {
        for (;;) {
            const std::string* l = nextLine();
            if (!l) return fail(lastNo, "GEOM expected" + which);
            long n[2];
            if ((rest = after(*l, "GEOM"))) return true;
            if ((rest = after(*l, "LABEL"))) {
                info.label = trimText(rest);
            } else if (after(*l, "TEXWRAP")) {
                // Texture wrapping does not matter here.
            } else if (after(*l, "NONORMAL")) {
                noNormal = true;
            } else if (after(*l, "FLIP")) {
                info.flip = true;
            } else if (after(*l, "STATIC")) {
                info.isStatic = true;
                info.dynamic = false;
            } else if (after(*l, "DYNAMIC")) {
                info.dynamic = true;
                info.isStatic = false;
            } else if ((rest = after(*l, "MATERIAL")) || (rest = after(*l, "TEXTURE"))) {
                bool isMtrl = after(*l, "MATERIAL") != nullptr;
                if (leadingInts(rest, n, 1) != 1 || n[0] < 0 || n[0] > 0xFFFFFF)
                    return fail(lastNo, std::string("bad ") + (isMtrl ? "MATERIAL" : "TEXTURE") + " line" + which);
                (isMtrl ? mtrl : tex) = n[0] == 0 ? kNone : (DWORD)(n[0] - 1);
                (isMtrl ? mtrlAt : texAt) = lastNo;
            } else if ((rest = after(*l, "FLAG"))) {
                if (leadingInts(rest, n, 1, 16) != 1 || n[0] < 0 || n[0] > 0xFFFFFFFFl)
                    return fail(lastNo, "bad FLAG line" + which);
                grp.UsrFlag = (DWORD)n[0];
            } else if ((rest = after(*l, "ZBIAS"))) {
                if (leadingInts(rest, n, 1) != 1 || n[0] < 0 || n[0] > 0xFFFF) return fail(lastNo, "bad ZBIAS line" + which);
                grp.zBias = (WORD)n[0];
            } else {
                return fail(lastNo, "unknown line" + which + ": " + l->substr(0, 40));
            }
        }
    }

    // x y z nx ny nz u v, or x y z u v in a NONORMAL group; numbers the
    // line leaves out are 0, and the vertices whose normal it leaves out are
    // marked in missingNormal. The caller made sure the lines are there.
    bool readVertices(const std::string& which, bool noNormal, std::vector<NTVERTEX>& vtx,
                      std::vector<bool>& missingNormal, bool& anyMissing) {
        missingNormal.assign(vtx.size(), noNormal);
        anyMissing = noNormal;
        for (size_t i = 0; i < vtx.size(); i++) {
            const std::string* l = nextLine();
            double d[8] = {0, 0, 0, 0, 0, 0, 0, 0};
            bool notFinite = false;
            size_t n = leadingReals(l->c_str(), d, noNormal ? 5 : 8, notFinite);
            if (notFinite) return fail(lastNo, "a vertex value is not a finite number" + which);
            if (n < 3) return fail(lastNo, "vertex line needs at least x y z" + which);
            NTVERTEX& p = vtx[i];
            p.x = (float)d[0];
            p.y = (float)d[1];
            p.z = (float)d[2];
            if (noNormal) {
                p.tu = (float)d[3];
                p.tv = (float)d[4];
                continue;
            }
            p.nx = (float)d[3];
            p.ny = (float)d[4];
            p.nz = (float)d[5];
            p.tu = (float)d[6];
            p.tv = (float)d[7];
            if (n < 6) {
                missingNormal[i] = true;
                anyMissing = true;
            }
        }
        return true;
    }

    // nt triangle lines of three vertex indices below nv; a FLIP group turns
    // each triangle's winding. The caller made sure the lines are there.
    bool readTriangles(const std::string& which, unsigned long nt, unsigned long nv, bool flip,
                       std::vector<WORD>& idx) {
        idx.resize(nt * 3);
        for (unsigned long i = 0; i < nt; i++) {
            const std::string* l = nextLine();
            long x[3];
            if (leadingInts(l->c_str(), x, 3) != 3) return fail(lastNo, "triangle line needs 3 indices" + which);
            for (int k = 0; k < 3; k++) {
                if (x[k] < 0 || (unsigned long)x[k] >= nv)
                    return fail(lastNo, "vertex index " + std::to_string(x[k]) + " out of range" + which);
                idx[i * 3 + k] = (WORD)x[k];
            }
            if (flip) std::swap(idx[i * 3 + 1], idx[i * 3 + 2]);
        }
        return true;
    }

    bool readGroup(unsigned long g, MESHGROUP& grp, Mesh::GroupInfo& info, std::vector<NTVERTEX>& vtx,
                   std::vector<WORD>& idx, DWORD& mtrl, DWORD& tex, int& mtrlAt, int& texAt) {
        const std::string which = " in group " + std::to_string(g);
        bool noNormal = false;
        const char* rest = nullptr;
        if (!readGroupHeader(which, grp, info, mtrl, tex, mtrlAt, texAt, noNormal, rest)) return false;
        long geom[2];
        if (leadingInts(rest, geom, 2) != 2 || geom[0] < 0 || geom[0] > 65536 || geom[1] < 0)
            return fail(lastNo, "bad GEOM line" + which + " (at most 65536 vertices)");
        unsigned long nv = (unsigned long)geom[0], nt = (unsigned long)geom[1];
        if (nv + nt > remaining()) return fail(lastNo, "the file ends inside group " + std::to_string(g));
        vtx.resize(nv);
        std::vector<bool> missingNormal;
        bool anyMissing = false;
        if (!readVertices(which, noNormal, vtx, missingNormal, anyMissing)) return false;
        if (!readTriangles(which, nt, nv, info.flip, idx)) return false;
        // Normals the vertex lines left out are computed from the triangles.
        if (anyMissing) computeNormals(vtx, idx, missingNormal);
        grp.nVtx = (DWORD)nv;
        grp.nIdx = (DWORD)(nt * 3);
        return true;
    }

    bool readMaterials() {
        const char* rest = pos < lines.size() ? after(lines[pos].text, "MATERIALS") : nullptr;
        if (!rest) return true;
        nextLine();
        long n;
        if (leadingInts(rest, &n, 1) != 1 || n < 0 || (unsigned long)n > remaining() / 6)
            return fail(lastNo, "bad or impossible MATERIALS count");
        for (long i = 0; i < n; i++) mesh.materials.push_back(lines[pos++].text);
        for (long i = 0; i < n; i++) {
            const std::string* l = nextLine();
            if (!l || !after(*l, "MATERIAL")) return fail(lastNo, "MATERIAL name expected");
            // diffuse, ambient, specular (with its power), emissive
            for (int k = 0; k < 4; k++) {
                l = nextLine();
                if (!l) return fail(lastNo, "the file ends inside material " + mesh.materials[i].substr(0, 40));
                double d[5];
                bool notFinite = false;
                size_t got = leadingReals(l->c_str(), d, k == 2 ? 5 : 4, notFinite);
                if (got < 3 || notFinite) return fail(lastNo, "bad colour line in a material");
                // The first colour line is the diffuse colour.
                if (k == 0) mesh.diffuse.push_back({(float)d[0], (float)d[1], (float)d[2], got > 3 ? (float)d[3] : 1.0f});
            }
        }
        return true;
    }

    bool readTextures() {
        const char* rest = pos < lines.size() ? after(lines[pos].text, "TEXTURES") : nullptr;
        if (!rest) return true;
        nextLine();
        long n;
        if (leadingInts(rest, &n, 1) != 1 || n < 0 || (unsigned long)n > remaining())
            return fail(lastNo, "bad or impossible TEXTURES count");
        std::vector<std::string> t;
        for (long i = 0; i < n; i++) {
            next(t);
            // "name" or "name D" (a dynamic texture)
            if (t.empty() || t.size() > 2 || (t.size() == 2 && strcasecmp(t[1].c_str(), "D")))
                return fail(lastNo, "bad texture line");
            mesh.textures.push_back(t[0]);
        }
        return true;
    }
};

// Mesh names compare ignoring case and the kind of separator.
bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++) {
        char x = a[i] == '/' ? '\\' : (char)tolower((unsigned char)a[i]);
        char y = b[i] == '/' ? '\\' : (char)tolower((unsigned char)b[i]);
        if (x != y) return false;
    }
    return true;
}

bool validMesh(MESHHANDLE h) {
    if (!h) return false;
    for (const auto& m : world().meshes)
        if (m.get() == h) return true;
    return false;
}

}  // namespace

void linkMeshGroups(Mesh& m) {
    for (size_t g = 0; g < m.groups.size() && g < m.vtx.size() && g < m.idx.size(); g++) {
        m.groups[g].Vtx = m.vtx[g].empty() ? nullptr : m.vtx[g].data();
        m.groups[g].Idx = m.idx[g].empty() ? nullptr : m.idx[g].data();
        m.groups[g].nVtx = (DWORD)m.vtx[g].size();
        m.groups[g].nIdx = (DWORD)m.idx[g].size();
    }
}

bool parseMesh(const std::vector<std::string>& lines, Mesh& mesh, std::string& error) {
    Mesh fresh;
    fresh.name = mesh.name;
    fresh.global = mesh.global;
    Parser p(lines, fresh, error);
    if (!p.run()) return false;
    mesh = std::move(fresh);
    linkMeshGroups(mesh);
    return true;
}

Mesh* loadMesh(const std::string& name, bool global) {
    World& w = world();
    if (global) {
        for (const auto& m : w.meshes)
            if (m->global && sameName(m->name, name)) return m.get();
    }
    const std::string file = "Meshes\\" + name + ".msh";
    std::vector<std::string> lines;
    if (name.empty() || !readLines(file, lines)) {
        w.report(file, 0, "mesh file not found");
        return nullptr;
    }
    std::unique_ptr<Mesh> m(new Mesh);
    m->name = name;
    m->global = global;
    std::string error;
    if (!parseMesh(lines, *m, error)) {
        // "line N: ..." becomes the report's line
        int no = 0;
        std::string text = error;
        if (error.compare(0, 5, "line ") == 0) {
            no = atoi(error.c_str() + 5);
            size_t c = error.find(": ");
            if (c != std::string::npos) text = error.substr(c + 2);
        }
        w.report(file, no, "mesh not loaded: " + text);
        return nullptr;
    }
    w.meshes.push_back(std::move(m));
    return w.meshes.back().get();
}

std::vector<std::string> ownedMeshes() {
    std::vector<std::string> names;
    for (const auto& m : world().meshes)
        if (!m->global) names.push_back(m->name);
    return names;
}

}  // namespace sim

MESHHANDLE oapiLoadMesh(const char* fname) { return fname ? sim::loadMesh(fname, false) : nullptr; }

const MESHHANDLE oapiLoadMeshGlobal(const char* fname) { return fname ? sim::loadMesh(fname, true) : nullptr; }

void oapiDeleteMesh(MESHHANDLE hMesh) {
    if (!sim::validMesh(hMesh)) return;
    sim::Mesh* m = static_cast<sim::Mesh*>(hMesh);
    sim::World& w = sim::world();
    if (m->global) {
        w.report("", 0, "oapiDeleteMesh: " + m->name + " is a global mesh and stays");
        return;
    }
    // Still shown by a vessel: kept until the world is reset. A vessel whose
    // module is being let go (ovcExit, its visual gone) frees its meshes as
    // it leaves: those slots let go of the mesh.
    auto leaving = [](const sim::Vessel& v) { return v.deleted && !v.iface; };
    for (const auto& v : w.vessels)
        for (const sim::MeshSlot& s : v->meshes)
            if (s.used && s.mesh == m && !leaving(*v)) return;
    for (const auto& v : w.vessels)
        for (sim::MeshSlot& s : v->meshes)
            if (s.mesh == m) {
                s = sim::MeshSlot();
                s.used = false;
            }
    for (auto it = w.meshes.begin(); it != w.meshes.end(); ++it) {
        if (it->get() == m) {
            for (SURFHANDLE s : m->textureSurfaces)
                if (s) oapiDestroySurface(s);
            w.meshes.erase(it);
            return;
        }
    }
}

DWORD oapiMeshGroupCount(MESHHANDLE hMesh) {
    if (!sim::validMesh(hMesh)) return 0;
    return (DWORD) static_cast<sim::Mesh*>(hMesh)->groups.size();
}

MESHGROUP* oapiMeshGroup(MESHHANDLE hMesh, DWORD idx) {
    if (!sim::validMesh(hMesh)) return nullptr;
    sim::Mesh* m = static_cast<sim::Mesh*>(hMesh);
    return idx < m->groups.size() ? &m->groups[idx] : nullptr;
}

DWORD oapiMeshTextureCount(MESHHANDLE hMesh) {
    if (!sim::validMesh(hMesh)) return 0;
    return (DWORD) static_cast<sim::Mesh*>(hMesh)->textures.size();
}

SURFHANDLE oapiGetTextureHandle(MESHHANDLE hMesh, DWORD texidx) {
    if (!sim::validMesh(hMesh)) return nullptr;
    sim::Mesh* m = static_cast<sim::Mesh*>(hMesh);
    if (texidx < 1 || texidx > m->textures.size()) return nullptr;
    if (m->textureSurfaces.size() != m->textures.size()) m->textureSurfaces.resize(m->textures.size(), nullptr);
    if (m->textureMissing.size() != m->textures.size()) m->textureMissing.resize(m->textures.size(), false);
    SURFHANDLE& s = m->textureSurfaces[texidx - 1];
    if ((!s || !sim::isSurface(s)) && !m->textureMissing[texidx - 1]) {
        s = sim::textureSurface(m->textures[texidx - 1], "mesh " + m->name);
        m->textureMissing[texidx - 1] = !s;
    }
    return s;
}
