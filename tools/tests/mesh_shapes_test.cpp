// The vessels' meshes as installed: every group a closed part wound outward
// with normals that agree with its winding, the group counts the modules
// and their animations rely on, and the cockpit panels the host paints into
// or draws MFDs and HUDs on mapped whole and upright for the pilot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim/host.h"

namespace {

VECTOR3 Pos(const NTVERTEX& v) { return _V(v.x, v.y, v.z); }
VECTOR3 Normal(const NTVERTEX& v) { return _V(v.nx, v.ny, v.nz); }

bool Load(const std::string& name, sim::Mesh& mesh, std::string& error) {
    const char* root = std::getenv("ORLAQ_ROOT");
    if (!root) {
        error = "ORLAQ_ROOT is not set";
        return false;
    }
    std::vector<std::string> lines;
    std::string path = std::string(root) + "/Meshes/Orlaq/" + name + ".msh";
    if (!sim::readFileLines(path, lines)) {
        error = "cannot read " + path;
        return false;
    }
    return sim::parseMesh(lines, mesh, error);
}

TEST(MeshShapes, GroupsAreClosedPartsWoundOutwardWithAgreeingNormals) {
    const struct {
        const char* mesh;
        size_t groups;
    } meshes[] = {{"Skivra", 17},  {"SkivraVC", 77}, {"dovrane", 25},      {"dovraneVC", 51},
                  {"Pelmora", 8},  {"Tarsel", 4},    {"Quorvane_main", 5}, {"Quorvane_int", 2}};
    for (const auto& m : meshes) {
        sim::Mesh mesh;
        std::string error;
        ASSERT_TRUE(Load(m.mesh, mesh, error)) << m.mesh << ": " << error;
        ASSERT_EQ(mesh.groups.size(), m.groups) << m.mesh;
        for (size_t g = 0; g < mesh.groups.size(); g++) {
            const std::vector<NTVERTEX>& vtx = mesh.vtx[g];
            const std::vector<WORD>& idx = mesh.idx[g];
            double volume = 0;
            int against = 0;
            for (size_t k = 0; k + 2 < idx.size(); k += 3) {
                VECTOR3 a = Pos(vtx[idx[k]]), b = Pos(vtx[idx[k + 1]]), c = Pos(vtx[idx[k + 2]]);
                volume += dotp(a, crossp(b, c)) / 6;
                VECTOR3 face = crossp(b - a, c - a);
                for (int i = 0; i < 3; i++)
                    if (dotp(face, Normal(vtx[idx[k + i]])) < 0) against++;
            }
            EXPECT_GT(volume, 0) << m.mesh << " group " << g << " (" << mesh.info[g].label << ") is wound inwards";
            EXPECT_EQ(against, 0) << m.mesh << " group " << g << " (" << mesh.info[g].label
                                  << "): vertex normals against the winding";
        }
    }
}

// The panel's face that looks at the pilot carries the whole image: u from
// 0 to 1 left to right, v from 0 to 1 top to bottom as the pilot sees it.
TEST(MeshShapes, CockpitPanelsCarryTheWholeImageUprightForThePilot) {
    // The eyes: the Skivra's pilot, the Dovrane's left and right seats.
    const VECTOR3 skivraEye = _V(0, 1.0, 5.9), dovraneEye = _V(-0.432, 2.062, 27.25), rightSeat = _V(0.432, 2.062, 27.25);
    const struct {
        const char* mesh;
        UINT group;
        DWORD texture;  // 0-based texture index, or (DWORD)-1 for a group without one
        VECTOR3 eye;
        const char* what;
    } panels[] = {
        {"SkivraVC", 22, 9, skivraEye, "instrument panel"},
        {"SkivraVC", 23, 19, skivraEye, "crew and cargo panel"},
        {"SkivraVC", 0, (DWORD)-1, skivraEye, "left MFD"},
        {"SkivraVC", 1, (DWORD)-1, skivraEye, "right MFD"},
        {"SkivraVC", 2, (DWORD)-1, skivraEye, "HUD"},
        {"dovraneVC", 6, 12, dovraneEye, "instrument panel"},
        {"dovraneVC", 0, (DWORD)-1, dovraneEye, "MFD 0"},
        {"dovraneVC", 1, (DWORD)-1, dovraneEye, "MFD 1"},
        {"dovraneVC", 4, (DWORD)-1, rightSeat, "MFD 2"},
        {"dovraneVC", 3, (DWORD)-1, rightSeat, "MFD 3"},
        {"dovraneVC", 2, (DWORD)-1, dovraneEye, "left HUD"},
        {"dovraneVC", 5, (DWORD)-1, rightSeat, "right HUD"},
    };
    sim::Mesh skivra, dovrane;
    std::string error;
    ASSERT_TRUE(Load("SkivraVC", skivra, error)) << error;
    ASSERT_TRUE(Load("dovraneVC", dovrane, error)) << error;
    for (const auto& p : panels) {
        const sim::Mesh& mesh = std::string(p.mesh) == "SkivraVC" ? skivra : dovrane;
        ASSERT_LT(p.group, mesh.groups.size()) << p.what;
        EXPECT_EQ(mesh.groups[p.group].TexIdx, p.texture) << p.what;
        // The face that looks most straight at the eye, and its corners by
        // their coordinates.
        VECTOR3 facing = _V(0, 0, 0);
        double best = -2;
        for (const NTVERTEX& v : mesh.vtx[p.group]) {
            double look = dotp(unit(Normal(v)), unit(p.eye - Pos(v)));
            if (look > best) best = look, facing = Normal(v);
        }
        const NTVERTEX* corner[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
        for (const NTVERTEX& v : mesh.vtx[p.group]) {
            if (length(Normal(v) - facing) > 1e-4) continue;
            for (int u = 0; u < 2; u++)
                for (int w = 0; w < 2; w++)
                    if (std::fabs(v.tu - u) < 1e-6 && std::fabs(v.tv - w) < 1e-6) corner[u][w] = &v;
        }
        ASSERT_TRUE(corner[0][0] && corner[1][0] && corner[0][1] && corner[1][1])
            << p.what << ": the face towards the pilot does not span the image";
        // The pilot's right and up, looking at the panel's top-left corner.
        VECTOR3 d = unit(Pos(*corner[0][0]) - p.eye);
        VECTOR3 right = unit(crossp(_V(0, 1, 0), d)), up = crossp(d, right);
        EXPECT_GT(dotp(Pos(*corner[1][0]) - Pos(*corner[0][0]), right), 0) << p.what << ": u runs to the left";
        EXPECT_LT(dotp(Pos(*corner[0][1]) - Pos(*corner[0][0]), up), 0) << p.what << ": v runs up";
    }
}

}  // namespace
