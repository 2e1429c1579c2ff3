// Host file names under the installation root: case-insensitive components,
// both separators, nothing outside the root, listings with wildcards.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "host/Orbitersdk.h"
#include "sim/tests/io_fixture.h"

namespace {

class IoPaths : public ::testing::Test {
protected:
    iotest::TempRoot root;
    iotest::TempRoot outside;
    void SetUp() override {
        root.write("Config/UMmuIdConfig/Alpha.cfg", "a\r\nb\n\nc");
        root.write("Config/UMmuIdConfig/BETA.CFG", "x");
        root.write("Config/UMmuIdConfig/notes.txt", "x");
        root.write("Config/UMmuIdConfig/g1.cfg", "x");
        root.write("Meshes/Orlaq/Box.msh", "MSHX1");
        root.write("Modules/UMmu.so", "lib");
        outside.write("secret.txt", "s");
        ASSERT_EQ(0, symlink(outside.dir().c_str(), root.path("Config/Away").c_str()));
        sim::resetWorld(root.dir());
    }
};

TEST_F(IoPaths, ResolvesComponentsIgnoringCaseAndRefusesWaysOut) {
    const std::string base = root.dir();
    struct Case {
        const char* host;
        bool forWrite;
        std::string expect;  // relative to the root, "" = refused or missing
    } cases[] = {
        {"config\\ummuidconfig\\alpha.CFG", false, "Config/UMmuIdConfig/Alpha.cfg"},
        {"CONFIG/UMmuIdConfig/beta.cfg", false, "Config/UMmuIdConfig/BETA.CFG"},
        {"meshes\\orlaq\\box.msh", false, "Meshes/Orlaq/Box.msh"},
        {"Config\\\\UMmuIdConfig\\Alpha.cfg", false, "Config/UMmuIdConfig/Alpha.cfg"},
        {"Config\\missing.cfg", false, ""},
        {"Config\\new.cfg", true, "Config/new.cfg"},
        {"config\\ummuidconfig\\NewFile.cfg", true, "Config/UMmuIdConfig/NewFile.cfg"},
        {"Config\\NoFolder\\new.cfg", true, ""},
        {"..\\secret.txt", false, ""},
        {"Config\\..\\..\\secret.txt", false, ""},
        {"Config\\.\\UMmuIdConfig\\Alpha.cfg", false, ""},
        {"\\etc\\passwd", false, ""},
        {"/etc/passwd", false, ""},
        {"C:\\Orbiter\\Config\\x.cfg", false, ""},
        {"C:Config\\x.cfg", true, ""},
        {"Config\\Away\\secret.txt", false, ""},
        {"Config\\Away\\new.txt", true, ""},
        {"modules\\ummu.DLL", false, "Modules/UMmu.so"},  // a library: the platform's file
        {"Modules\\UMmu.dll", true, "Modules/UMmu.dll"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        std::string want = c.expect.empty() ? std::string() : base + "/" + c.expect;
        // the root may itself sit behind a link (/tmp): compare real paths
        char real[4096];
        if (!want.empty() && realpath(base.c_str(), real)) want = std::string(real) + "/" + c.expect;
        EXPECT_EQ(want, sim::resolvePath(c.host, c.forWrite)) << c.host;
    }
}

TEST_F(IoPaths, ReadLinesStripsLineEnds) {
    std::vector<std::string> lines;
    ASSERT_TRUE(sim::readLines("config\\UMMUIDCONFIG\\alpha.cfg", lines));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "", "c"}), lines);
    EXPECT_FALSE(sim::readLines("Config\\UMmuIdConfig", lines));  // a folder
    EXPECT_FALSE(sim::readLines("..\\secret.txt", lines));
}

// With a limit, a line keeps one character past it (so the reader knows it
// was cut) however long it is in the file; line ends are stripped the same.
TEST_F(IoPaths, ReadLinesWithALimitNeverHoldsALongLineWhole) {
    const std::string huge(3 << 20, 'x');
    root.write("long.txt", "ab\r\n" + huge + "\r\n" + std::string(255, 'y') + "\r\nend");
    std::vector<std::string> lines;
    ASSERT_TRUE(sim::readFileLines(root.path("long.txt"), lines, 255));
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ("ab", lines[0]);
    EXPECT_EQ(std::string(256, 'x'), lines[1]);
    EXPECT_EQ(std::string(255, 'y'), lines[2]);
    EXPECT_EQ("end", lines[3]);
    ASSERT_TRUE(sim::readFileLines(root.path("long.txt"), lines));
    EXPECT_EQ(huge, lines[1]);
}

