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
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/Orbitersdk.h"
#include "sim/host.h"

namespace sim {
namespace {

// Equals the largest DWORD, so each test of an index against a list size has to rule out kNone
// first.
const DWORD kNone = (DWORD)-1;

// One kept line of the file. `no` is its 1-based number in the file, which differs from its place
// in the list once blank lines have been dropped.
struct MeshLine {
    std::string text;
    int no;
};

// Accepts a whole word as an unsigned number up to `max`. Signs are refused up front because
// strtoul would take "-1" and wrap it to a huge value; the end pointer refuses trailing text such
// as "12a", and ERANGE catches overflow.
bool toULong(const std::string& s, unsigned long max, unsigned long& v, int base = 10) {
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    char* end = nullptr;
    errno = 0;
    v = strtoul(s.c_str(), &end, base);
    return !*end && errno != ERANGE && v <= max;
}

bool keyword(const std::vector<std::string>& t, const char* kw) { return !t.empty() && !strcasecmp(t[0].c_str(), kw); }

// Recursive reader over the cleaned lines: run() takes the signature, the groups, then the
// optional materials and textures, in that order, all sharing the cursor `pos`. The first error
// stops the parse and leaves the mesh half filled, which is why parseMesh hands it a scratch Mesh.
class Parser {
public:
    Parser(const std::vector<std::string>& raw, Mesh& m, std::string& err) : mesh(m), error(err) {
        for (size_t i = 0; i < raw.size(); i++) {
            std::string l = raw[i];
            // The first line keeps any ';' text, so the signature has to stand alone on it; from
            // the second line on, ';' starts a comment.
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
        std::vector<std::string> t;
        if (!next(t) || !keyword(t, "GROUPS") || t.size() != 2) return fail(lastNo, "GROUPS n expected");
        unsigned long ngroups;
        // Each group needs at least its GEOM line, so a count above the lines left cannot be
        // right: "GROUPS 5" with three lines left fails here, before any group is read.
        if (!toULong(t[1], remaining(), ngroups)) return fail(lastNo, "bad or impossible group count " + t[1]);
        DWORD mtrl = kNone, tex = kNone;  // inherited from the group before
        std::vector<int> mtrlLine, texLine;
        for (unsigned long g = 0; g < ngroups; g++) {
            MESHGROUP grp;
            memset(&grp, 0, sizeof grp);
            std::vector<NTVERTEX> vtx;
            std::vector<WORD> idx;
            int mtrlAt = 0, texAt = 0;
            // mtrl and tex go in by reference and outlive the loop pass, so a group without a
            // MATERIAL or TEXTURE line keeps the previous values. A group dropped below for lack
            // of geometry still passes its values on.
            if (!readGroup(g, grp, vtx, idx, mtrl, tex, mtrlAt, texAt)) return false;
            grp.MtrlIdx = mtrl;
            grp.TexIdx = tex;
            // Groups without geometry are dropped, as the simulator does.
            if (vtx.empty() || idx.empty()) continue;
            mesh.groups.push_back(grp);
            mesh.vtx.push_back(std::move(vtx));
            mesh.idx.push_back(std::move(idx));
            // These two lists run parallel to mesh.groups, so they are extended only for groups
            // that are kept.
            mtrlLine.push_back(mtrlAt);
            texLine.push_back(texAt);
        }
        if (!readMaterials()) return false;
        if (!readTextures()) return false;
        if (pos < lines.size()) return fail(lines[pos].no, "unexpected line after the mesh: " + lines[pos].text.substr(0, 40));
        // The references can be checked only now, since both lists follow the groups in the file.
        // With two materials, "MATERIAL 3" was stored as 2, and 2 >= 2 fails; the message adds the
        // 1 back to show the file's number.
        for (size_t g = 0; g < mesh.groups.size(); g++) {
            const MESHGROUP& grp = mesh.groups[g];
            if (grp.MtrlIdx != kNone && grp.MtrlIdx >= mesh.materials.size())
                return fail(mtrlLine[g], "material " + std::to_string(grp.MtrlIdx + 1) + " of group " +
                                             std::to_string(g) + " does not exist");
            if (grp.TexIdx != kNone && grp.TexIdx >= mesh.textures.size())
                return fail(texLine[g], "texture " + std::to_string(grp.TexIdx + 1) + " of group " + std::to_string(g) +
                                            " does not exist");
        }
        // One empty slot per texture; oapiGetTextureHandle fills a slot when its texture is first
        // asked for.
        mesh.textureSurfaces.assign(mesh.textures.size(), nullptr);
        linkMeshGroups(mesh);
        return true;
    }

private:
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

    // Splits the next line into words and moves on. lastNo then names that line for error
    // messages; at the end of the file it names the last kept line and `t` is left as it was.
    bool next(std::vector<std::string>& t) {
        if (pos >= lines.size()) {
            lastNo = lines.empty() ? 0 : lines.back().no;
            return false;
        }
        lastNo = lines[pos].no;
        t = splitWords(lines[pos++].text);
        return true;
    }

    bool readGroup(unsigned long g, MESHGROUP& grp, std::vector<NTVERTEX>& vtx, std::vector<WORD>& idx, DWORD& mtrl,
                   DWORD& tex, int& mtrlAt, int& texAt) {
        std::vector<std::string> t;
        const std::string which = " in group " + std::to_string(g);
        // The header lines may come in any order up to GEOM, and a repeated one overrides the
        // earlier. The loop leaves the GEOM words in `t` for the count check after it.
        for (;;) {
            if (!next(t)) return fail(lastNo, "GEOM expected" + which);
            unsigned long v;
            if (keyword(t, "GEOM")) break;
            // Labels, texture wrapping and normal flags do not matter here.
            if (keyword(t, "LABEL") || keyword(t, "TEXWRAP") || keyword(t, "NONORMAL")) continue;
            if (keyword(t, "MATERIAL") || keyword(t, "TEXTURE")) {
                bool isMtrl = keyword(t, "MATERIAL");
                if (t.size() != 2 || !toULong(t[1], 0xFFFFFF, v)) return fail(lastNo, "bad " + t[0] + " line" + which);
                (isMtrl ? mtrl : tex) = v == 0 ? kNone : (DWORD)(v - 1);
                (isMtrl ? mtrlAt : texAt) = lastNo;
            } else if (keyword(t, "FLAG")) {
                std::string h = t.size() == 2 ? t[1] : std::string();
                // The hexadecimal digits may come with or without a 0x prefix: "0x1F" and "1F"
                // both give 31.
                if (h.size() > 2 && h[0] == '0' && (h[1] == 'x' || h[1] == 'X')) h = h.substr(2);
                if (t.size() != 2 || !toULong(h, 0xFFFFFFFFul, v, 16)) return fail(lastNo, "bad FLAG line" + which);
                grp.UsrFlag = (DWORD)v;
            } else if (keyword(t, "ZBIAS")) {
                if (t.size() != 2 || !toULong(t[1], 0xFFFF, v)) return fail(lastNo, "bad ZBIAS line" + which);
                grp.zBias = (WORD)v;
            } else {
                return fail(lastNo, "unknown line" + which + ": " + t[0].substr(0, 40));
            }
        }
        unsigned long nv, nt;
        // Indices are stored as 16-bit WORDs, whose largest value is 65535, so 65536 vertices are
        // the most a group can address.
        if (t.size() != 3 || !toULong(t[1], 65536, nv) || !toULong(t[2], 0xFFFFFFFFul, nt))
            return fail(lastNo, "bad GEOM line" + which + " (at most 65536 vertices)");
        // Every vertex and every triangle takes one line. Checking the sum here keeps a false
        // count from sizing the vectors, and lets the two loops below call next() without testing
        // its result.
        if (nv + nt > remaining()) return fail(lastNo, "the file ends inside group " + std::to_string(g));
        vtx.resize(nv);
        for (unsigned long i = 0; i < nv; i++) {
            next(t);
            double d[8] = {0, 0, 0, 0, 0, 0, 0, 0};
            size_t n = t.size();
            if (n != 3 && n != 5 && n != 6 && n != 8) return fail(lastNo, "vertex line needs 3, 5, 6 or 8 values" + which);
            for (size_t k = 0; k < n; k++)
                if (!parseNumber(t[k], d[k])) return fail(lastNo, "bad number " + t[k].substr(0, 20) + which);
            NTVERTEX& p = vtx[i];
            p.x = (float)d[0];
            p.y = (float)d[1];
            p.z = (float)d[2];
            // x y z [nx ny nz] [u v]
            if (n >= 6) {
                p.nx = (float)d[3];
                p.ny = (float)d[4];
                p.nz = (float)d[5];
            }
            // The texture coordinates are the last two values, whatever comes before: d[3] and
            // d[4] on a line of 5, d[6] and d[7] on a line of 8.
            if (n == 5 || n == 8) {
                p.tu = (float)d[n - 2];
                p.tv = (float)d[n - 1];
            }
        }
        idx.resize(nt * 3);
        for (unsigned long i = 0; i < nt; i++) {
            next(t);
            if (t.size() != 3) return fail(lastNo, "triangle line needs 3 indices" + which);
            for (int k = 0; k < 3; k++) {
                unsigned long x;
                // Being below nv, which is at most 65536, the index fits the WORD cast below
                // without loss.
                if (!toULong(t[k], 0xFFFFFFFFul, x) || x >= nv)
                    return fail(lastNo, "vertex index " + t[k].substr(0, 20) + " out of range" + which);
                idx[i * 3 + k] = (WORD)x;
            }
        }
        grp.nVtx = (DWORD)nv;
        grp.nIdx = (DWORD)(nt * 3);
        return true;
    }

    bool readMaterials() {
        std::vector<std::string> t;
        // Only peeks at the line. If the section is absent, the line stays unread for readTextures
        // or for run()'s check for leftover lines.
        if (pos >= lines.size() || !keyword(splitWords(lines[pos].text), "MATERIALS")) return true;
        next(t);
        unsigned long n;
        // A material costs six lines: its name in the list, its MATERIAL line and four colour
        // lines. With 13 lines left at most 2 are accepted, which also keeps the unchecked
        // lines[pos++] below within the list.
        if (t.size() != 2 || !toULong(t[1], remaining() / 6, n)) return fail(lastNo, "bad or impossible MATERIALS count");
        for (unsigned long i = 0; i < n; i++) mesh.materials.push_back(lines[pos++].text);
        // The blocks are matched to the names by count alone; the name on a MATERIAL line is not
        // compared. Colours are checked as numbers and then discarded, so the mesh keeps just the
        // names.
        for (unsigned long i = 0; i < n; i++) {
            if (!next(t) || !keyword(t, "MATERIAL")) return fail(lastNo, "MATERIAL name expected");
            for (int k = 0; k < 4; k++) {
                if (!next(t)) return fail(lastNo, "the file ends inside material " + mesh.materials[i].substr(0, 40));
                size_t most = k == 2 ? 5 : 4;  // specular may give its power
                if (t.size() < 3 || t.size() > most) return fail(lastNo, "bad colour line in a material");
                for (const std::string& s : t) {
                    double d;
                    if (!parseNumber(s, d)) return fail(lastNo, "bad number " + s.substr(0, 20) + " in a material");
                }
            }
        }
        return true;
    }

    bool readTextures() {
        std::vector<std::string> t;
        if (pos >= lines.size()) return true;
        if (!keyword(splitWords(lines[pos].text), "TEXTURES")) return true;
        next(t);
        unsigned long n;
        if (t.size() != 2 || !toULong(t[1], remaining(), n)) return fail(lastNo, "bad or impossible TEXTURES count");
        for (unsigned long i = 0; i < n; i++) {
            next(t);
            // "name" or "name D" (a dynamic texture)
            if (t.empty() || t.size() > 2 || (t.size() == 2 && strcasecmp(t[1].c_str(), "D")))
                return fail(lastNo, "bad texture line");
            // The "D" mark is accepted but not stored.
            mesh.textures.push_back(t[0]);
        }
        return true;
    }
};

// Mesh names compare ignoring case and the kind of separator.
bool sameName(const std::string& a, const std::string& b) {
    // Case and separator changes keep the length, so names of different length cannot match.
    // "Ship/Hull" equals "ship\hull".
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++) {
        char x = a[i] == '/' ? '\\' : (char)tolower((unsigned char)a[i]);
        char y = b[i] == '/' ? '\\' : (char)tolower((unsigned char)b[i]);
        if (x != y) return false;
    }
    return true;
}

// Looks the handle up by address without dereferencing it, so it can be asked about a mesh already
// deleted. The functions below call it before they cast a handle.
bool validMesh(MESHHANDLE h) {
    if (!h) return false;
    for (const auto& m : world().meshes)
        if (m.get() == h) return true;
    return false;
}

}  // namespace

// Points each group at its own vertex and index vectors and refreshes the counts from them. It has
// to run again after anything that may reallocate those vectors, or the groups keep dangling
// pointers.
void linkMeshGroups(Mesh& m) {
    for (size_t g = 0; g < m.groups.size() && g < m.vtx.size() && g < m.idx.size(); g++) {
        m.groups[g].Vtx = m.vtx[g].empty() ? nullptr : m.vtx[g].data();
        m.groups[g].Idx = m.idx[g].empty() ? nullptr : m.idx[g].data();
        m.groups[g].nVtx = (DWORD)m.vtx[g].size();
        m.groups[g].nIdx = (DWORD)m.idx[g].size();
    }
}

// Parses into a fresh Mesh that takes over just the name and the global flag, so on failure the
// caller's mesh is unchanged.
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
        // Only global meshes are shared; a caller's own copy of the same name is passed over,
        // since its owner may delete it.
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
    // The store holds pointers, so the Mesh stays at the same address when the list grows, and the
    // handle returned stays good.
    w.meshes.push_back(std::move(m));
    return w.meshes.back().get();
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
    for (const auto& v : w.vessels)
        for (const sim::MeshSlot& s : v->meshes)
            if (s.used && s.mesh == m) return;  // still shown by a vessel: kept until the world is reset
    for (auto it = w.meshes.begin(); it != w.meshes.end(); ++it) {
        if (it->get() == m) {
            // The surfaces go first, because erasing the entry frees the Mesh that lists them.
            // After the erase both `m` and `it` are invalid, hence the immediate return.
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

// Returns the stored group itself, not a copy: writes through it change the mesh, and the pointer
// ends with the mesh.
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
    // A reference, so the surface made below is kept in the slot for later calls. Index 1 uses
    // slot 0. A slot whose surface has since been destroyed no longer passes isSurface and is made
    // anew.
    SURFHANDLE& s = m->textureSurfaces[texidx - 1];
    if (!s || !sim::isSurface(s)) s = sim::textureSurface(m->textures[texidx - 1]);
    return s;
}
