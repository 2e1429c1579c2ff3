// What a pilot sees the Skivra do: which way its thrusters and control
// surfaces turn it, where its moving parts go, its lights, and the order of
// its saved lines. Each case checks the effect, not the numbers that make it.
#include <algorithm>
#include <cmath>

#include "skivra_fixture.h"

namespace {

const VECTOR3 kNose = {0, 0, 10}, kRightTip = {5, 0, 0};
const VECTOR3 kRight = {1, 0, 0}, kUp = {0, 1, 0};

// A Skivra coasting in orbit, far above the air.
// A scenario's crew lines replace the default crew: the captain flies.
const std::vector<std::string> kInOrbit = {"STATUS Orbiting Earth", "RPOS 6771000 0 0", "RVEL 0 0 7672",
                                           "UMMUCREW Capt-Oren_Vale-41-65-74"};

class SkivraBehaviourTest : public SkivraTest {
protected:
    // Where a point of the vessel moves in the vessel's own frame under an
    // angular acceleration from a torque (vessel frame, about the origin).
    static VECTOR3 PointMotion(sim::Vessel* v, const VECTOR3& torque, const VECTOR3& point) {
        double m = v->iface->GetMass();
        VECTOR3 w = _V(torque.x / (v->pmi.x * m), torque.y / (v->pmi.y * m), torque.z / (v->pmi.z * m));
        return crossp(w, point);
    }

    // The vertex of a mesh group that lies farthest from a line.
    static VECTOR3 FarthestFrom(sim::Vessel* v, UINT mesh, UINT group, const VECTOR3& ref, const VECTOR3& axis) {
        const auto& vtx = v->meshes.at(mesh).mesh->vtx.at(group);
        VECTOR3 best = _V(0, 0, 0);
        double bestDist = -1;
        double n = std::sqrt(dotp(axis, axis));
        for (const NTVERTEX& p : vtx) {
            VECTOR3 d = _V(p.x, p.y, p.z) - ref;
            VECTOR3 c = crossp(d, _V(axis.x / n, axis.y / n, axis.z / n));
            double dist = dotp(c, c);
            if (dist > bestDist) bestDist = dist, best = _V(p.x, p.y, p.z);
        }
        return best;
    }

    // The rotation that moves a group in an animation.
    static const MGROUP_ROTATE* RotationOf(sim::Vessel* v, UINT anim, UINT group) {
        for (const auto& c : v->animations.at(anim)->components) {
            if (!c->trans || c->trans->Type() != MGROUP_TRANSFORM::ROTATE) continue;
            for (UINT i = 0; i < c->trans->ngrp; i++)
                if (c->trans->grp[i] == group) return static_cast<const MGROUP_ROTATE*>(c->trans);
        }
        return nullptr;
    }

