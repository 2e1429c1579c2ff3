// Exterior views: a small mesh of three panels drawn as the host holds it,
// one panel turned by an animation and one hidden; and the runner's view
// command.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "sim/host.h"
#include "tests/support/TempFolder.h"
#include "tools/runner.h"
#include "tools/view.h"

namespace {

class Bare : public VESSEL2 {
public:
    explicit Bare(OBJHANDLE h) : VESSEL2(h, 1) {}
};

// A square panel 2 m a side in the plane z = 0, facing forward, centred at
// (cx, cy).
std::string Panel(double cx, double cy, int flag) {
    std::ostringstream s;
    s << "MATERIAL 1\nFLAG " << flag << "\nGEOM 4 2\n";
    const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) s << cx + c[0] << " " << cy + c[1] << " 0 0 0 1\n";
    s << "0 1 2\n0 2 3\n";
    return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

class ViewTest : public ::testing::Test {
protected:
    TempFolder tmp{"orlaq-view"};
    void SetUp() override { sim::resetWorld(std::string()); }
    void TearDown() override { sim::resetWorld(std::string()); }

    // Three panels: group 0 at x = -2 stays, group 1 at x = +2 turns a
    // quarter turn about the z axis through its upper left corner (1, 1),
    // which lifts it 2 m, and group 2 above the middle is hidden.
    sim::Vessel* MakePanels() {
        auto rec = std::make_unique<sim::Vessel>();
        rec->name = "Panels";
        rec->className = "Panels";
        sim::Vessel* v = rec.get();
        sim::world().vessels.add(std::move(rec));
        v->plain = std::make_unique<Bare>(static_cast<OBJHANDLE>(v));
        auto m = std::make_unique<sim::Mesh>();
        std::string error;
        std::string text = "MSHX1\nGROUPS 3\n" + Panel(-2, 0, 0) + Panel(2, 0, 0) + Panel(0, 3, 2) +
                           "MATERIALS 1\nWhite\nMATERIAL White\n1 1 1 1\n1 1 1 1\n0 0 0 1\n0 0 0 1\n";
        EXPECT_TRUE(sim::parseMesh(Lines(text), *m, error)) << error;
        sim::Mesh* mesh = m.get();
        sim::world().meshes.push_back(std::move(m));
        VESSEL* vs = v->plain.get();
        vs->AddMesh(mesh);
        anim = vs->CreateAnimation(0);
        vs->AddAnimationComponent(anim, 0, 1, &turn);
        return v;
    }

    // The picture's pixel as 0xRRGGBB.
    static DWORD Pixel(SURFHANDLE s, int x, int y) {
        DWORD rgb = 0;
        EXPECT_TRUE(sim::surfacePixel(s, x, y, rgb)) << x << "," << y;
        return rgb;
    }
    static bool Lit(DWORD rgb) { return ((rgb >> 16) & 0xff) > 90; }  // the background is dark blue-grey

    SURFHANDLE Render(sim::Vessel* v, const std::string& name) {
        orlaq::ViewSettings s;
        s.azimuth = 0;  // in front: the vessel's right (+x) is on the picture's left
        s.elevation = 0;
        s.distance = 20;
        std::string file = tmp.path() + "/" + name + ".png", error;
        EXPECT_TRUE(orlaq::renderView(v, s, file, error)) << error;
        return sim::readPNG(file);
    }

    UINT grp[1] = {1};
    MGROUP_ROTATE turn{0, grp, 1, _V(1, 1, 0), _V(0, 0, 1), (float)(PI / 2)};
    UINT anim = 0;
};

TEST_F(ViewTest, AnimatedGroupMovesHiddenGroupStaysOutTheRestStays) {
    sim::Vessel* v = MakePanels();
    // 600 rows over 2·20·tan 15° metres: 56 pixels a metre about the centre
    // (400, 300). Panel 0 (x -3..-1) shows right of the centre, panel 1
    // (x 1..3) left of it; the hidden panel would stand at 344..456, 76..188.
    SURFHANDLE before = Render(v, "before");
    v->plain->SetAnimation(anim, 1);
    SURFHANDLE after = Render(v, "after");
    ASSERT_TRUE(before && after);
    struct Probe {
        int x, y;
        bool litBefore, litAfter;
        const char* what;
    } probes[] = {
        {512, 300, true, true, "the panel that stays"},
        {288, 300, true, false, "where the turning panel starts"},
        {288, 188, false, true, "where the turning panel ends"},
        {400, 132, false, false, "the hidden panel"},
        {400, 300, false, false, "between the panels"},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(Lit(Pixel(before, p.x, p.y)), p.litBefore) << p.what << " before";
        EXPECT_EQ(Lit(Pixel(after, p.x, p.y)), p.litAfter) << p.what << " after";
    }
    // The panel that does not move is drawn the same in both pictures.
    EXPECT_EQ(Pixel(before, 512, 300), Pixel(after, 512, 300));
}

TEST_F(ViewTest, RunnerWritesTheViewAndRefusesBadLines) {
    const char* r = std::getenv("ORLAQ_ROOT");
    ASSERT_TRUE(r);
    std::string root = r, script = tmp.path() + "/script.txt";
    {
        std::ofstream f(script);
        f << "0 view stack\n0 view stack-side PM-01 90 0 60\n0 view\n0 view ../up\n0 view x 1 2 -5\n0 view y NOBODY\n";
    }
    std::ostringstream out, err;
    int rc = orlaq::runCommandLine({"run", root + "/Scenarios/Orlaq/LaunchStack.scn", "--root", root, "--script",
                                    script, "--until", "0.1", "--out", tmp.path()},
                                   out, err);
    EXPECT_EQ(rc, 1);
    std::string e = err.str();
    for (int line : {3, 4, 5, 6}) EXPECT_NE(e.find("script.txt:" + std::to_string(line) + ":"), std::string::npos) << e;
    EXPECT_EQ(e.find("script.txt:1:"), std::string::npos) << e;
    EXPECT_EQ(e.find("script.txt:2:"), std::string::npos) << e;
    int w = 0, h = 0;
    SURFHANDLE png = sim::readPNG(tmp.path() + "/stack-view.png");
    ASSERT_TRUE(png);
    ASSERT_TRUE(sim::surfaceSize(png, w, h));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_TRUE(sim::readPNG(tmp.path() + "/stack-side-view.png"));
}

}  // namespace
