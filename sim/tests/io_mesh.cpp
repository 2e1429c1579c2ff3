// Mesh files: the simulator's own mesh, the format's corners, malformed
// files, and the mesh functions' handles.
#include <sstream>

#include "host/Orbitersdk.h"
#include "sim/tests/dds_fixture.h"
#include "sim/tests/io_fixture.h"

namespace {

using iotest::split;

const DWORD kNone = (DWORD)-1;

TEST(IoMesh, ReadsTheSimulatorsShuttleMesh) {
    ORLAQ_NEED_SHARED("reference");
    std::vector<std::string> lines;
    const std::string file = iotest::referenceDir() + "/Meshes/ShuttlePB.msh";
    ASSERT_TRUE(sim::readFileLines(file, lines)) << file;
    // What the file says: its GROUPS count, groups with geometry, the
    // materials and textures it lists.
    int groups = -1, withGeometry = 0;
    for (const std::string& l : lines) {
        unsigned nv, nt;
        sscanf(l.c_str(), "GROUPS %d", &groups);
        if (sscanf(l.c_str(), "GEOM %u %u", &nv, &nt) == 2 && nv > 0 && nt > 0) withGeometry++;
    }
    ASSERT_GT(groups, 0);
    sim::Mesh m;
    std::string error;
    ASSERT_TRUE(sim::parseMesh(lines, m, error)) << error;
    EXPECT_EQ((size_t)withGeometry, m.groups.size());
    EXPECT_EQ((std::vector<std::string>{"Fuselage", "Engine"}), m.materials);
    EXPECT_EQ((std::vector<std::string>{"shuttlepb.dds", "shuttlepbwing.dds"}), m.textures);
    // Material 1 and no texture, then textures 1, 2, 2 keep material 1;
    // material 2 with no texture carries on to the last groups.
    const DWORD mtrl[] = {0, 0, 0, 0, 1, 1, 1};
    const DWORD tex[] = {kNone, 0, 1, 1, kNone, kNone, kNone};
    ASSERT_EQ(7u, m.groups.size());
    for (size_t g = 0; g < 7; g++) {
        EXPECT_EQ(mtrl[g], m.groups[g].MtrlIdx) << g;
        EXPECT_EQ(tex[g], m.groups[g].TexIdx) << g;
    }
    const MESHGROUP& g0 = m.groups[0];
    EXPECT_EQ(56u, g0.nVtx);
    EXPECT_EQ(52u * 3, g0.nIdx);
    EXPECT_FLOAT_EQ(-1.3f, g0.Vtx[0].x);
    EXPECT_FLOAT_EQ(1.0f, g0.Vtx[0].nz);
    const MESHGROUP& g1 = m.groups[1];  // x y z, normal and u v
    EXPECT_FLOAT_EQ(1.0f, g1.Vtx[0].tu);
    EXPECT_FLOAT_EQ(0.102f, g1.Vtx[0].tv);
    for (const MESHGROUP& g : m.groups)
        for (DWORD i = 0; i < g.nIdx; i++) ASSERT_LT(g.Idx[i], g.nVtx);
}

TEST(IoMesh, FormatCorners) {
    const char* text =
        "MSHX1\r\n"
        "GROUPS 4\r\n"
        "LABEL hull ; the hull\n"
        "MATERIAL 2\n"
        "TEXTURE 1\n"
        "FLAG 1A\n"
        "ZBIAS 3\n"
        "GEOM 3 1 ; one triangle\n"
        "0 0 0\n"
        "1 0 0 0 0 1 0.5 0.25\n"
        "0 1 0 0 0 1 0.75 1\n"
        "0 1 2\n"
        "GEOM 0 0\n"        // no geometry: dropped
        "NONORMAL\n"
        "FLAG 2\n"
        "GEOM 3 1\n"
        "0 0 0 1 1\n"
        "1 0 0 1 1\n"
        "0 1 0 1 1\n"
        "2 1 0\n"
        "TEXTURE 0\n"
        "GEOM 3 1\n"
        "0 0 0\n1 0 0\n0 1 0\n0 2 1\n"
        "MATERIALS 2\nA\nB\n"
        "MATERIAL A\n1 1 1 1\n1 1 1 1\n1 1 1 1 20\n0 0 0 1\n"
        "MATERIAL B\n1 1 1 1\n1 1 1 1\n1 1 1 1\n0 0 0 1\n"
        "TEXTURES 1\nOrlaq\\hull.dds D\n";
    sim::Mesh m;
    std::string error;
    ASSERT_TRUE(sim::parseMesh(split(text), m, error)) << error;
    ASSERT_EQ(3u, m.groups.size());  // the empty group is gone, later groups move up
    EXPECT_EQ(0x1Au, m.groups[0].UsrFlag);
    EXPECT_EQ(3, m.groups[0].zBias);
    EXPECT_EQ(1u, m.groups[0].MtrlIdx);
    EXPECT_EQ(0u, m.groups[0].TexIdx);
    EXPECT_FLOAT_EQ(0.5f, m.groups[0].Vtx[1].tu);  // x y z, normal, u v
    EXPECT_FLOAT_EQ(0.25f, m.groups[0].Vtx[1].tv);
    EXPECT_FLOAT_EQ(1.0f, m.groups[0].Vtx[2].nz);
    EXPECT_FLOAT_EQ(1.0f, m.groups[0].Vtx[2].tv);
    EXPECT_EQ(2u, m.groups[1].UsrFlag);        // the "do not render" bit
    EXPECT_EQ(1u, m.groups[1].MtrlIdx);        // inherited through the dropped group
    EXPECT_EQ(0u, m.groups[1].TexIdx);
    EXPECT_EQ(kNone, m.groups[2].TexIdx);
    EXPECT_EQ(1u, m.groups[2].MtrlIdx);
    EXPECT_EQ((std::vector<std::string>{"Orlaq\\hull.dds"}), m.textures);
}

// The loader's ways: keywords as prefixes with their numbers right after
// them (text after the numbers ignored), a STATICMESH line, FLIP, STATIC and
// DYNAMIC groups, and vertex lines with fewer numbers than the full set.
TEST(IoMesh, LoaderVariants) {
    const std::string tri = "GEOM 3 1\n0 0 0\n1 0 0\n0 1 0\n0 1 2\n";
    const std::string mat = "MATERIALS 1\nHull\nMATERIAL Hull\n1 1 1 1\n1 1 1 1\n1 1 1 1\n0 0 0 1\n";
    struct Case {
        std::string text;
        size_t groups;
        bool staticMesh;
    } cases[] = {
        {"MSHX1\nGROUPS2\n" + tri + tri, 2, false},
        {"MSHX1\ngroups 1\nmaterial 1 // hull\ngeom 3 1 // a triangle\n0 0 0\n1 0 0\n0 1 0\n0 1 2 // last\n" + mat, 1,
         false},
        {"MSHX1\nSTATICMESH\nGROUPS 2\n" + tri + "DYNAMIC\n" + tri, 2, true},
        {"MSHX1\nGROUPS 3\nFLIP\n" + tri + "STATIC\n" + tri + "LABEL Last one\nTEXWRAP UV\n" + tri, 3, false},
    };
    for (const Case& c : cases) {
        sim::Mesh m;
        std::string error;
        ASSERT_TRUE(sim::parseMesh(split(c.text), m, error)) << c.text << error;
        EXPECT_EQ(c.groups, m.groups.size()) << c.text;
        ASSERT_EQ(m.groups.size(), m.info.size());
        EXPECT_EQ(c.staticMesh, m.staticMesh) << c.text;
    }
    sim::Mesh m;
    std::string error;
    ASSERT_TRUE(sim::parseMesh(split(cases[1].text), m, error)) << error;
    EXPECT_EQ(0u, m.groups[0].MtrlIdx);
    EXPECT_EQ((std::vector<std::string>{"Hull"}), m.materials);

    ASSERT_TRUE(sim::parseMesh(split(cases[2].text), m, error)) << error;
    EXPECT_TRUE(m.info[0].isStatic);  // every group static
    EXPECT_FALSE(m.info[1].isStatic);
    EXPECT_TRUE(m.info[1].dynamic);

    ASSERT_TRUE(sim::parseMesh(split(cases[3].text), m, error)) << error;
    EXPECT_TRUE(m.info[0].flip);
    EXPECT_EQ((std::vector<WORD>{0, 2, 1}), std::vector<WORD>(m.groups[0].Idx, m.groups[0].Idx + 3));
    EXPECT_EQ((std::vector<WORD>{0, 1, 2}), std::vector<WORD>(m.groups[1].Idx, m.groups[1].Idx + 3));
    EXPECT_TRUE(m.info[1].isStatic);
    EXPECT_FALSE(m.info[1].flip);
    EXPECT_EQ("Last one", m.info[2].label);

    // Short vertex lines: missing numbers are 0, missing normals computed
    // from the triangles (this one faces +z; the given normal is kept).
    ASSERT_TRUE(sim::parseMesh(split("MSHX1\nGROUPS 1\nGEOM 3 1\n0 0 0\n1 0 0 1 0 0\n0 1 0 0\n0 1 2\n"), m, error))
        << error;
    const NTVERTEX* v = m.groups[0].Vtx;
    EXPECT_FLOAT_EQ(1.0f, v[0].nz);
    EXPECT_FLOAT_EQ(1.0f, v[2].nz);
    EXPECT_FLOAT_EQ(1.0f, v[1].nx);
    EXPECT_FLOAT_EQ(0.0f, v[1].nz);
    EXPECT_FLOAT_EQ(0.0f, v[1].tu);
    // A NONORMAL group's lines are x y z u v, normals computed.
    ASSERT_TRUE(sim::parseMesh(split("MSHX1\nGROUPS 1\nNONORMAL\nGEOM 3 1\n0 0 0 0.5 0.25\n0 1 0\n1 0 0\n0 1 2\n"), m,
                               error))
        << error;
    v = m.groups[0].Vtx;
    EXPECT_FLOAT_EQ(0.5f, v[0].tu);
    EXPECT_FLOAT_EQ(0.25f, v[0].tv);
    EXPECT_FLOAT_EQ(-1.0f, v[0].nz);  // this one faces -z
}

// Vertex numbers are read as the C library reads them, whatever their form:
// signs, exponents, hex, tabs, and where a number ends.
TEST(IoMesh, VertexNumbersInEveryFormTheCLibraryReads) {
    struct Case {
        const char* line;
        bool read;
        float x, y, z;
    } cases[] = {
        {"+1.5 -2e3 .25", true, 1.5f, -2000.0f, 0.25f},
        {"0x1p3\t-0X10 +0x.8", true, 8.0f, -16.0f, 0.5f},
        {"1e-320 -0 5.", true, 0.0f, -0.0f, 5.0f},  // a denormal double, as a float 0
        {"7 8 9abc", true, 7.0f, 8.0f, 9.0f},
        {"1.5e 2 3", false, 0, 0, 0},  // "1.5" ends before the e, and "e" ends the line: no y, z
        {"+-1 0 0", false, 0, 0, 0},   // a sign after '+' is no number
    };
    for (const Case& c : cases) {
        sim::Mesh m;
        std::string error;
        std::string text = std::string("MSHX1\nGROUPS 1\nGEOM 3 1\n") + c.line + "\n1 0 0\n0 1 0\n0 1 2\n";
        bool ok = sim::parseMesh(split(text), m, error);
        ASSERT_EQ(c.read, ok) << c.line << ": " << error;
        if (!ok) continue;
        const NTVERTEX& v = m.groups[0].Vtx[0];
        EXPECT_FLOAT_EQ(c.x, v.x) << c.line;
        EXPECT_FLOAT_EQ(c.y, v.y) << c.line;
        EXPECT_FLOAT_EQ(c.z, v.z) << c.line;
    }
    // Infinity is no vertex value.
    sim::Mesh m;
    std::string error;
    EXPECT_FALSE(sim::parseMesh(split("MSHX1\nGROUPS 1\nGEOM 3 1\n1e400 0 0\n1 0 0\n0 1 0\n0 1 2\n"), m, error));
    EXPECT_NE(error.find("not a finite"), std::string::npos) << error;
}

TEST(IoMesh, MalformedFilesAreRefusedWithTheLine) {
    const std::string tri = "GEOM 3 1\n0 0 0\n1 0 0\n0 1 0\n0 1 2\n";
    struct Case {
        std::string text;
        int line;
    } cases[] = {
        {"", 1},
        {"MSHX2\nGROUPS 0\n", 1},
        {"MSHX1\nGROUPS\n", 2},
        {"MSHX1\nGROUPS 1000000\nGEOM 0 0\n", 2},
        {"MSHX1\nGROUPS -1\n", 2},
        {"MSHX1\nGROUPS 2\n" + tri, 7},                       // file ends before the second group
        {"MSHX1\nGROUPS 1\nGEOM 3 1\n0 0 0\n1 0 0\n", 3},     // fewer lines than GEOM says
        {"MSHX1\nGROUPS 1\nGEOM 70000 1\n", 3},               // more vertices than indices can reach
        {"MSHX1\nGROUPS 1\nGEOM 3 1\n0 0 0\n1 0 0\n0 1 0\n0 1 3\n", 7},
        {"MSHX1\nGROUPS 1\nGEOM 3 1\n0 0 0\n1 0 0\n0 1 0\n0 1 -1\n", 7},
        {"MSHX1\nGROUPS 1\nGEOM 3 1\n0 0 0\n1 0 0\n0 1 0\n0 1\n", 7},
        {"MSHX1\nGROUPS 1\nGEOM 3 1\n0 0\n1 0 0\n0 1 0\n0 1 2\n", 4},
        {"MSHX1\nGROUPS 1\nGEOM 3 1\n0 0 nan\n1 0 0\n0 1 0\n0 1 2\n", 4},
        {"MSHX1\nGROUPS 1\nFLAG zz\n" + tri, 3},
        {"MSHX1\nGROUPS 1\nWOBBLE 1\n" + tri, 3},
        {"MSHX1\nGROUPS 1\nTEXTURE 2\n" + tri + "TEXTURES 1\na.dds\n", 3},
        {"MSHX1\nGROUPS 1\nMATERIAL 1\n" + tri, 3},
        {"MSHX1\nGROUPS 1\n" + tri + "MATERIALS 1\nA\nMATERIAL A\n1 1 1\n", 8},  // too few lines for it
        {"MSHX1\nGROUPS 1\n" + tri + "TEXTURES 2\na.dds\n", 8},
        {"MSHX1\nGROUPS 1\n" + tri + "TEXTURES 1\na.dds X\n", 9},
        {"MSHX1\nGROUPS 1\n" + tri + "something else\n", 8},
    };
    for (const Case& c : cases) {
        sim::Mesh m;
        m.name = "kept";
        std::string error;
        EXPECT_FALSE(sim::parseMesh(split(c.text), m, error)) << c.text;
        EXPECT_EQ("line " + std::to_string(c.line) + ":", error.substr(0, error.find(':') + 1)) << c.text << error;
        EXPECT_TRUE(m.groups.empty());
        EXPECT_EQ("kept", m.name);
    }
}

class IoMeshFiles : public ::testing::Test {
protected:
    iotest::TempRoot root;
    void SetUp() override {
        root.write("Meshes/Test/Box.msh",
                   "MSHX1\nGROUPS 1\nTEXTURE 1\nGEOM 3 1\n0 0 0\n1 0 0\n0 1 0\n0 1 2\nTEXTURES 2\nbox.dds\nlid.dds\n");
        root.write("Meshes/Test/Broken.msh", "MSHX1\nGROUPS 1\nGEOM 3 1\n0 0 0\n");
        for (const char* t : {"Textures/box.dds", "Textures/lid.dds"}) root.write(t, ddstest::text(ddstest::plain(4, 4, 0x808080)));
        sim::resetWorld(root.dir());
    }
};

TEST_F(IoMeshFiles, LoadCopiesAndGlobalsAndHandles) {
    MESHHANDLE a = oapiLoadMesh("Test\\Box");
    MESHHANDLE b = oapiLoadMesh("test\\box");
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_NE(a, b);  // a new copy each time
    oapiMeshGroup(a, 0)->UsrFlag = 2;
    EXPECT_EQ(0u, oapiMeshGroup(b, 0)->UsrFlag);

    MESHHANDLE g1 = oapiLoadMeshGlobal("Test\\Box");
    MESHHANDLE g2 = oapiLoadMeshGlobal("TEST\\BOX");
    EXPECT_EQ(g1, g2);  // one shared mesh
    EXPECT_EQ(g1, oapiLoadMeshGlobal("test/Box"));
    EXPECT_NE(g1, a);

    EXPECT_EQ(1u, oapiMeshGroupCount(a));
    EXPECT_EQ(nullptr, oapiMeshGroup(a, 1));
    EXPECT_EQ(2u, oapiMeshTextureCount(a));
    SURFHANDLE t1 = oapiGetTextureHandle(a, 1);
    EXPECT_NE(nullptr, t1);
    EXPECT_EQ(t1, oapiGetTextureHandle(a, 1));  // the same surface each time
    EXPECT_NE(t1, oapiGetTextureHandle(a, 2));
    EXPECT_NE(t1, oapiGetTextureHandle(b, 1));  // each copy has its own
    EXPECT_EQ(nullptr, oapiGetTextureHandle(a, 0));
    EXPECT_EQ(nullptr, oapiGetTextureHandle(a, 3));

    oapiDeleteMesh(a);
    EXPECT_EQ(0u, oapiMeshGroupCount(a));  // the handle is no longer a mesh
    EXPECT_EQ(nullptr, oapiMeshGroup(a, 0));
    oapiDeleteMesh(a);                      // twice does no harm
    oapiDeleteMesh(g1);                     // a global mesh stays
    EXPECT_EQ(1u, oapiMeshGroupCount(g1));
    EXPECT_EQ(1u, oapiMeshGroupCount(b));
}

TEST_F(IoMeshFiles, MissingAndBrokenMeshesAreReported) {
    EXPECT_EQ(nullptr, oapiLoadMesh("Test\\Nothing"));
    EXPECT_EQ(nullptr, oapiLoadMeshGlobal("Test\\Broken"));
    EXPECT_EQ(nullptr, oapiLoadMesh("..\\Test\\Box"));
    EXPECT_EQ(nullptr, oapiLoadMesh(nullptr));
    EXPECT_EQ(0u, oapiMeshGroupCount(nullptr));
    ASSERT_EQ(3u, sim::world().reports.size()) << iotest::allReports();
    EXPECT_EQ("Meshes\\Test\\Broken.msh", sim::world().reports[1].file);
    EXPECT_EQ(3, sim::world().reports[1].line);
}

}  // namespace