    // The displacement of a point of a group with the animation at a state.
    static VECTOR3 Moved(sim::Vessel* v, UINT anim, UINT mesh, UINT group, const VECTOR3& p, double state) {
        double keep = v->iface->GetAnimation(anim);
        v->iface->SetAnimation(anim, state);
        VECTOR3 q = sim::animatedPoint(v, mesh, group, p);
        v->iface->SetAnimation(anim, keep);
        return q - p;
    }
};

// Each attitude group, fired alone, turns the vessel the way its name says:
// the nose or the right wing tip starts to move that way.
TEST_F(SkivraBehaviourTest, AttitudeGroupsTurnTheVesselTheWayTheirNamesSay) {
    sim::Vessel* v = MakeSkivra("SK", kInOrbit);
    ASSERT_NE(v, nullptr);
    struct Case {
        THGROUP_TYPE group;
        const char* name;
        VECTOR3 probe;  // a point of the vessel
        VECTOR3 way;    // the way it must start to move
    } cases[] = {
        {THGROUP_ATT_PITCHUP, "pitch up", kNose, kUp},
        {THGROUP_ATT_PITCHDOWN, "pitch down", kNose, _V(0, -1, 0)},
        {THGROUP_ATT_YAWLEFT, "yaw left", kNose, _V(-1, 0, 0)},
        {THGROUP_ATT_YAWRIGHT, "yaw right", kNose, kRight},
        {THGROUP_ATT_BANKLEFT, "bank left", kRightTip, kUp},
        {THGROUP_ATT_BANKRIGHT, "bank right", kRightTip, _V(0, -1, 0)},
    };
    for (const Case& c : cases) {
        // From rest, one short step of the host's own motion with the group
        // fired: where has the probe point gone in the vessel's old frame?
        v->avel = _V(0, 0, 0);
        MATRIX3 before = v->rot;
        VECTOR3 probeBefore = mul(before, c.probe);
        v->iface->SetThrusterGroupLevel(c.group, 1);
        sim::moveVessel(v, 0.1);
        v->iface->SetThrusterGroupLevel(c.group, 0);
        VECTOR3 moved = tmul(before, mul(v->rot, c.probe) - probeBefore);
        double along = dotp(moved, c.way);
        EXPECT_GT(along, 1e-6) << c.name;
        // The turn is about the named axis: the probe does not swing more
        // along the other axes than along the named one.
        VECTOR3 rest = moved - c.way * along;
        EXPECT_LT(std::sqrt(dotp(rest, rest)), along) << c.name;
        v->rot = before;
    }
}

// Each control surface deflected alone makes the moment its name says, moves
// its own animations only, and its trailing edges go the way that makes the
// moment.
TEST_F(SkivraBehaviourTest, ControlSurfacesMakeTheirMomentAndMoveTheirOwnParts) {
    sim::Vessel* v = MakeSkivra("SK", kInOrbit);
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    // Air as in a dive at 10 kPa dynamic pressure, straight into the nose.
    sim::pin(v, sim::FlightQty::DynPressure, 10000);
    sim::pin(v, sim::FlightQty::AtmDensity, 1.2);
    sim::pin(v, sim::FlightQty::AOA, 0);
    sim::pin(v, sim::FlightQty::SlipAngle, 0);
    v->iface->SetADCtrlMode(7);
    const UINT surfaces[] = {s->anim.rightElevator, s->anim.leftElevator, s->anim.rightAileron,
                             s->anim.leftAileron,   s->anim.leftRudder,   s->anim.rightRudder};
    struct Edge {
        UINT SkivraAnimationIds::*anim;
        VECTOR3 way;  // where its trailing edge goes at full positive deflection
    };
    struct Case {
        AIRCTRL_TYPE type;
        const char* name;
        VECTOR3 probe, way;  // the moment turns this point that way
        std::vector<Edge> edges;
    } cases[] = {
        {AIRCTRL_ELEVATOR, "elevator up", kNose, kUp,
         {{&SkivraAnimationIds::rightElevator, kUp}, {&SkivraAnimationIds::leftElevator, kUp}}},
        {AIRCTRL_RUDDER, "rudder right", kNose, kRight,
         {{&SkivraAnimationIds::leftRudder, kRight}, {&SkivraAnimationIds::rightRudder, kRight}}},
        {AIRCTRL_AILERON, "aileron right", kRightTip, _V(0, -1, 0),
         {{&SkivraAnimationIds::rightAileron, kUp}, {&SkivraAnimationIds::leftAileron, _V(0, -1, 0)}}},
    };
    for (const Case& c : cases) {
        // The moment at full positive and full negative deflection: their
        // difference leaves out the drag, which is the same both ways.
        VECTOR3 torque[2];
        for (int k = 0; k < 2; k++) {
            v->iface->SetControlSurfaceLevel(c.type, k == 0 ? 1 : -1);
            for (int i = 0; i < 30; i++) sim::externalForce(v, 0.1);
            ASSERT_EQ(v->iface->GetControlSurfaceLevel(c.type), k == 0 ? 1 : -1) << c.name;
            sim::externalForce(v, 0, &torque[k]);
            if (k == 1) break;
            // At full positive deflection only this surface's animations
            // have moved, each trailing edge the way the case gives.
            for (UINT a : surfaces) {
                bool own = std::any_of(c.edges.begin(), c.edges.end(), [&](const Edge& e) { return s->anim.*e.anim == a; });
                if (own)
                    EXPECT_EQ(Anim(v, a), 1) << c.name << ": animation " << a;
                else
                    EXPECT_EQ(Anim(v, a), 0.5) << c.name << ": animation " << a;
            }
            for (const Edge& e : c.edges) {
                const auto& comp = v->animations.at(s->anim.*e.anim)->components;
                ASSERT_EQ(comp.size(), 1u);
                UINT group = comp[0]->trans->grp[0];
                // The aft-most vertex of the surface: its trailing edge.
                const auto& vtx = v->meshes[0].mesh->vtx.at(group);
                auto aft = std::min_element(vtx.begin(), vtx.end(),
                                            [](const NTVERTEX& a, const NTVERTEX& b) { return a.z < b.z; });
                VECTOR3 p = _V(aft->x, aft->y, aft->z);
                VECTOR3 d = sim::animatedPoint(v, 0, group, p) - p;
                EXPECT_GT(dotp(d, e.way), 0.01) << c.name << ": trailing edge of animation " << s->anim.*e.anim;
            }
        }
        v->iface->SetControlSurfaceLevel(c.type, 0);
        for (int i = 0; i < 30; i++) sim::externalForce(v, 0.1);
        VECTOR3 dt = torque[0] - torque[1];
        EXPECT_GT(dotp(PointMotion(v, dt, c.probe), c.way), 0) << c.name;
    }
}

// The exterior parts move the way they must, starting and ending at their
// fractions of the motion: gear doors and legs swing down out of the belly,
// the bay doors swing up and out over the sides.
TEST_F(SkivraBehaviourTest, ExteriorPartsMoveOutAndStartAtTheirFractions) {
    sim::Vessel* v = MakeSkivra("SK", kInOrbit);
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    const VECTOR3 down = _V(0, -1, 0), upLeft = _V(-1, 1, 0), upRight = _V(1, 1, 0);
    struct Case {
        const char* part;
        UINT SkivraAnimationIds::*anim;
        UINT group;  // exterior mesh group
        double from, to;
        VECTOR3 way;  // the part's far edge moves this way at mid-travel
    } cases[] = {
        {"nose gear leg", &SkivraAnimationIds::gear, 6, 0.25, 1, down},
        {"left nose gear door", &SkivraAnimationIds::gear, 7, 0, 0.25, down},
        {"right nose gear door", &SkivraAnimationIds::gear, 16, 0, 0.25, down},
        {"left main gear leg", &SkivraAnimationIds::gear, 4, 0.25, 1, down},
        {"right main gear leg", &SkivraAnimationIds::gear, 5, 0.25, 1, down},
        {"left outer main gear door", &SkivraAnimationIds::gear, 14, 0, 0.25, down},
        {"left inner main gear door", &SkivraAnimationIds::gear, 15, 0, 0.25, down},
        {"right outer main gear door", &SkivraAnimationIds::gear, 13, 0, 0.25, down},
        {"right inner main gear door", &SkivraAnimationIds::gear, 8, 0, 0.25, down},
        {"left bay door", &SkivraAnimationIds::bayDoorLeft, 3, 0, 0.95, upLeft},
        {"right bay door", &SkivraAnimationIds::bayDoorRight, 2, 0.05, 1, upRight},
    };
    for (const Case& c : cases) {
        UINT anim = s->anim.*c.anim;
        const MGROUP_ROTATE* r = RotationOf(v, anim, c.group);
        ASSERT_NE(r, nullptr) << c.part;
        VECTOR3 p = FarthestFrom(v, 0, c.group, r->ref, r->axis);
        auto dist = [](const VECTOR3& d) { return std::sqrt(dotp(d, d)); };
        if (c.from > 0) {
            EXPECT_LT(dist(Moved(v, anim, 0, c.group, p, c.from - 0.01)), 1e-9) << c.part << " moved early";
        }
        EXPECT_GT(dist(Moved(v, anim, 0, c.group, p, c.from + 0.01)), 1e-4) << c.part << " started late";
        VECTOR3 mid = Moved(v, anim, 0, c.group, p, (c.from + c.to) / 2);
        if (c.way.x != 0) {
            EXPECT_GT(mid.x * c.way.x, 0.01) << c.part << " sideways";
        }
        EXPECT_GT(mid.y * c.way.y, 0.01) << c.part << " up or down";
        VECTOR3 atEnd = Moved(v, anim, 0, c.group, p, c.to);
        VECTOR3 beyond = Moved(v, anim, 0, c.group, p, 1);
        EXPECT_LT(dist((beyond - atEnd)), 1e-9) << c.part << " still moving after " << c.to;
    }
    // At 0.97 of the bay motion the left door is fully open, the right one
    // almost.
    UINT left = s->anim.bayDoorLeft, right = s->anim.bayDoorRight;
    const MGROUP_ROTATE* rl = RotationOf(v, left, 3);
    const MGROUP_ROTATE* rr = RotationOf(v, right, 2);
    VECTOR3 pl = FarthestFrom(v, 0, 3, rl->ref, rl->axis), pr = FarthestFrom(v, 0, 2, rr->ref, rr->axis);
    VECTOR3 l97 = Moved(v, left, 0, 3, pl, 0.97), l100 = Moved(v, left, 0, 3, pl, 1);
    VECTOR3 r97 = Moved(v, right, 0, 2, pr, 0.97), r100 = Moved(v, right, 0, 2, pr, 1);
    EXPECT_LT(length(l97 - l100), 1e-9);
    EXPECT_GT(length(r97 - r100), 1e-3);
}

// The gear and bay levers and the nose-wheel indicator show the state the
// vessel loaded with, from post-creation on, and the nose-wheel indicator
// follows the rudder only while the gear is down.
TEST_F(SkivraBehaviourTest, LeversAndNoseWheelIndicatorShowTheLoadedState) {
    struct Case {
        const char* gear;
        const char* bay;
        double gearLever, bayLever;
    } cases[] = {
        {"GEAR 0 0.0", "BAY 1 1.0", 1, 0},
        {"GEAR 1 1.0", "BAY 0 0.0", 0, 1},
        {"GEAR 3 0.5", "BAY 2 0.5", 0, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        sim::Vessel* v = MakeSkivra("SK" + std::to_string(n++), {c.gear, c.bay});
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(Anim(v, S(v)->anim.gearLever), c.gearLever) << c.gear;
        EXPECT_EQ(Anim(v, S(v)->anim.bayLever), c.bayLever) << c.bay;
    }

    sim::Vessel* up = MakeSkivra("SK-UP", {"GEAR 0 0.0"});
    sim::Vessel* down = MakeSkivra("SK-DOWN", {"GEAR 1 1.0"});
    ASSERT_TRUE(up && down);
    for (sim::Vessel* v : {up, down}) {
        OnGround(v, false);
        v->iface->SetADCtrlMode(7);
        v->iface->SetControlSurfaceLevel(AIRCTRL_RUDDER, 1);
    }
    Run(2, 0.1);
    EXPECT_EQ(Anim(down, S(down)->anim.noseWheelSteer), 1);
    EXPECT_EQ(Anim(up, S(up)->anim.noseWheelSteer), 0.5);
}

// The speed-brake surfaces stand out whenever the vessel flies or its
// controls are on; only on the ground with the controls off are they parked.
TEST_F(SkivraBehaviourTest, SpeedBrakeSurfacesParkOnlyOnTheGroundWithControlsOff) {
    sim::Vessel* v = MakeSkivra("SK");
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    s->surfaces.HoldSpeedBrake(0.6);
    struct Case {
        bool ground;
        DWORD mode;
        bool parked;
    } cases[] = {{false, 7, false}, {false, 0, false}, {true, 7, false}, {true, 0, true}};
    for (const Case& c : cases) {
        OnGround(v, c.ground);
        v->iface->SetADCtrlMode(c.mode);
        sim::step(0.1);
        double right = Anim(v, s->anim.brakeRightElevon), leftFin = Anim(v, s->anim.brakeLeftFin);
        if (c.parked) {
            EXPECT_EQ(right, 0) << "ground " << c.ground << " mode " << c.mode;
            EXPECT_EQ(leftFin, 0) << "ground " << c.ground << " mode " << c.mode;
        } else {
            EXPECT_NEAR(right, 0.8, 1e-12) << "ground " << c.ground << " mode " << c.mode;
            EXPECT_NEAR(leftFin, 0.2, 1e-12) << "ground " << c.ground << " mode " << c.mode;
        }
    }
}

// The throttle lever follows whichever engines form the main group: the OMS
// pair in OMS mode.
TEST_F(SkivraBehaviourTest, ThrottleLeverFollowsTheEnginesSelected) {
    sim::Vessel* v = MakeSkivra("SK", kInOrbit);
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    ASSERT_TRUE(Click(v, SkivraAreas::kEngineSelector, PANEL_MOUSE_LBDOWN));  // off -> OMS
    ASSERT_EQ(s->engines.Mode(), EngineMode::kOms);
    v->iface->SetThrusterGroupLevel(THGROUP_MAIN, 0.6);
    sim::step(0.02);
    EXPECT_NEAR(Anim(v, s->anim.throttleLever), v->iface->GetThrusterLevel(s->engines.OmsThruster(0)), 1e-12);
    EXPECT_GT(Anim(v, s->anim.throttleLever), 0.5);
    EXPECT_EQ(v->iface->GetThrusterLevel(s->engines.MainThruster(0)), 0);
}

// A jettisoned payload leaves against the payload point's direction, at
// 20 m/s.
TEST_F(SkivraBehaviourTest, JettisonPushesThePayloadAgainstThePointDirection) {
    sim::Vessel* v = MakeSkivra("SK", kInOrbit);
    ASSERT_NE(v, nullptr);
    sim::Vessel* q = sim::createVessel("QV", "Quorvane", nullptr, nullptr);
    ASSERT_NE(q, nullptr);
    sim::postCreate(q);
    Skivra* s = S(v);
    ASSERT_TRUE(v->iface->AttachChild(q->iface->GetHandle(), s->bay.PayloadAttachment(), q->iface->GetAttachmentHandle(true, 0)));
    sim::step(0.02);
    Click(v, SkivraAreas::kJettisonButton);
    Click(v, SkivraAreas::kJettisonButton);
    ASSERT_EQ(v->iface->GetAttachmentStatus(s->bay.PayloadAttachment()), nullptr);
    VECTOR3 pos, dir, rot;
    v->iface->GetAttachmentParams(s->bay.PayloadAttachment(), pos, dir, rot);
    VECTOR3 rel;
    q->iface->GetRelativeVel(v->iface->GetHandle(), rel);
    EXPECT_NEAR(dotp(tmul(v->rot, rel), dir), -20, 1e-6);
}

// Navigation lights: red on the left, green on the right, white at the tail.
TEST_F(SkivraBehaviourTest, NavigationLightsAreRedLeftGreenRightWhiteAft) {
    sim::Vessel* v = MakeSkivra("SK");
    ASSERT_NE(v, nullptr);
    const BEACONLIGHTSPEC* left = v->beacons.at(0);
    const BEACONLIGHTSPEC* right = v->beacons.at(1);
    const BEACONLIGHTSPEC* tail = v->beacons.at(2);
    EXPECT_LT(left->pos->x, 0);
    EXPECT_GT(left->col->x, left->col->y);
    EXPECT_GT(right->pos->x, 0);
    EXPECT_GT(right->col->y, right->col->x);
    EXPECT_EQ(tail->pos->x, 0);
    EXPECT_LT(tail->pos->z, left->pos->z);
    EXPECT_TRUE(tail->col->x == tail->col->y && tail->col->y == tail->col->z);
}

// The saved lines keep their order: the trim comes before the lift
// reference.
TEST_F(SkivraBehaviourTest, TrimIsSavedBeforeTheLiftReference) {
    sim::Vessel* v = MakeSkivra("SK", {"TRIM 0.25"});
    ASSERT_NE(v, nullptr);
    Run(1, 0.1);
    std::vector<std::string> lines = sim::savedLines(v);
    auto at = [&](const char* key) {
        return std::find_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.rfind(std::string(key) + " ", 0) == 0; });
    };
    ASSERT_NE(at("TRIM"), lines.end());
    ASSERT_NE(at("COG"), lines.end());
    EXPECT_LT(at("TRIM"), at("COG"));
}

}  // namespace
