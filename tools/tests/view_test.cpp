// Views: a small mesh of three panels drawn as the host holds it, one panel
// turned by an animation and one hidden; textured panels outside and in the
// cockpit, each mesh only in the views it is shown in; and the runner's view
// command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "sim/host.h"
#include "tests/support/temp_folder.h"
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

// A square panel 2 m a side centred at c, facing along n (+z, -z or -x),
// with the whole texture on it upright for a viewer it faces; texture 1 when
// textured, none else (a group keeps the one before it unless told).
std::string TexturedPanel(VECTOR3 c, VECTOR3 n, bool textured, int material) {
    std::ostringstream s;
    s << "MATERIAL " << material << "\nTEXTURE " << (textured ? 1 : 0) << "\nGEOM 4 2\n";
    // The panel's right and up as seen by a viewer it faces.
    VECTOR3 right = n.z > 0 ? _V(-1, 0, 0) : n.z < 0 ? _V(1, 0, 0) : _V(0, 0, 1), up = _V(0, 1, 0);
    const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};  // (right, up)
    for (const auto& k : corners) {
        VECTOR3 p = c + right * k[0] + up * k[1];
        s << p.x << " " << p.y << " " << p.z << " " << n.x << " " << n.y << " " << n.z << " " << (k[0] + 1) / 2 << " "
          << (1 - k[1]) / 2 << "\n";
    }
    // Wound either way: the views draw both sides.
    s << "0 1 2\n0 2 3\n";
    return s.str();
}

// The colour a picture's pixel shows, however brightly lit: by which of its
// channels are near the brightest; dark for the background.
enum class Hue { Dark, Red, Green, Blue, Yellow, Magenta, White, Unclear };
Hue HueOf(DWORD rgb) {
    int c[3] = {(int)(rgb >> 16) & 0xff, (int)(rgb >> 8) & 0xff, (int)rgb & 0xff}, on = 0;
    int top = std::max(c[0], std::max(c[1], c[2]));
    if (top < 70) return Hue::Dark;
    for (int k = 0; k < 3; k++) {
        if (c[k] > top * 6 / 10) on |= 4 >> k;
        else if (c[k] > top * 3 / 10) return Hue::Unclear;
    }
    const Hue byBits[8] = {Hue::Dark, Hue::Blue, Hue::Green, Hue::Unclear, Hue::Red, Hue::Magenta, Hue::Yellow, Hue::White};
    return byBits[on];
}

class TexturedViewTest : public ViewTest {
protected:
    // Mesh 0, shown outside: a white panel at z = 2 facing forward, textured
    // for a viewer in front. Mesh 1, shown in the virtual cockpit: a panel at
    // z = 3 facing the pilot at (0, 0, 1), textured for the pilot, a
    // see-through white one over its upper left quarter at z = 2.5, and an
    // untextured magenta one on the pilot's right at x = 3. The texture is
    // red, green, blue and yellow in its upper left, upper right, lower left
    // and lower right quarters.
    sim::Vessel* MakeCabin() {
        auto rec = std::make_unique<sim::Vessel>();
        rec->name = "Cabin";
        rec->className = "Cabin";
        sim::Vessel* v = rec.get();
        sim::world().vessels.add(std::move(rec));
        v->plain = std::make_unique<Bare>(static_cast<OBJHANDLE>(v));
        const std::string materials =
            "MATERIALS 3\nWhite\nMagenta\nGlass\nMATERIAL White\n1 1 1 1\n1 1 1 1\n0 0 0 1\n0 0 0 1\n"
            "MATERIAL Magenta\n1 0 1 1\n1 0 1 1\n0 0 0 1\n0 0 0 1\n"
            "MATERIAL Glass\n1 1 1 0.2\n1 1 1 0.2\n0 0 0 1\n0 0 0 1\nTEXTURES 1\nquarters.dds\n";
        const std::string meshes[2] = {
            "MSHX1\nGROUPS 1\n" + TexturedPanel(_V(0, 0, 2), _V(0, 0, 1), true, 1) + materials,
            "MSHX1\nGROUPS 3\n" + TexturedPanel(_V(-1, 1, 2.5), _V(0, 0, -1), false, 3) +
                TexturedPanel(_V(0, 0, 3), _V(0, 0, -1), true, 1) + TexturedPanel(_V(3, 0, 1), _V(-1, 0, 0), false, 2) +
                materials};
        const WORD shown[2] = {MESHVIS_EXTERNAL, MESHVIS_VC};
        SURFHANDLE quarters = oapiCreateSurface(64, 64);
        const DWORD colours[4] = {0xff0000, 0x00ff00, 0x0000ff, 0xffff00};
        for (int k = 0; k < 4; k++) sim::colourFill(quarters, colours[k], 32 * (k % 2), 32 * (k / 2), 32, 32);
        VESSEL* vs = v->plain.get();
        for (int k = 0; k < 2; k++) {
            auto mesh = std::make_unique<sim::Mesh>();
            std::string error;
            EXPECT_TRUE(sim::parseMesh(Lines(meshes[k]), *mesh, error)) << error;
            mesh->textureSurfaces.assign(1, quarters);
            sim::Mesh* m = mesh.get();
            sim::world().meshes.push_back(std::move(mesh));
            vs->SetMeshVisibilityMode(vs->AddMesh(m), shown[k]);
        }
        vs->SetCameraOffset(_V(0, 0, 1));
        return v;
    }

