// The host's world: the order of a vessel's creation calls, status
// structures and frames, motion under gravity, deletion, random numbers,
// the atmosphere and the flight quantities.
#include <cmath>

#include "sim/world/core.h"
#include "tests/support/host_fixture.h"

namespace {

const double kOrbitR = sim::kEarthRadius + 300e3;

class WorldTest : public HostTest {
protected:
    // A vessel without a module (class file only), in flight.
    sim::Vessel* Free(const std::string& name, const VECTOR3& rpos, const VECTOR3& rvel,
                      const VECTOR3& arot = VECTOR3{}) {
        VESSELSTATUS2 st{};
        st.version = 2;
        st.rbody = oapiGetGbodyByName(const_cast<char*>("Earth"));
        st.rpos = rpos;
        st.rvel = rvel;
        st.arot = arot;
        OBJHANDLE h = oapiCreateVesselEx(name.c_str(), "Test\\Plain", &st);
        return sim::world().fromHandle(h);
    }
};

void expectNear(const VECTOR3& a, const VECTOR3& b, double tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

MATRIX3 transp(const MATRIX3& m) { return _M(m.m11, m.m21, m.m31, m.m12, m.m22, m.m32, m.m13, m.m23, m.m33); }

void expectNear(const MATRIX3& a, const MATRIX3& b, double tol) {
    const double* p = &a.m11;
    const double* q = &b.m11;
    for (int i = 0; i < 9; i++) EXPECT_NEAR(p[i], q[i], tol) << "element " << i;
}

TEST_F(WorldTest, CreationCallsComeInTheHostsOrder) {
    sim::CallLogOn log;
    sim::Vessel* v = Make("A", "Test\\EntryExit", {"STATUS Orbiting Earth", "RPOS 6671010 0 0", "RVEL 0 0 7730"});
    ASSERT_NE(v, nullptr) << Reports();
    std::vector<std::string> ops;
    for (const sim::Call& c : v->calls)
        if (c.op.compare(0, 4, "clbk") == 0 || c.op == "ovcInit") ops.push_back(c.op);
    const std::vector<std::string> expected = {"ovcInit",         "clbkSetClassCaps", "clbkLoadStateEx",
                                               "clbkSetStateEx",  "clbkPostCreation", "clbkFocusChanged"};
    EXPECT_EQ(ops, expected);
    EXPECT_FALSE(v->landed);
    expectNear(v->rpos, _V(6671010, 0, 0), 1e-9, "rpos from the state lines");
}

// A step longer than a hundredth of an orbit is reported once in a world,
// naming the vessel; steps that follow the orbit say nothing.
// The date keeps pace with the simulation time: 100000 steps of 0.02 s
// move it by their sum to well within a microsecond (plain sums of the
// steps' days drift by about 0.3 microseconds a step at this date).
TEST_F(WorldTest, TheDateKeepsPaceWithTheSimulationTime) {
    sim::world().mjd = 51982.6685767396;
    const double mjd0 = sim::world().mjd, t0 = sim::world().simt;
    for (int i = 0; i < 100000; i++) sim::step(0.02);
    EXPECT_NEAR((sim::world().mjd - mjd0) * 86400.0, sim::world().simt - t0, 1e-6);
    EXPECT_NEAR(sim::world().simt - t0, 2000, 1e-6);
}

TEST_F(WorldTest, AStepTooLongForAnOrbitIsReportedOnce) {
    sim::Vessel* v = Make("A", "Test\\EntryExit", {"STATUS Orbiting Earth", "RPOS 6671010 0 0", "RVEL 0 0 7730"});
    ASSERT_NE(v, nullptr) << Reports();
    auto warnings = [] {
        int n = 0;
        for (const sim::Report& r : sim::world().reports) n += r.text.find("orbital period of A") != std::string::npos;
        return n;
    };
    Run(10, 0.02);
    sim::step(50);  // under a hundredth of the 5431 s orbit
    EXPECT_EQ(warnings(), 0) << Reports();
    sim::step(10000);
    sim::step(10000);
    EXPECT_EQ(warnings(), 1) << Reports();
}

TEST_F(WorldTest, StatusRoundTripsThroughGetStatusExAndDefSetStateEx) {
    sim::Vessel* a = Free("A", _V(kOrbitR, 1200, -300), _V(5, 20, 7700), _V(0.3, -0.4, 1.1));
    ASSERT_NE(a, nullptr) << Reports();
    a->iface->SetAngularVel(_V(0.01, -0.02, 0.03));
    sim::Vessel* b = Free("B", _V(kOrbitR, 0, 0), _V(0, 0, 7700));
    ASSERT_NE(b, nullptr);

    VESSELSTATUS2 st{};
    st.version = 2;
    a->iface->GetStatusEx(&st);
    EXPECT_EQ(st.status, 0);
    EXPECT_EQ(st.rbody, oapiGetGbodyByName(const_cast<char*>("Earth")));
    expectNear(st.arot, _V(0.3, -0.4, 1.1), 1e-12, "Euler angles of the attitude");
    b->iface->DefSetStateEx(&st);
    expectNear(b->rpos, a->rpos, 1e-9, "rpos");
    expectNear(b->rvel, a->rvel, 1e-9, "rvel");
    expectNear(b->avel, a->avel, 1e-12, "vrot");
    expectNear(b->rot, a->rot, 1e-12);

    // Landed: longitude, latitude and heading; the vessel stands on the
    // surface, its y axis up, its nose along the heading.
    st = VESSELSTATUS2{};
    st.version = 2;
    st.status = 1;
    st.surf_lng = -80.68 * RAD;
    st.surf_lat = 28.6 * RAD;
    st.surf_hdg = 90 * RAD;
    b->iface->DefSetStateEx(&st);
    EXPECT_TRUE(b->landed);
    double lng, lat, rad;
    b->iface->GetEquPos(lng, lat, rad);
    EXPECT_NEAR(lng, st.surf_lng, 1e-12);
    EXPECT_NEAR(lat, st.surf_lat, 1e-12);
    EXPECT_NEAR(rad, sim::kEarthRadius + sim::cogElevation(b), 1e-6);
    VECTOR3 up, nose;
    b->iface->HorizonRot(_V(0, 1, 0), up);
    b->iface->HorizonRot(_V(0, 0, 1), nose);
    expectNear(up, _V(0, 1, 0), 1e-12, "vessel y is the local vertical");
    expectNear(nose, _V(1, 0, 0), 1e-12, "heading 90 points east");
    VESSELSTATUS2 back{};
    back.version = 2;
    back.flag = VS_FUELLIST;
    b->iface->GetStatusEx(&back);
    EXPECT_EQ(back.status, 1);
    EXPECT_NEAR(back.surf_hdg, st.surf_hdg, 1e-12);
    EXPECT_EQ(back.nfuel, 0u);  // a plain vessel has no tanks
    delete[] back.fuel;
}

TEST_F(WorldTest, CircularOrbitStaysCircularAndLandedVesselsStay) {
    double v0 = std::sqrt(sim::kEarthGM / kOrbitR);
    sim::Vessel* s = Free("Sat", _V(kOrbitR, 0, 0), _V(0, 0, v0));
    VESSELSTATUS2 ground{};
    ground.version = 2;
    ground.status = 1;
    ground.surf_lng = 0.5;
    ground.surf_lat = 0.2;
    sim::Vessel* g = sim::world().fromHandle(oapiCreateVesselEx("Pad", "Test\\Plain", &ground));
    ASSERT_TRUE(s && g) << Reports();
    VECTOR3 padPos = sim::bodyFixedPos(g);
    double period = 2 * PI * std::sqrt(kOrbitR * kOrbitR * kOrbitR / sim::kEarthGM);
    double energy0 = 0.5 * v0 * v0 - sim::kEarthGM / kOrbitR;
    Run(period / 4, 0.5);
    EXPECT_NEAR(length(s->rpos), kOrbitR, kOrbitR * 1e-4);
    EXPECT_NEAR(s->rpos.x, 0, kOrbitR * 0.01);  // a quarter turn from +x towards +z
    EXPECT_GT(s->rpos.z, 0.99 * kOrbitR);
    double energy = 0.5 * dotp(s->rvel, s->rvel) - sim::kEarthGM / length(s->rpos);
    EXPECT_NEAR(energy, energy0, std::fabs(energy0) * 1e-4);
    EXPECT_NEAR(sim::world().simt, period / 4, 0.5);
    // The orbit is inertial; the landed vessel turns with the surface.
    EXPECT_TRUE(g->landed);
    expectNear(sim::bodyFixedPos(g), padPos, 1e-6, "landed vessel position on the surface");
    EXPECT_GT(length(g->rpos - mul(sim::bodyRotation(sim::earthBody(), sim::world().mjd - sim::world().simt / 86400),
                                   padPos)),
              1e5);
}

// The Earth turns: a landed vessel moves with its surface, 465 m/s at the
// equator, with no airspeed; the air at rest over the ground turns with it.
TEST_F(WorldTest, LandedVesselsAndTheAirTurnWithTheEarth) {
    VESSELSTATUS2 st{};
    st.version = 2;
    st.status = 1;
    st.surf_lng = 0.3;
    st.surf_hdg = 1.0;
    sim::Vessel* g = sim::world().fromHandle(oapiCreateVesselEx("G", "Test\\Plain", &st));
    ASSERT_NE(g, nullptr);
    g->iface->SetEmptyMass(1000);
    VECTOR3 start = g->rpos;
    Run(3600, 1.0);
    ASSERT_TRUE(g->landed);
    VECTOR3 vel;
    g->iface->GetRelativeVel(sim::earthHandle(), vel);
    EXPECT_NEAR(465, length(vel), 1);
    EXPECT_EQ(0, g->iface->GetAirspeed());
    double lng, lat, rad;
    g->iface->GetEquPos(lng, lat, rad);
    EXPECT_NEAR(0.3, lng, 1e-12);
    EXPECT_NEAR(0, lat, 1e-12);
    // An hour turns it by 360/23.93 degrees about the pole.
    double turned = std::acos(dotp(unit(start), unit(g->rpos)));
    EXPECT_NEAR(3600 * PI2 / sim::kEarthSiderealDay, turned, 1e-6);
    VESSELSTATUS2 back{};
    back.version = 2;
    g->iface->GetStatusEx(&back);
    EXPECT_NEAR(1.0, back.surf_hdg, 1e-9);

    // A free vessel moving with the surface air: no airspeed, and what it
    // gains against the air shows in the horizon frame.
    sim::Vessel* f = Free("F", _V(1, 0, 0), _V(0, 0, 0));
    ASSERT_NE(f, nullptr);
    MATRIX3 R = sim::bodyFrame(f);
    f->rpos = mul(R, _V(sim::kEarthRadius + 5000, 0, 0));
    f->rot = mul(R, sim::landedRotation(0, 0, 0));
    VECTOR3 air = sim::surfaceVelocity(sim::earthBody(), sim::world().mjd, f->rpos);
    f->rvel = air;
    EXPECT_NEAR(0, f->iface->GetAirspeed(), 1e-9);
    EXPECT_NEAR(PI2 * (sim::kEarthRadius + 5000) / sim::kEarthSiderealDay, length(air), 1e-6);
    f->rvel = air + mul(R, _V(0, 0, 100));  // east at lng 0 is the body frame's z
    VECTOR3 h;
    f->iface->GetHorizonAirspeedVector(h);
    expectNear(h, _V(100, 0, 0), 1e-6, "100 m/s east of the air");
    EXPECT_NEAR(f->iface->GetMachNumber(), 100 / std::sqrt(1.4 * 286.91 * sim::atmosphere(5000).T), 1e-9);
}

// A landed vessel stands on the plane of its touchdown points, whatever its
// orientation in the vessel frame.
TEST_F(WorldTest, LandedVesselStandsOnItsTouchdownPlane) {
    const struct {
        const char* what;
        VECTOR3 p[3];
        VECTOR3 up;  // vessel-frame direction that ends up vertical
        double elev;
    } cases[] = {
        {"level", {{0, -2, 5}, {-2, -2, -3}, {2, -2, -3}}, {0, 1, 0}, 2},
        {"on its tail", {{-1, 0, -0.56}, {0, 1, -0.56}, {0, -1, -0.56}}, {0, 0, 1}, 0.56},
        {"nose gear shorter", {{0, -1, 4}, {-2, -2, -4}, {2, -2, -4}}, unit(_V(0, 8, -1)), 0},
    };
    for (const auto& c : cases) {
        sim::resetWorld(sim::world().root);
        VESSELSTATUS2 st{};
        st.version = 2;
        st.status = 1;
        st.surf_lng = 1.0;
        st.surf_lat = -0.5;
        st.surf_hdg = 0.3;
        sim::Vessel* v = sim::world().fromHandle(oapiCreateVesselEx("V", "Test\\Plain", &st));
        ASSERT_NE(v, nullptr);
        v->iface->SetTouchdownPoints(c.p[0], c.p[1], c.p[2]);
        v->iface->DefSetStateEx(&st);
        VECTOR3 up;
        v->iface->HorizonRot(c.up, up);
        expectNear(up, _V(0, 1, 0), 1e-12, c.what);
        double elev = c.elev > 0 ? c.elev : sim::cogElevation(v);
        EXPECT_NEAR(v->iface->GetAltitude(), elev, 1e-6) << c.what;
        VESSELSTATUS2 back{};
        back.version = 2;
        v->iface->GetStatusEx(&back);
        EXPECT_NEAR(back.surf_hdg, 0.3, 1e-12) << c.what;
        // A step later it stands the same way on the turned surface.
        MATRIX3 before = v->rot, frame0 = sim::bodyFrame(v);
        sim::step(1.0);
        EXPECT_TRUE(v->landed) << c.what;
        MATRIX3 frame1 = sim::bodyFrame(v);
        expectNear(mul(frame1, mul(transp(frame0), before)), v->rot, 1e-9);
    }
}

TEST_F(WorldTest, PushedAlongTheGroundItRollsStopsAndStandsAgain) {
    VESSELSTATUS2 st{};
    st.version = 2;
    st.status = 1;
    st.surf_hdg = 0;  // nose north
    sim::Vessel* g = sim::world().fromHandle(oapiCreateVesselEx("G", "Test\\Plain", &st));
    ASSERT_NE(g, nullptr);
    g->iface->SetEmptyMass(1000);
    VECTOR3 start = sim::bodyFixedPos(g);
    // Less than the wheels' friction (0.1 of the weight) does not move it.
    for (int i = 0; i < 10; i++) {
        g->iface->AddForce(_V(0, 0, 900), _V(0, 0, 0));
        sim::step(0.02);
    }
    EXPECT_TRUE(g->landed);
    expectNear(sim::bodyFixedPos(g), start, 1e-6, "held by friction");
    for (int i = 0; i < 100; i++) {
        g->iface->AddForce(_V(0, 0, 3000), _V(0, 0, 0));
        sim::step(0.02);
    }
    EXPECT_FALSE(g->landed);
    EXPECT_TRUE(g->iface->GroundContact());
    EXPECT_GT(g->iface->GetAirspeed(), 1.0);
    // On its springs: sunk by a third of its weight on each (1e6 N/m) and
    // pitched a trace by the push above its wheels.
    EXPECT_NEAR(g->iface->GetAltitude(), sim::cogElevation(g) - 1000 * 9.8 / 3e6, 2e-3);
    EXPECT_NEAR(g->iface->GetPitch(), 0, 0.01);
    Run(20, 0.02);  // friction brings it to rest
    EXPECT_TRUE(g->landed);
    EXPECT_EQ(g->iface->GetAirspeed(), 0);
    VECTOR3 moved = tmul(sim::horizonFrame(start), sim::bodyFixedPos(g) - start);
    EXPECT_GT(moved.z, 1.0);             // north
    EXPECT_NEAR(moved.x, 0, 0.1);        // not east or west
    EXPECT_NEAR(std::remainder(g->heading, 2 * PI), 0, 1e-6);
}

TEST_F(WorldTest, DockedVesselsMoveAsOneBody) {
    sim::Vessel* a = Free("A", _V(kOrbitR, 0, 0), _V(0, 0, 7700), _V(0.2, 0.1, 0));
    sim::Vessel* b = Free("B", _V(kOrbitR, 50, 0), _V(0, 0, 7700));
    ASSERT_TRUE(a && b);
    a->iface->SetEmptyMass(3000);
    b->iface->SetEmptyMass(1000);
    a->iface->CreateDock(_V(0, 0, 5), _V(0, 0, 1), _V(0, 1, 0));
    b->iface->CreateDock(_V(0, 0, -2), _V(0, 0, -1), _V(0, 1, 0));
    ASSERT_EQ(a->iface->Dock(b, 0, 0, 1), 0);
    // A payload on each member's attachment point rides along and adds no
    // mass: its carrier would count it itself.
    for (sim::Vessel* carrier : {a, b}) {
        sim::Vessel* p = Free(carrier->name + "-payload", carrier->rpos + _V(0, 10, 0), carrier->rvel);
        ASSERT_NE(p, nullptr);
        p->iface->SetEmptyMass(500);
        ATTACHMENTHANDLE point = carrier->iface->CreateAttachment(false, _V(0, 2, 0), _V(0, 1, 0), _V(0, 0, 1), "X");
        ATTACHMENTHANDLE hook = p->iface->CreateAttachment(true, _V(0, 0, 0), _V(0, -1, 0), _V(0, 0, 1), "X");
        ASSERT_TRUE(carrier->iface->AttachChild(p, point, hook));
    }
    VECTOR3 rel = tmul(a->rot, b->rpos - a->rpos);
    sim::Vessel* ref = Free("Ref", a->rpos, a->rvel);  // what gravity alone does
    ASSERT_NE(ref, nullptr);
    // 4000 N on the smaller one for a second: both gain 1 m/s.
    for (int i = 0; i < 10; i++) {
        b->iface->AddForce(_V(0, 0, 4000), _V(0, 0, 0));
        sim::step(0.1);
    }
    expectNear(tmul(a->rot, b->rpos - a->rpos), rel, 1e-6, "B keeps its place at A's port");
    expectNear(a->rvel - ref->rvel, mul(b->rot, _V(0, 0, 1)), 1e-4, "1 m/s along B's z axis");
    expectNear(b->rvel, a->rvel, 1e-9, "one velocity");
    // Undocked, each goes its own way again.
    ASSERT_TRUE(a->iface->Undock(0));
    b->iface->AddForce(_V(0, 0, 4000), _V(0, 0, 0));
    sim::step(0.1);
    EXPECT_GT(length(b->rvel - a->rvel), 0.3);
}

TEST_F(WorldTest, DeletedVesselsAnswerAsGoneAndFocusMovesOn) {
    sim::Vessel* a = Free("A", _V(kOrbitR, 0, 0), _V(0, 0, 7700));
    sim::Vessel* b = Free("B", _V(kOrbitR, 10, 0), _V(0, 0, 7700));
    ASSERT_TRUE(a && b);
    sim::setFocus(a);
    OBJHANDLE h = a;
    EXPECT_TRUE(oapiDeleteVessel(h));
    EXPECT_FALSE(oapiDeleteVessel(h));  // once only
    EXPECT_EQ(oapiGetFocusObject(), static_cast<OBJHANDLE>(b));
    EXPECT_EQ(oapiGetVesselCount(), 1u);
    EXPECT_EQ(oapiGetVesselByIndex(0), static_cast<OBJHANDLE>(b));
    EXPECT_EQ(oapiGetVesselByIndex(1), nullptr);
    EXPECT_FALSE(oapiIsVessel(h));
    EXPECT_EQ(oapiGetVesselInterface(h), nullptr);
    EXPECT_EQ(oapiGetVesselByName(const_cast<char*>("A")), nullptr);
    EXPECT_EQ(oapiGetMass(h), 0);
    char name[8] = "x";
    oapiGetObjectName(h, name, sizeof name);
    EXPECT_STREQ(name, "");
    // A name is cut to the buffer.
    oapiGetObjectName(oapiGetGbodyByName(const_cast<char*>("earth")), name, 4);
    EXPECT_STREQ(name, "Ear");
    // The name is free again.
    EXPECT_NE(Free("A", _V(kOrbitR, 20, 0), _V(0, 0, 7700)), nullptr);
}

TEST_F(WorldTest, RandomNumbersAreQueuedFirstThenSeededAndInRange) {
    sim::queueRand(0.25);
    sim::queueRand(0.0);
    EXPECT_EQ(oapiRand(), 0.25);
    EXPECT_EQ(oapiRand(), 0.0);
    sim::seedRandom(42);
    std::vector<double> first;
    for (int i = 0; i < 100; i++) first.push_back(oapiRand());
    sim::seedRandom(42);
    for (int i = 0; i < 100; i++) EXPECT_EQ(oapiRand(), first[i]);
    sim::seedRandom(43);
    EXPECT_NE(oapiRand(), first[0]);
    double sum = 0;
    for (int i = 0; i < 10000; i++) {
        double r = oapiRand();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        sum += r;
    }
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}

TEST_F(WorldTest, StandardAtmosphereLayers) {
    const struct {
        double alt, T, p, rho, tol;  // tol: relative tolerance of p and rho
    } cases[] = {
        {0, 288.15, 101325, 1.225, 1e-4},      {11000, 216.774, 22699.9, 0.36480, 1e-3},
        {25000, 221.552, 2549.2, 0.040084, 2e-3}, {50000, 270.65, 79.78, 1.0269e-3, 3e-3},
        {80000, 198.639, 1.0524, 1.8458e-5, 3e-3},
    };
    for (const auto& c : cases) {
        sim::AtmState a = sim::atmosphere(c.alt);
        EXPECT_NEAR(a.T, c.T, 0.01) << c.alt;
        EXPECT_NEAR(a.p, c.p, c.p * c.tol) << c.alt;
        EXPECT_NEAR(a.rho, c.rho, c.rho * c.tol) << c.alt;
    }
    // Gone above 1000 km.
    EXPECT_GT(sim::atmosphere(999e3).p, 0);
    EXPECT_EQ(sim::atmosphere(1000e3).p, 0);
    EXPECT_EQ(sim::atmosphere(NAN).rho, 0);
    const ATMCONST* atm = oapiGetPlanetAtmConstants(oapiGetGbodyByName(const_cast<char*>("Earth")));
    ASSERT_NE(atm, nullptr);
    EXPECT_EQ(atm->p0, 101325);
    EXPECT_EQ(atm->altlimit, 1000e3);
}

// The upper atmosphere against the 1976 standard's tables (kinetic
// temperature, pressure, density), between and at its table points.
TEST_F(WorldTest, UpperAtmosphereFollowsTheStandardsTables) {
    const struct {
        double km, T, p, rho;
    } cases[] = {
        {86, 186.87, 3.7338e-1, 6.958e-6},   {95, 188.42, 7.5962e-2, 1.393e-6},  {100, 195.08, 3.2011e-2, 5.604e-7},
        {130, 469.27, 1.2505e-3, 8.152e-9},  {150, 634.39, 4.5422e-4, 2.076e-9}, {250, 941.33, 2.4767e-5, 6.073e-11},
        {300, 976.01, 8.7704e-6, 1.916e-11}, {500, 999.24, 3.0236e-7, 5.215e-13}, {800, 999.99, 1.7036e-8, 1.136e-14},
    };
    for (const auto& c : cases) {
        sim::AtmState a = sim::atmosphere(c.km * 1000);
        EXPECT_NEAR(a.T, c.T, 0.01 * c.T) << c.km;
        EXPECT_NEAR(a.p, c.p, 0.03 * c.p) << c.km;
        EXPECT_NEAR(a.rho, c.rho, 0.03 * c.rho) << c.km;
    }
    // Continuous where the layers end at 86 km.
    sim::AtmState below = sim::atmosphere(86e3 - 0.01), above = sim::atmosphere(86e3 + 0.01);
    EXPECT_NEAR(below.T, above.T, 1e-3);
    EXPECT_NEAR(below.p, above.p, below.p * 1e-5);
    EXPECT_NEAR(below.rho, above.rho, below.rho * 1e-5);
    // Smooth and falling all the way up.
    for (double h = 86e3; h < 999e3; h += 500) {
        sim::AtmState x = sim::atmosphere(h), y = sim::atmosphere(h + 500);
        ASSERT_LT(y.p, x.p) << h;
        ASSERT_LT(y.rho, x.rho) << h;
        ASSERT_NEAR(y.T, x.T, 15) << h;
    }
}

// Mars has thin air that falls off with height; the Moon has none.
TEST_F(WorldTest, OtherBodiesAir) {
    const sim::Body* mars = sim::bodyByName("mars");
    const sim::Body* moon = sim::bodyByName("Moon");
    ASSERT_TRUE(mars && moon);
    sim::AtmState ground = sim::atmosphereOf(mars, 0), high = sim::atmosphereOf(mars, 20e3);
    EXPECT_NEAR(699, ground.p, 1);
    EXPECT_NEAR(0.0153, ground.rho, 0.001);
    EXPECT_LT(high.p, ground.p / 5);
    EXPECT_LT(high.T, ground.T);
    EXPECT_EQ(0, sim::atmosphereOf(moon, 0).rho);
    EXPECT_EQ(nullptr, oapiGetPlanetAtmConstants(sim::bodyHandle(moon)));
    const ATMCONST* atm = oapiGetPlanetAtmConstants(sim::bodyHandle(mars));
    ASSERT_NE(nullptr, atm);
    EXPECT_NEAR(ground.p / (ground.rho * ground.T), atm->R, 1e-9);
}

TEST_F(WorldTest, FlightQuantitiesFollowTheStateAndPinsOverrideThem) {
    // 10 km up, flying north at 200 m/s and sinking at 10 m/s, level.
    double r = sim::kEarthRadius + 10e3;
    VESSELSTATUS2 st{};
    st.version = 2;
    st.rpos = _V(r, 0, 0);
    sim::Vessel* v = sim::world().fromHandle(oapiCreateVesselEx("F", "Test\\Plain", &st));
    ASSERT_NE(v, nullptr);
    // Relative to the turning surface (and air) at longitude 0, latitude 0.
    MATRIX3 R = sim::bodyFrame(v);
    v->rpos = mul(R, _V(r, 0, 0));
    v->rot = mul(R, sim::landedRotation(0, 0, 0));
    VECTOR3 north = mul(R, _V(0, 1, 0)), up = mul(R, _V(1, 0, 0));
    v->rvel = north * 200 - up * 10 + sim::surfaceVelocity(sim::earthBody(), sim::world().mjd, v->rpos);
    VESSEL* vs = v->iface;
    EXPECT_NEAR(vs->GetAltitude(), 10e3, 1e-6);
    EXPECT_NEAR(vs->GetAirspeed(), std::hypot(200, 10), 1e-9);
    sim::AtmState a = sim::atmosphere(10e3);
    EXPECT_NEAR(vs->GetDynPressure(), 0.5 * a.rho * (200 * 200 + 10 * 10), 1e-6);
    EXPECT_NEAR(vs->GetMachNumber(), std::hypot(200, 10) / std::sqrt(1.4 * 286.91 * a.T), 1e-9);
    EXPECT_NEAR(vs->GetAOA(), std::atan2(10, 200), 1e-12);  // the air comes from below the nose
    EXPECT_NEAR(vs->GetSlipAngle(), 0, 1e-12);
    EXPECT_NEAR(vs->GetPitch(), 0, 1e-12);
    VECTOR3 h;
    vs->GetHorizonAirspeedVector(h);
    expectNear(h, _V(0, -10, 200), 1e-9, "horizon airspeed");

    sim::pin(v, sim::FlightQty::Airspeed, 300);
    sim::pin(v, sim::FlightQty::AtmTemperature, 250);
    EXPECT_EQ(vs->GetAirspeed(), 300);
    EXPECT_NEAR(vs->GetMachNumber(), 300 / std::sqrt(1.4 * 286.91 * 250), 1e-12);
    EXPECT_NEAR(vs->GetDynPressure(), 0.5 * a.rho * 300 * 300, 1e-6);
    sim::unpin(v, sim::FlightQty::Airspeed);
    EXPECT_NEAR(vs->GetAirspeed(), std::hypot(200, 10), 1e-9);

    // Outside the atmosphere there is no air to meet.
    v->rpos = _V(sim::kEarthRadius + 1100e3, 0, 0);
    EXPECT_EQ(vs->GetDynPressure(), 0);
    EXPECT_EQ(vs->GetMachNumber(), 0);
    EXPECT_EQ(vs->GetAOA(), 0);
}

TEST_F(WorldTest, ForcesMoveAFreeVesselAndLiftALandedOne) {
    sim::Vessel* v = Free("A", _V(kOrbitR, 0, 0), _V(0, 0, 0));
    ASSERT_NE(v, nullptr);
    v->iface->SetEmptyMass(1000);
    // 1000 N along the vessel's z axis for one second, against the same
    // motion without the force.
    sim::Vessel* ref = Free("Ref", _V(kOrbitR, 0, 0), _V(0, 0, 0));
    ref->iface->SetEmptyMass(1000);
    for (int i = 0; i < 10; i++) {
        v->iface->AddForce(_V(0, 0, 1000), _V(0, 0, 0));
        sim::step(0.1);
    }
    VECTOR3 dv = v->rvel - ref->rvel;
    // (less a trace of the gravity gradient over the half metre between them)
    expectNear(dv, mul(v->rot, _V(0, 0, 1)), 1e-5, "1 m/s along the vessel's z axis");
    // A force off the axis turns the vessel as well.
    v->iface->AddForce(_V(0, 100, 0), _V(0, 0, 1));
    sim::step(0.1);
    VECTOR3 w;
    v->iface->GetAngularVel(w);
    EXPECT_GT(w.x, 0);  // a push up at the nose pitches it up: M = F x r = (100, 0, 0)

    VESSELSTATUS2 st{};
    st.version = 2;
    st.status = 1;
    sim::Vessel* g = sim::world().fromHandle(oapiCreateVesselEx("G", "Test\\Plain", &st));
    ASSERT_NE(g, nullptr);
    g->iface->SetEmptyMass(1000);
    sim::step(0.1);
    EXPECT_TRUE(g->landed);
    // More than its weight straight up lifts it off.
    for (int i = 0; i < 10; i++) {
        g->iface->AddForce(_V(0, 20000, 0), _V(0, 0, 0));
        sim::step(0.1);
    }
    EXPECT_FALSE(g->landed);
    EXPECT_GT(g->iface->GetAltitude() - sim::cogElevation(g), 1.0);
}

}  // namespace

namespace {

class WorldInputTest : public HostTest {};

TEST_F(WorldInputTest, KeysReachTheFocusVesselWithTheirModifiers) {
    sim::Vessel* a = Make("A", "Test\\EntryExit");
    sim::Vessel* b = Make("B", "Test\\EntryExit");
    ASSERT_TRUE(a && b) << Reports();
    ASSERT_EQ(sim::world().focus, a);
    sim::World& w = sim::world();
    w.logLines.clear();
    sim::KeyMods shiftAlt;
    shiftAlt.shift = shiftAlt.alt = true;
    EXPECT_EQ(sim::pressKey(OAPI_KEY_K, shiftAlt), 1);
    sim::KeyMods ctrl;
    ctrl.ctrl = true;
    EXPECT_EQ(sim::pressKey(OAPI_KEY_K, ctrl, false), 0);
    w.playback = true;
    EXPECT_EQ(sim::pressKey(OAPI_KEY_J, sim::KeyMods(), true, b), 0);
    const std::vector<std::string> expected = {"key 37 1 101 0", "key 37 0 010 0", "key 36 1 000 1"};
    EXPECT_EQ(w.logLines, expected);
    // Without a focus vessel nothing is called.
    sim::setFocus(nullptr);
    EXPECT_EQ(sim::pressKey(OAPI_KEY_K), 0);
    EXPECT_EQ(w.logLines.size(), 3u);
}

struct BoxLog {
    std::vector<std::string> texts;
    bool closeOn = false;
};

bool boxCallback(void*, char* str, void* usr) {
    BoxLog* log = static_cast<BoxLog*>(usr);
    log->texts.push_back(str);
    return log->closeOn || std::string(str) == "ok";
}

TEST_F(WorldInputTest, InputBoxStaysOpenUntilAnsweredOrEscaped) {
    EXPECT_FALSE(sim::answerInputBox("x"));
    BoxLog log;
    oapiOpenInputBox(const_cast<char*>("Name"), boxCallback, const_cast<char*>("Pete"), 12, &log);
    const sim::InputBox* box = sim::openInputBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title, "Name");
    EXPECT_EQ(box->text, "Pete");
    EXPECT_TRUE(sim::answerInputBox("no"));  // refused: stays open
    EXPECT_NE(sim::openInputBox(), nullptr);
    EXPECT_TRUE(sim::answerInputBox(std::string(400, 'a') + "ok"));
    ASSERT_EQ(log.texts.size(), 2u);
    EXPECT_EQ(log.texts[1].size(), 255u);  // cut to the host's line length
    EXPECT_TRUE(sim::answerInputBox("ok"));
    EXPECT_EQ(sim::openInputBox(), nullptr);
    oapiOpenInputBox(const_cast<char*>("Again"), boxCallback, nullptr, 20, &log);
    EXPECT_TRUE(sim::escapeInputBox());
    EXPECT_EQ(sim::openInputBox(), nullptr);
    EXPECT_EQ(log.texts.size(), 3u);  // escaping calls nothing
}

}  // namespace