TEST_F(IoPaths, HostFileOpenReadsWritesAndRefuses) {
    FILE* f = HostFileOpen("config\\ummuidconfig\\beta.cfg", "r");
    ASSERT_NE(nullptr, f);
    EXPECT_EQ('x', fgetc(f));
    fclose(f);

    f = HostFileOpen("config\\UMmutmp.cfg", "wt");  // the platform's text flag is taken
    ASSERT_NE(nullptr, f);
    fputs("record\n", f);
    fclose(f);
    EXPECT_EQ("record\n", iotest::readFile(root.path("Config/UMmutmp.cfg")));
    f = HostFileOpen("CONFIG\\ummutmp.CFG", "a");  // appends to the file that exists
    ASSERT_NE(nullptr, f);
    fputs("more\n", f);
    fclose(f);
    EXPECT_EQ("record\nmore\n", iotest::readFile(root.path("Config/UMmutmp.cfg")));

    EXPECT_EQ(nullptr, HostFileOpen("Config\\none.cfg", "r"));
    EXPECT_EQ(nullptr, HostFileOpen("..\\escape.cfg", "w"));
    EXPECT_EQ(nullptr, HostFileOpen("Config\\Away\\secret.txt", "r"));
    EXPECT_EQ(nullptr, HostFileOpen("Config", "r"));
    EXPECT_EQ(nullptr, HostFileOpen("Config\\x.cfg", "q"));
    EXPECT_EQ(nullptr, HostFileOpen(nullptr, "r"));
    struct stat st;
    EXPECT_NE(0, stat((outside.dir() + "/../escape.cfg").c_str(), &st));
}

