// Sending members out: EVA figures, hand-over to a docked vessel, and the
// refusals of both.
#include <cstring>

#include "crew_fixture.h"

namespace crewtest {
namespace {

// The ship starts with 1000 of empty mass and two members weighing 74 and 55, so it stands at 1129
// before anyone leaves. The mass checks below build on these numbers.
class Eva : public CrewHost {
protected:
    void SetUp() override {
        CrewHost::SetUp();
        ship = Make("Ship", "CrewDummy");
        ASSERT_NE(ship, nullptr);
        // This has to come before AddMember: members add their weight to the empty mass, and
        // setting it later would wipe that out.
        Vi(ship)->SetEmptyMass(1000);
        Ready(crew, ship);
        crew.SetEvaExitPoint(_V(0, 0, 10), _V(0, 0, 0));
        crew.AddMember("Oren Vale", 41, 65, 74, "Capt");
        crew.AddMember("Mira Calloway", 27, 67, 55, "Eng");
    }

    EvaHandoverRecord Record(const std::string& rel) {
        std::string bytes = ReadFile(rel);
        // Zeroed first, so that a failed decode leaves defined values for the caller's
        // comparisons.
        EvaHandoverRecord rec{};
        EXPECT_EQ(bytes.size(), kHandoverRecordSize);
        EXPECT_TRUE(DecodeHandoverRecord(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), rec));
        return rec;
    }

    // The last parent point of a figure, which must be its "U-Mm" member data.
    static VECTOR3 MemberData(sim::Vessel* fig) {
        VESSEL* v = Vi(fig);
        DWORD n = v->AttachmentCount(true);
        // The figure has at least one parent point of its own, and the member data is appended
        // after it. That is why the last point is read and not the first.
        EXPECT_GE(n, 2u);
        ATTACHMENTHANDLE a = v->GetAttachmentHandle(true, n - 1);
        EXPECT_STREQ(v->GetAttachmentId(a), "U-Mm");
        VECTOR3 pos, dir, rot;
        v->GetAttachmentParams(a, pos, dir, rot);
        // The position is not a place here: x is the age, y the pulse and z the weight.
        return pos;
    }

    // A plain vessel docked at port 0 of the ship, carrying these child
    // points: id, door (rotation x) and free seats (rotation z).
    struct Point {
        const char* id;
        double door, seats;
        VECTOR3 boxMin, boxMax;
    };
    sim::Vessel* DockedPartner(const std::vector<Point>& points) {
        sim::Vessel* partner = Make("Dock", "CrewDummy", _V(0, 0, 20));
        // The two ports face each other, +z on the ship and -z on the partner. Docking may move a
        // vessel, so tests take the partner's position afterwards.
        Vi(ship)->CreateDock(_V(0, 0, 5), _V(0, 0, 1), _V(0, 1, 0));
        Vi(partner)->CreateDock(_V(0, 0, -5), _V(0, 0, -1), _V(0, 1, 0));
        // The six box limits are packed as min x, max x, min y in the position and max y, min z,
        // max z in the direction. The box from (1, 2, 3) to (3, 4, 5) becomes (1, 3, 2) and (4, 3,
        // 5).
        for (const Point& p : points)
            Vi(partner)->CreateAttachment(false, _V(p.boxMin.x, p.boxMax.x, p.boxMin.y),
                                          _V(p.boxMax.y, p.boxMin.z, p.boxMax.z), _V(p.door, 0, p.seats), p.id);
        EXPECT_EQ(Vi(ship)->Dock(H(partner), 0, 0, 0), 0);
        return partner;
    }

