// A world with the cargo test vessel ("Hauler") and cargo vessels placed
// around it, in flight or landed. Each test runs on a private installation
// tree: the cargo add-on stand-in and the test vessel copied from the build's
// tree, plus the test-only cargo configurations of fixtures/.
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "UcgoCargo.h"
#include "sim/host.h"
#include "tests/support/host_fixture.h"
#include "tests/support/temp_folder.h"

class CargoTest : public HostTest {
protected:
    static constexpr double kOwnMass = 1000;  // the test vessel's own empty mass
    static constexpr double kOrbitRadius = sim::kEarthRadius + 300e3;

    void SetUp() override {
        HostTest::SetUp();
        MakePrivateTree();
        if (HasFatalFailure()) return;
        sim::resetWorld(privateRoot.string());
        rootDir = world().root;
        world().syst = 1000;
        earth = oapiGetGbodyByName(const_cast<char*>("Earth"));
        ASSERT_TRUE(earth);
    }

    void TearDown() override {
        HostTest::TearDown();
        sim::resetWorld(std::string());
    }

    static sim::World& world() { return sim::world(); }

    VESSELSTATUS2 InFlight(const VECTOR3& rpos) const {
        VESSELSTATUS2 vs = {};
        vs.version = 2;
        vs.rbody = earth;
        vs.status = 0;
        vs.rpos = rpos;
        vs.rvel = _V(0, 0, 7700);
        return vs;
    }
    VESSELSTATUS2 Landed(double lng, double lat, double heading) const {
        VESSELSTATUS2 vs = {};
        vs.version = 2;
        vs.rbody = earth;
        vs.status = 1;
        vs.surf_lng = lng;
        vs.surf_lat = lat;
        vs.surf_hdg = heading;
        return vs;
    }

    sim::Vessel* MakeAt(const std::string& name, const std::string& cls, const VESSELSTATUS2& vs) {
        sim::Vessel* v = sim::createVessel(name, cls, nullptr, &vs, "test", 0);
        if (v) sim::postCreate(v);
        EXPECT_TRUE(v) << Reports();
        return v;
    }

    // The test vessel, in flight or landed at 0.5 rad east, 0.3 rad north.
    sim::Vessel* MakeHauler(bool landed, const std::string& name = "Hauler") {
        VESSELSTATUS2 vs = landed ? Landed(0.5, 0.3, 0.7) : InFlight(_V(kOrbitRadius, 0, 0));
        sim::Vessel* v = MakeAt(name, "CargoTestVessel", vs);
        if (v) {
            hauler = v;
            landedHauler = landed;
        }
        return v;
    }

    // A vessel of a class placed at a point of the hauler's frame (on the
    // ground below that point when the hauler is landed).
    sim::Vessel* Place(const std::string& name, const std::string& cls, const VECTOR3& local) {
        VECTOR3 rel;
        hauler->iface->Local2Rel(local, rel);
        if (!landedHauler) {
            VESSELSTATUS2 vs = InFlight(rel);
            hauler->iface->GetRelativeVel(earth, vs.rvel);
            return MakeAt(name, cls, vs);
        }
        MATRIX3 bodyRot = identity();
        oapiGetRotationMatrix(earth, &bodyRot);
        VECTOR3 b = tmul(bodyRot, rel);
        return MakeAt(name, cls, Landed(std::atan2(b.z, b.x), std::asin(b.y / length(b)), 0));
    }

    static UcgoCargo& CargoOf(sim::Vessel* v) {
        typedef UcgoCargo* (*Accessor)(VESSEL*);
        Accessor get = reinterpret_cast<Accessor>(dlsym(v->module->dl, "CargoTestVessel_Cargo"));
        if (!get) std::abort();
        return *get(v->iface);
    }
    UcgoCargo& Cargo() { return CargoOf(hauler); }

    // Where a vessel is in the hauler's frame.
    VECTOR3 LocalPos(sim::Vessel* v) const {
        VECTOR3 global, local;
        oapiGetGlobalPos(v->iface->GetHandle(), &global);
        hauler->iface->Global2Local(global, local);
        return local;
    }

    // Fills a fresh temporary directory from $ORLAQ_ROOT and fixtures/.
    void MakePrivateTree() {
        namespace fs = std::filesystem;
        const char* src = std::getenv("ORLAQ_ROOT");
        ASSERT_NE(src, nullptr) << "ORLAQ_ROOT names the installation tree";
        const fs::path from = src;
        ASSERT_FALSE(tmp.path().empty());
        privateRoot = tmp.path();
        for (const char* f : {"Modules/UCGOCargo.so", "Modules/CargoTestVessel.so",
                              "Config/Vessels/CargoTestVessel.cfg"}) {
            fs::create_directories((privateRoot / f).parent_path());
            fs::copy_file(from / f, privateRoot / f);
        }
        for (const char* d : {"Config/Vessels/UCGO", "Meshes/UCGO", "Meshes/UniversalCars"}) {
            fs::create_directories(privateRoot / d);
            fs::copy(from / d, privateRoot / d, fs::copy_options::recursive);
        }
        fs::copy(ORLAQ_CARGO_FIXTURES, privateRoot, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    TempFolder tmp{"orlaq-cargo"};  // the private tree, removed after the test
    std::filesystem::path privateRoot;
    std::string rootDir;
    OBJHANDLE earth = nullptr;
    sim::Vessel* hauler = nullptr;
    bool landedHauler = false;
};