    SURFHANDLE RenderCockpit(sim::Vessel* v, const std::string& name, double azimuth) {
        orlaq::ViewSettings s;
        s.cockpit = true;
        s.azimuth = azimuth;
        s.elevation = 0;
        std::string file = tmp.path() + "/" + name + ".png", error;
        EXPECT_TRUE(orlaq::renderView(v, s, file, error)) << error;
        return sim::readPNG(file);
    }

    struct Probe {
        int x, y;
        Hue hue;
        const char* what;
    };
    static void Check(SURFHANDLE png, const std::vector<Probe>& probes, const char* view) {
        ASSERT_TRUE(png) << view;
        for (const Probe& p : probes) EXPECT_EQ((int)HueOf(Pixel(png, p.x, p.y)), (int)p.hue) << p.what << ", " << view;
    }
};

TEST_F(TexturedViewTest, TexturesShowUprightInTheViewsTheirMeshesAreShownIn) {
    sim::Vessel* v = MakeCabin();
    // Outside, from 20 m in front (62 pixels a metre at the panel, 18 m
    // away): the outside panel's quarters the right way round, in front of
    // the cabin panel.
    Check(Render(v, "outside"),
          {{370, 270, Hue::Red, "upper left"},
           {430, 270, Hue::Green, "upper right"},
           {370, 330, Hue::Blue, "lower left"},
           {430, 330, Hue::Yellow, "lower right"},
           {400, 200, Hue::Dark, "above the panel"}},
          "outside");
    // From the pilot's seat, 2 m from the cabin panel (260 pixels a metre):
    // the cabin panel's quarters, the upper left one through the glass, not
    // the outside panel between them.
    Check(RenderCockpit(v, "cockpit", 0),
          {{320, 220, Hue::Red, "upper left"},
           {480, 220, Hue::Green, "upper right"},
           {320, 380, Hue::Blue, "lower left"},
           {480, 380, Hue::Yellow, "lower right"}},
          "cockpit ahead");
    // Turned 90 degrees right: the magenta panel in its own colour.
    Check(RenderCockpit(v, "cockpit-right", 90),
          {{400, 300, Hue::Magenta, "the panel on the right"}, {400, 50, Hue::Dark, "above it"}}, "cockpit right");
    // Painting into the texture shows in the next view.
    sim::colourFill(v->meshes[1].mesh->textureSurfaces[0], 0xffffff, 0, 0, 32, 32);
    Check(RenderCockpit(v, "cockpit-painted", 0),
          {{320, 220, Hue::White, "the painted quarter"}, {480, 220, Hue::Green, "upper right"}}, "cockpit repainted");
}

TEST_F(ViewTest, RunnerWritesTheViewAndRefusesBadLines) {
    const char* r = std::getenv("ORLAQ_ROOT");
    ASSERT_TRUE(r);
    std::string root = r, script = tmp.path() + "/script.txt";
    {
        std::ofstream f(script);
        f << "0 view stack\n0 view stack-side PM-01 90 0 60\n0 view\n0 view ../up\n0 view x 1 2 -5\n0 view y NOBODY\n"
          << "0 view z cockpit 5\n0 view w PM-01 cockpit 10 5\n0 view u cockpit 0 0 95\n";
    }
    std::ostringstream out, err;
    int rc = orlaq::runCommandLine({"run", root + "/Scenarios/Orlaq/LaunchStack.scn", "--root", root, "--script",
                                    script, "--until", "0.1", "--out", tmp.path()},
                                   out, err);
    EXPECT_EQ(rc, 1);
    std::string e = err.str();
    for (int line : {3, 4, 5, 6, 7, 8, 9}) EXPECT_NE(e.find("script.txt:" + std::to_string(line) + ":"), std::string::npos) << e;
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
