// A private installation tree for each crew test, so that the hand-over
// files and identity directories of parallel tests never meet: the crew
// add-on stand-in, the test vessel classes and their modules are copied
// from the build's tree into a fresh directory the world runs from.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "UmmuCrew.h"
#include "sim/host.h"
#include "tests/support/temp_folder.h"

namespace crewtest {

namespace fs = std::filesystem;

class CrewHost : public ::testing::Test {
protected:
    void SetUp() override {
        const char* src = std::getenv("ORLAQ_ROOT");
        ASSERT_NE(src, nullptr) << "ORLAQ_ROOT names the installation tree";
        from = src;
        ASSERT_FALSE(tmp.path().empty());
        root = tmp.path();
        for (const char* f : {"Modules/Ummu.so", "Modules/UMmuFigure.so", "Modules/CrewTestVessel.so",
                              "Config/Vessels/UMmu.cfg", "Config/Vessels/CrewTestVessel.cfg",
                              "Config/Vessels/CrewDummy.cfg"})
            CopyFromTree(f);
        fs::create_directories(root / "Meshes");
        fs::copy(from / "Config/UMMUIdConfig", root / "Config/UMMUIdConfig", fs::copy_options::recursive);
        fs::copy(from / "Meshes/UMmu", root / "Meshes/UMmu", fs::copy_options::recursive);
        sim::resetWorld(root.string());
    }

    void TearDown() override {
        sim::resetWorld(std::string());
    }

    void CopyFromTree(const std::string& rel) {
        fs::create_directories((root / rel).parent_path());
        fs::copy_file(from / rel, root / rel, fs::copy_options::overwrite_existing);
    }

    void WriteFile(const std::string& rel, const std::string& bytes) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel, std::ios::binary) << bytes;
    }

    std::string ReadFile(const std::string& rel) const {
        std::ifstream in(root / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool Exists(const std::string& rel) const { return fs::exists(root / rel); }

    // Replaces the identity directory by empty files of these names.
    void SetIdFiles(const std::vector<std::string>& names) {
        fs::remove_all(root / "Config/UMMUIdConfig");
        fs::create_directories(root / "Config/UMMUIdConfig");
        for (const std::string& n : names) WriteFile("Config/UMMUIdConfig/" + n, "");
    }

    // A vessel in a low orbit, offset (m) from the reference point along
    // the global axes.
    sim::Vessel* Make(const std::string& name, const std::string& cls, VECTOR3 offset = {0, 0, 0}) {
        VESSELSTATUS2 st{};
        st.version = 2;
        st.rbody = sim::earthHandle();
        st.status = 0;
        st.port = -1;
        st.rpos = _V(6.771e6, 0, 0) + offset;
        st.rvel = _V(0, 0, 7672.6);
        sim::Vessel* v = sim::createVessel(name, cls, nullptr, &st);
        if (v) sim::postCreate(v);
        return v;
    }

    static VESSEL* Vi(sim::Vessel* v) { return v ? v->iface : nullptr; }
    static OBJHANDLE H(sim::Vessel* v) { return static_cast<OBJHANDLE>(v); }

    // A crew object on a vessel, set up as the spaceplanes do: Init, then the
    // airlock box (door open, 4 m cube around the origin).
    void Ready(UmmuCrew& crew, sim::Vessel* v) {
        ASSERT_EQ(crew.Init(H(v)), 1);
        ASSERT_EQ(crew.SetAirlockBox(1, -2, 2, -2, 2, -2, 2), 1);
        ASSERT_TRUE(crew.IsReady());
    }

    // The "UMmu" child point of a vessel and its three vectors.
    static bool AirlockPoint(sim::Vessel* v, VECTOR3& pos, VECTOR3& dir, VECTOR3& rot) {
        VESSEL* vi = Vi(v);
        for (DWORD i = 0; i < vi->AttachmentCount(false); ++i) {
            ATTACHMENTHANDLE a = vi->GetAttachmentHandle(false, i);
            if (std::string(vi->GetAttachmentId(a)) == "UMmu") {
                vi->GetAttachmentParams(a, pos, dir, rot);
                return true;
            }
        }
        return false;
    }

    TempFolder tmp{"orlaq-crew"};  // the private tree, removed after the test
    fs::path from, root;
};

inline void ExpectNear(const VECTOR3& a, const VECTOR3& b, double tol = 1e-6) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace crewtest
