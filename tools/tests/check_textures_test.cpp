// The shipped-texture check: a tree whose meshes name only DDS files that
// are there passes; a missing texture, one named as another kind of file, a
// file that is no DDS and a mesh the host cannot read each fail it, with the
// mesh and the texture named.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "sim/tests/dds_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

struct CheckRun {
    int status;
    std::string output;
};

CheckRun check(const std::string& tree) {
    std::string cmd = std::string("'") + ORLAQ_CHECK_TEXTURES + "' '" + tree + "' 2>&1";
    CheckRun r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) r.output += buf;
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// A one-triangle mesh whose group shows texture `shown` (0: none).
std::string mesh(const std::string& textures, int shown = 1) {
    return "MSHX1\nGROUPS 1\nTEXTURE " + std::to_string(shown) +
           "\nGEOM 3 1\n0 0 0\n1 0 0\n0 1 0\n0 1 2\nTEXTURES " + textures;
}

TEST(ShippedTextureCheck, PassesOnlyWhenEveryNamedTextureIsAReadableDds) {
    const std::string good = ddstest::text(ddstest::plain(4, 4, 0x404040));
    const struct {
        const char* what;
        const char* meshText;  // the TEXTURES block of Meshes/Orlaq/Box.msh
        const char* says;      // nullptr: the tree passes
    } cases[] = {
        {"all there, names in another case", "2\nOrlaq\\PANEL.dds\norlaq\\glow.DDS D\n", nullptr},
        {"a missing texture", "2\nOrlaq\\Panel.dds\nOrlaq\\Gone.dds\n",
         "Meshes/Orlaq/Box.msh: texture Orlaq\\Gone.dds: no such file under Textures/"},
        {"a texture named as a PNG", "1\nOrlaq\\Panel.png\n",
         "Meshes/Orlaq/Box.msh: texture Orlaq\\Panel.png: not named as a DDS file"},
        {"a file that is no DDS", "1\nOrlaq\\Picture.dds\n",
         "Meshes/Orlaq/Box.msh: texture Orlaq\\Picture.dds: not a DDS file"},
        {"a mesh the host cannot read", "3\nOrlaq\\Panel.dds\n", "Meshes/Orlaq/Box.msh: not a mesh the host reads"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tree("orlaq-texcheck");
        ASSERT_FALSE(tree.path().empty());
        tree.write("Meshes/Orlaq/Box.msh", mesh(c.meshText));
        tree.write("Meshes/Orlaq/Plain.msh", mesh("0\n", 0));
        tree.write("Textures/Orlaq/Panel.dds", good);
        tree.write("Textures/Orlaq/Glow.dds", good);
        tree.write("Textures/Orlaq/Panel.png", "\x89PNG\r\n\x1a\n");
        tree.write("Textures/Orlaq/Picture.dds", "\x89PNG\r\n\x1a\n");
        CheckRun r = check(tree.path());
        if (!c.says) {
            EXPECT_EQ(r.status, 0) << r.output;
            EXPECT_NE(r.output.find("2 textures of 2 meshes"), std::string::npos) << r.output;
        } else {
            EXPECT_EQ(r.status, 1) << r.output;
            EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        }
    }
    TempFolder empty("orlaq-texcheck");
    EXPECT_EQ(check(empty.path()).status, 2);  // no meshes: nothing shipped to check
}

}  // namespace