TEST_F(IoPaths, FileAttributes) {
    EXPECT_EQ((DWORD)FILE_ATTRIBUTE_DIRECTORY, GetFileAttributesA("config\\ummuidconfig"));
    EXPECT_EQ((DWORD)FILE_ATTRIBUTE_NORMAL, GetFileAttributesA("config\\ummuidconfig\\ALPHA.cfg"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("config\\nothing"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("..\\"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(nullptr));
}

std::set<std::string> listing(const char* pattern) {
    std::set<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(pattern, &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        names.insert(fd.cFileName);
    } while (FindNextFileA(h, &fd));
    EXPECT_FALSE(FindNextFileA(h, &fd));  // stays at the end
    EXPECT_TRUE(FindClose(h));
    return names;
}

TEST_F(IoPaths, FindFilesWithWildcards) {
    typedef std::set<std::string> S;
    EXPECT_EQ((S{"Alpha.cfg", "BETA.CFG", "g1.cfg"}), listing("config\\UMmuIdConfig\\*.cfg"));
    EXPECT_EQ((S{"g1.cfg"}), listing("Config/ummuidconfig/??.cfg"));
    EXPECT_EQ((S{"Alpha.cfg", "BETA.CFG", "g1.cfg", "notes.txt"}), listing("Config\\UMmuIdConfig\\*"));
    EXPECT_EQ((S{"BETA.CFG"}), listing("Config\\UMmuIdConfig\\b*a.c?g"));
    EXPECT_EQ((S{"UMmuIdConfig"}), listing("Config\\*"));  // Away leads out of the tree
    EXPECT_EQ(S{}, listing("Config\\UMmuIdConfig\\*.dat"));
    EXPECT_EQ(S{}, listing("Config\\Nowhere\\*.cfg"));
    EXPECT_EQ(S{}, listing("Config\\*\\*.cfg"));  // wildcards in the last component only
    EXPECT_EQ(S{}, listing("..\\*"));

    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA("Config\\UMmuIdConfig\\alpha.cfg", &fd);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    EXPECT_EQ(7u, fd.nFileSizeLow);
    EXPECT_EQ((DWORD)FILE_ATTRIBUTE_NORMAL, fd.dwFileAttributes);
    EXPECT_TRUE(FindClose(h));
    EXPECT_FALSE(FindClose(h));  // a closed handle is refused, not freed twice
    int junk = 0;
    EXPECT_FALSE(FindNextFileA(&junk, &fd));
}

// Links in the tree: those that lead out of it, or nowhere, are refused for
// reading, writing, deleting and listing, and reported; nothing outside is
// touched. Links that stay inside work as their targets.
TEST_F(IoPaths, LinksOutOfTheTreeAreRefusedAndReported) {
    outside.write("victim.cfg", "keep");
    const std::string gone = outside.path("created.cfg");  // does not exist
    root.write("Config/Real.cfg", "inside");
    struct Link {
        const char* at;
        std::string to;
    } links[] = {
        {"Config/UMmutmp.cfg", gone},                            // broken, to outside
        {"Config/Victim.cfg", outside.path("victim.cfg")},       // to an outside file
        {"Config/Dangling.cfg", root.path("Config/none.cfg")},  // broken, inside
        {"Config/Inner.cfg", root.path("Config/Real.cfg")},     // inside: fine
    };
    for (const Link& l : links) ASSERT_EQ(0, symlink(l.to.c_str(), root.path(l.at).c_str())) << l.at;
    sim::resetWorld(root.dir());

    for (const char* host : {"config\\UMmutmp.cfg", "CONFIG\\victim.cfg", "Config\\Dangling.cfg"}) {
        SCOPED_TRACE(host);
        for (const char* mode : {"wb", "ab", "r+", "r"}) EXPECT_EQ(nullptr, HostFileOpen(host, mode)) << mode;
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(host));
        EXPECT_FALSE(DeleteFileA(host));
        std::vector<std::string> lines;
        EXPECT_FALSE(sim::readLines(host, lines));
    }
    struct stat st;
    EXPECT_NE(0, stat(gone.c_str(), &st));
    EXPECT_EQ("keep", iotest::readFile(outside.path("victim.cfg")));
    EXPECT_EQ(0, lstat(root.path("Config/UMmutmp.cfg").c_str(), &st));  // the link itself stays
    EXPECT_EQ(1, iotest::countReports("the link Config/UMmutmp.cfg leads out of the installation tree"));
    EXPECT_EQ(1, iotest::countReports("the link Config/Victim.cfg leads out"));

    FILE* f = HostFileOpen("config\\inner.cfg", "r");
    ASSERT_NE(nullptr, f);
    EXPECT_EQ('i', fgetc(f));
    fclose(f);
    f = HostFileOpen("config\\inner.cfg", "a");
    ASSERT_NE(nullptr, f);
    fputs("+", f);
    fclose(f);
    EXPECT_EQ("inside+", iotest::readFile(root.path("Config/Real.cfg")));
    typedef std::set<std::string> S;
    EXPECT_EQ((S{"Inner.cfg", "Real.cfg"}), listing("Config\\*.cfg"));
    EXPECT_EQ((S{"Inner.cfg", "Real.cfg", "UMmuIdConfig"}), listing("Config\\*"));
    EXPECT_EQ(1, iotest::countReports("the link Config/Away leads out"));

    // A scenario name through a link out of the tree is no scenario.
    outside.write("Far.scn", "BEGIN_SHIPS\nFar:Nothing\nEND\nEND_SHIPS\n");
    root.write("Scenarios/Orlaq/Near.scn", "");
    std::filesystem::remove(root.path("Scenarios/Orlaq/Near.scn"));
    ASSERT_EQ(0, symlink(outside.path("Far.scn").c_str(), root.path("Scenarios/Orlaq/Far.scn").c_str()));
    EXPECT_FALSE(sim::loadScenario("Orlaq\\Far"));
    EXPECT_EQ(nullptr, sim::world().find("Far"));
    EXPECT_EQ(1, iotest::countReports("the link Scenarios/Orlaq/Far.scn leads out"));
}

}  // namespace

// A file with a second name (a hard link) may be a file outside the tree:
// it is refused for every use, like a link out of the tree, and reported;
// the outside file keeps its bytes.
TEST_F(IoPaths, FilesWithMoreThanOneLinkAreRefusedAndReported) {
    outside.write("existing.bin", "keep");
    ASSERT_EQ(0, link(outside.path("existing.bin").c_str(), root.path("Config/UMmutmp.cfg").c_str()));
    sim::resetWorld(root.dir());

    for (const char* mode : {"wb", "ab", "r+", "rb"}) EXPECT_EQ(nullptr, HostFileOpen("config\\UMmutmp.cfg", mode)) << mode;
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("Config\\UMmutmp.cfg"));
    EXPECT_FALSE(DeleteFileA("Config\\UMmutmp.cfg"));
    std::vector<std::string> lines;
    EXPECT_FALSE(sim::readLines("Config\\UMmutmp.cfg", lines));
    EXPECT_EQ(0u, listing("Config\\UMmutmp*").size());
    EXPECT_EQ("keep", iotest::readFile(outside.path("existing.bin")));
    EXPECT_EQ(1, iotest::countReports("the file Config/UMmutmp.cfg has more than one link"));

    // Once it has one name again it is an ordinary file of the tree.
    ASSERT_EQ(0, unlink(outside.path("existing.bin").c_str()));
    FILE* f = HostFileOpen("config\\UMmutmp.cfg", "wb");
    ASSERT_NE(nullptr, f);
    fclose(f);
}