    sim::Vessel* ship = nullptr;
    UmmuCrew crew;
};

TEST_F(Eva, FigureCarriesTheMember) {
    // The name is matched without regard to case, while the departure name keeps the roster's
    // spelling.
    EXPECT_EQ(crew.SendMemberOut("oren vale"), UmmuCrew::kEvaOut);
    EXPECT_STREQ(crew.LastDepartureName(), "Oren Vale");
    ASSERT_EQ(crew.CountMembers(), 1);
    EXPECT_STREQ(crew.MemberName(0), "Mira Calloway");
    // 1129 less the 74 of the departed member.
    EXPECT_DOUBLE_EQ(Vi(ship)->GetEmptyMass(), 1055);

    // The vessel name has an underscore where the member's name has a space. The record below
    // keeps the space.
    sim::Vessel* fig = sim::world().find("UMmu_Capt-Oren_Vale");
    ASSERT_NE(fig, nullptr);
    EXPECT_EQ(fig->className, "UMmu");
    // The exit point is given in the ship's own frame, so it is turned by the ship's rotation
    // before being added to its position.
    ExpectNear(fig->rpos, ship->rpos + mul(ship->rot, _V(0, 0, 10)));
    ExpectNear(fig->rvel, ship->rvel);
    ExpectNear(MemberData(fig), _V(41, 65, 74));

    EvaHandoverRecord rec = Record("Config/UMmutmp.cfg");
    EXPECT_STREQ(rec.name, "UMmu_Capt-Oren Vale");
    EXPECT_STREQ(rec.meshName, "ummu/ummup");
    EXPECT_EQ(rec.age, 41);
    EXPECT_EQ(rec.pulse, 65);
    EXPECT_EQ(rec.evaValue, 100);
    EXPECT_EQ(rec.weight, 74);
    EXPECT_EQ(rec.reserved0, 0);
    EXPECT_EQ(rec.reserved1, 0);
}

TEST_F(Eva, PushAndTurnOfTheFigure) {
    // The 0.7 about z is there to show that it adds nothing to the push.
    ship->avel = _V(0.1, -0.2, 0.7);  // only x and y push the figure
    crew.SetEvaExitPoint(_V(0, 0, 10), _V(0, PI05, 0));
    ASSERT_EQ(crew.SendMemberOut("Mira Calloway"), UmmuCrew::kEvaOut);
    sim::Vessel* fig = sim::world().find("UMmu_Eng-Mira_Calloway");
    ASSERT_NE(fig, nullptr);
    // The push runs along the ship's z axis, where the exit point lies, and not along the figure's
    // z axis, which the quarter turn points along the ship's x.
    ExpectNear(fig->rvel, ship->rvel + mul(ship->rot, _V(0, 0, 1.5)));
    // Turned a quarter about the ship's y axis: R * Ry.
    MATRIX3 R;
    Vi(fig)->GetRotationMatrix(R);
    MATRIX3 expect = mul(ship->rot, _M(0, 0, 1, 0, 1, 0, -1, 0, 0));
    EXPECT_NEAR(R.m11, expect.m11, 1e-9);
    // With the ship unturned, m13 and m31 swap signs between a quarter turn one way and the other,
    // so these two checks fix the direction of the turn.
    EXPECT_NEAR(R.m13, expect.m13, 1e-9);
    EXPECT_NEAR(R.m31, expect.m31, 1e-9);
    EXPECT_NEAR(R.m22, expect.m22, 1e-9);
}

TEST_F(Eva, TakenNamesGetANumber) {
    // A vessel of another class also blocks the name. The first figure therefore gets 1, and the
    // second, finding both the plain name and 1 taken, gets 2.
    ASSERT_NE(Make("UMmu_Capt-Oren_Vale", "CrewDummy", _V(100, 0, 0)), nullptr);
    ASSERT_EQ(crew.SendMemberOut("Oren Vale"), UmmuCrew::kEvaOut);
    EXPECT_NE(sim::world().find("UMmu_Capt-Oren_Vale1"), nullptr);
    crew.AddMember("Oren Vale", 41, 65, 74, "Capt");
    ASSERT_EQ(crew.SendMemberOut("Oren Vale"), UmmuCrew::kEvaOut);
    EXPECT_NE(sim::world().find("UMmu_Capt-Oren_Vale2"), nullptr);
}

TEST_F(Eva, Refusals) {
    EXPECT_EQ(crew.SendMemberOut(nullptr), UmmuCrew::kEvaNoSuchMember);
    EXPECT_EQ(crew.SendMemberOut("Nobody"), UmmuCrew::kEvaNoSuchMember);
    crew.SetAirlockOpen(0);
    EXPECT_EQ(crew.SendMemberOut("Oren Vale"), UmmuCrew::kEvaAirlockClosed);
    EXPECT_EQ(crew.CountMembers(), 2);
    crew.SetAirlockOpen(1);
    crew.RemoveMember("Oren Vale");
    crew.RemoveMember("Mira Calloway");
    // The name is unknown by now too, yet the empty vessel is what gets reported, so that check
    // comes before the name search.
    EXPECT_EQ(crew.SendMemberOut("Oren Vale"), UmmuCrew::kEvaNobodyAboard);
}

TEST_F(Eva, FigureTheHostRefusesKeepsTheMemberAboard) {
    // Without its class file the figure cannot be created. The member may leave the roster, and
    // the mass change, only once the figure exists.
    std::filesystem::remove(root / "Config/Vessels/UMmu.cfg");
    EXPECT_EQ(crew.SendMemberOut("Oren Vale"), UmmuCrew::kEvaFailed);
    EXPECT_EQ(crew.CountMembers(), 2);
    EXPECT_STREQ(crew.LastDepartureName(), "");
    EXPECT_DOUBLE_EQ(Vi(ship)->GetEmptyMass(), 1000 + 74 + 55);
}

// The three vectors run in parallel, one element per child point, and must be equally long because
// the loop below indexes them all by the length of ids.
struct DockCase {
    const char* what;
    std::vector<const char*> ids;
    std::vector<double> doors, seats;
    int result;
};

TEST_F(Eva, DockedVesselDecides) {
    // Each case with a UMmu point breaks one condition only: the full ones have an open door, the
    // closed one has four free seats. A negative seat count is treated as full.
    const DockCase cases[] = {
        {"no child point at all", {}, {}, {}, UmmuCrew::kEvaDockedWithoutCrew},
        {"no UMmu point", {"XS"}, {1}, {4}, UmmuCrew::kEvaDockedWithoutCrew},
        {"no free seat", {"UMmu"}, {1}, {0}, UmmuCrew::kEvaDockedFull},
        {"over its capacity", {"UMmu"}, {1}, {-1}, UmmuCrew::kEvaDockedFull},
        {"airlock closed", {"UMmu"}, {0}, {4}, UmmuCrew::kEvaDockedAirlockClosed},
    };
    for (const DockCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Point> points;
        for (size_t i = 0; i < c.ids.size(); ++i)
            points.push_back({c.ids[i], c.doors[i], c.seats[i], _V(-1, -1, -1), _V(1, 1, 1)});
        sim::Vessel* partner = DockedPartner(points);
        EXPECT_EQ(crew.SendMemberOut("Oren Vale"), c.result);
        EXPECT_EQ(crew.CountMembers(), 2);
        // A refused hand-over leaves neither a figure behind nor a member missing.
        EXPECT_EQ(sim::world().find("UMmuTDock"), nullptr);
        sim::destroyVessel(partner);
        // The next case creates its dock anew and docks at port 0, so the old port must be gone by
        // then.
        Vi(ship)->ClearDockDefinitions();
    }
}

TEST_F(Eva, HandOverUsesTheOpenAirlock) {
    // The first point is closed and its box lies elsewhere, so a sender that simply took the first
    // UMmu point would put the figure at (-8, -8, -8).
    sim::Vessel* partner = DockedPartner({{"UMmu", 0, 4, _V(-9, -9, -9), _V(-7, -7, -7)},
                                          {"UMmu", 1, 4, _V(1, 2, 3), _V(3, 4, 5)}});
    ASSERT_EQ(crew.SendMemberOut("Oren Vale"), UmmuCrew::kEvaTransferred);
    EXPECT_STREQ(crew.LastDepartureName(), "Oren Vale");
    EXPECT_EQ(crew.CountMembers(), 1);

    sim::Vessel* fig = sim::world().find("UMmuTDock");
    ASSERT_NE(fig, nullptr);
    EXPECT_EQ(fig->className, "UMmu");
    // (2, 3, 4) is the middle of the open airlock's box, taken in the partner's frame and not the
    // ship's.
    ExpectNear(fig->rpos, partner->rpos + mul(partner->rot, _V(2, 3, 4)));
    ExpectNear(MemberData(fig), _V(41, 65, 74));

    // Hand-overs use a separate file from ordinary EVAs, which write UMmutmp.cfg.
    EvaHandoverRecord rec = Record("Config/UMmutmpT.cfg");
    EXPECT_STREQ(rec.name, "UMmu_Capt-Oren Vale");
    EXPECT_STREQ(rec.meshName, "UMmuTDock");  // a transfer record names its figure
    EXPECT_EQ(rec.age, 41);
    EXPECT_EQ(rec.pulse, 65);
    EXPECT_EQ(rec.weight, 74);
}

TEST(HandoverRecord, Bytes) {
    EvaHandoverRecord rec{};
    std::strcpy(rec.name, "UMmu_Capt-Oren Vale");
    std::strcpy(rec.meshName, "ummu/ummup");
    rec.age = 41;
    rec.pulse = 65;
    rec.evaValue = 100;
    rec.weight = 74;
    unsigned char b[kHandoverRecordSize];
    EncodeHandoverRecord(rec, b);
    // Twenty bytes cover the 19 characters and their terminator.
    EXPECT_EQ(std::memcmp(b, "UMmu_Capt-Oren Vale\0", 20), 0);
    EXPECT_EQ(std::memcmp(b + 40, "ummu/ummup\0", 11), 0);
    // The numbers take four bytes each with the low byte first, so a small value shows in its
    // first byte and the other three are zero.
    EXPECT_EQ(b[80], 41);
    EXPECT_EQ(b[84], 65);
    EXPECT_EQ(b[88], 100);
    EXPECT_EQ(b[92], 74);
    EXPECT_EQ(b[93] | b[94] | b[95], 0);

    // A record without terminators is cut inside its fields; a short one is refused.
    unsigned char raw[kHandoverRecordSize];
    std::memset(raw, 'A', sizeof(raw));
    EvaHandoverRecord got;
    ASSERT_TRUE(DecodeHandoverRecord(raw, sizeof(raw), got));
    // Each text field is 40 bytes long, and its last byte is given up for the terminator.
    EXPECT_EQ(std::strlen(got.name), 39u);
    EXPECT_EQ(std::strlen(got.meshName), 39u);
    EXPECT_FALSE(DecodeHandoverRecord(raw, 103, got));
}

}  // namespace
}  // namespace crewtest
