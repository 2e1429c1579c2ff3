// Members coming aboard: the airlock box, the scan timing, and figures
// handed over from a docked vessel.
#include <cstring>

#include "crew_fixture.h"

namespace crewtest {
namespace {

class Arrivals : public CrewHost {
protected:
    // The ship's scan timer starts at `start` (its oapiRand value at Init).
    void SetUpShip(double start, const std::string& name = "Ship") {
        ship = Make(name, "CrewDummy");
        ASSERT_NE(ship, nullptr);
        Vi(ship)->SetEmptyMass(1000);
        sim::queueRand(start);
        Ready(crew, ship);
        crew.SetMaxSeats(4);
    }

    // A figure of the add-on's class at an offset from the ship, carrying
    // the member data (age, pulse, weight) on its last parent point. A
    // hand-over figure gets that point from its sender, as here.
    sim::Vessel* Figure(const std::string& name, VECTOR3 offset, VECTOR3 data = _V(33, 62, 61)) {
        sim::Vessel* f = Make(name, "UMmu", offset);
        EXPECT_NE(f, nullptr);
        if (!f) return nullptr;
        VESSEL* v = Vi(f);
        ATTACHMENTHANDLE last = v->GetAttachmentHandle(true, v->AttachmentCount(true) - 1);
        if (std::string(v->GetAttachmentId(last)) == "U-Mm")
            v->SetAttachmentParams(last, data, _V(0, 0, 0), _V(0, 0, 0));
        else
            v->CreateAttachment(true, data, _V(0, 0, 0), _V(0, 0, 0), "U-Mm");
        EXPECT_GE(v->AttachmentCount(true), 2u);
        return f;
    }

    // One poll after dt seconds of simulation time, without moving anything.
    int Poll(double dt) {
        sim::world().simdt = dt;
        return crew.PollArrivals();
    }

    void WriteTransferRecord(size_t size = kHandoverRecordSize) {
        EvaHandoverRecord rec{};
        std::strcpy(rec.name, "UMmu_Doc-Ilsa Marr");
        rec.age = 33;
        rec.pulse = 62;
        rec.evaValue = 100;
        rec.weight = 61;
        unsigned char b[kHandoverRecordSize];
        EncodeHandoverRecord(rec, b);
        WriteFile("Config/UMmutmpT.cfg", std::string(reinterpret_cast<char*>(b), size));
    }

    sim::Vessel* ship = nullptr;
    UmmuCrew crew;
};

TEST_F(Arrivals, FigureInsideTheBoxComesAboard) {
    SetUpShip(0.3);
    Figure("UMmu_Doc-Ilsa_Marr", _V(1.5, -1, 0.5));
    EXPECT_EQ(Poll(0.01), UmmuCrew::kArrivalThroughAirlock);
    ASSERT_EQ(crew.CountMembers(), 1);
    EXPECT_STREQ(crew.MemberName(0), "Ilsa Marr");
    EXPECT_STREQ(crew.MemberFunction(0), "Doc");
    EXPECT_EQ(crew.MemberAge(0), 33);
    EXPECT_EQ(crew.MemberPulse(0), 62);
    EXPECT_DOUBLE_EQ(crew.members[0].weight, 61);
    EXPECT_STREQ(crew.LastArrivalName(), "Ilsa Marr");
    EXPECT_DOUBLE_EQ(Vi(ship)->GetEmptyMass(), 1061);
    EXPECT_EQ(sim::world().find("UMmu_Doc-Ilsa_Marr"), nullptr);
    EXPECT_EQ(sim::world().focus, ship);
}

TEST_F(Arrivals, BoxEdgesAreOutside) {
    SetUpShip(0.3);
    sim::Vessel* onEdge = Figure("UMmu_-Edge", _V(-2, 0, 0));
    sim::Vessel* outside = Figure("UMmu_-Out", _V(0, 0, 2.5));
    EXPECT_EQ(Poll(0.3), UmmuCrew::kNoArrival);
    EXPECT_EQ(sim::world().find("UMmu_-Edge"), onEdge);
    EXPECT_EQ(sim::world().find("UMmu_-Out"), outside);
    Figure("UMmu_-In", _V(-1.999, 0, 0));
    EXPECT_EQ(Poll(0.3), UmmuCrew::kArrivalThroughAirlock);
    EXPECT_STREQ(crew.LastArrivalName(), "In");
}

TEST_F(Arrivals, ScanRunsEveryQuarterSecondFromARandomStart) {
    SetUpShip(0.3);
    Figure("UMmu_-First", _V(0, 0, 0));
    EXPECT_EQ(Poll(0.001), UmmuCrew::kArrivalThroughAirlock);  // 0.3 s already counted: the first step scans
    Figure("UMmu_-Second", _V(0, 0, 0));
    EXPECT_EQ(Poll(0.125), UmmuCrew::kNoArrival);
    EXPECT_EQ(Poll(0.125), UmmuCrew::kNoArrival);  // 0.25 s is not more than 0.25 s
    EXPECT_EQ(Poll(0.01), UmmuCrew::kArrivalThroughAirlock);
}

TEST_F(Arrivals, ScanFromAStartOfATenth) {
    SetUpShip(0.1);
    Figure("UMmu_-First", _V(0, 0, 0));
    EXPECT_EQ(Poll(0.04), UmmuCrew::kNoArrival);
    EXPECT_EQ(Poll(0.04), UmmuCrew::kNoArrival);
    EXPECT_EQ(Poll(0.04), UmmuCrew::kNoArrival);  // 0.12 s added
    EXPECT_EQ(Poll(0.04), UmmuCrew::kArrivalThroughAirlock);  // 0.16 s added
}

TEST_F(Arrivals, ClosedDoorStopsTheScan) {
    SetUpShip(0.3);
    Figure("UMmu_-First", _V(0, 0, 0));
    crew.SetAirlockOpen(0);
    EXPECT_EQ(Poll(1), UmmuCrew::kNoArrival);
    EXPECT_EQ(crew.CountMembers(), 0);
    crew.SetAirlockOpen(1);
    EXPECT_EQ(Poll(0.001), UmmuCrew::kArrivalThroughAirlock);
}

TEST_F(Arrivals, FullVesselLeavesTheFigureOutside) {
    SetUpShip(0.3);
    crew.SetMaxSeats(1);
    crew.AddMember("Oren Vale", 41, 65, 74, "Capt");
    Figure("UMmu_Doc-Ilsa_Marr", _V(0, 0, 0));
    EXPECT_EQ(Poll(0.3), UmmuCrew::kNoArrival);
    EXPECT_NE(sim::world().find("UMmu_Doc-Ilsa_Marr"), nullptr);
    crew.RemoveMember("Oren Vale");
    EXPECT_EQ(Poll(0.3), UmmuCrew::kArrivalThroughAirlock);
    EXPECT_STREQ(crew.MemberName(0), "Ilsa Marr");
}

TEST_F(Arrivals, HandOverReadsAndDeletesTheRecord) {
    SetUpShip(0.3);
    WriteTransferRecord();
    Figure("UMmuTShip", _V(50, 0, 0), _V(1, 1, 1));  // its own point data are not used
    EXPECT_EQ(Poll(0.01), UmmuCrew::kArrivalByTransfer);
    ASSERT_EQ(crew.CountMembers(), 1);
    EXPECT_STREQ(crew.MemberName(0), "Ilsa Marr");
    EXPECT_STREQ(crew.MemberFunction(0), "Doc");
    EXPECT_EQ(crew.MemberAge(0), 33);
    EXPECT_EQ(crew.MemberPulse(0), 62);
    EXPECT_DOUBLE_EQ(crew.members[0].weight, 61);
    EXPECT_FALSE(Exists("Config/UMmutmpT.cfg"));
    EXPECT_EQ(sim::world().find("UMmuTShip"), nullptr);
}

TEST_F(Arrivals, HandOverToAVesselWithALongName) {
    // The sender cuts the figure's name to 38 characters; the receiver
    // knows its own name in that form.
    const std::string name = "Orbital_Station_Number_Seven_Of_The_North";
    SetUpShip(0.3, name);
    WriteTransferRecord();
    Figure(("UMmuT" + name).substr(0, 38), _V(50, 0, 0));
    EXPECT_EQ(Poll(0.01), UmmuCrew::kArrivalByTransfer);
    EXPECT_STREQ(crew.LastArrivalName(), "Ilsa Marr");
}

TEST_F(Arrivals, HandOverForAnotherVesselIsLeftAlone) {
    SetUpShip(0.3);
    WriteTransferRecord();
    Figure("UMmuTOther", _V(50, 0, 0));
    Figure("UMmu_-Inside", _V(0, 0, 0));  // listed after it, and taken in
    EXPECT_EQ(Poll(0.3), UmmuCrew::kArrivalThroughAirlock);
    EXPECT_STREQ(crew.LastArrivalName(), "Inside");
    EXPECT_TRUE(Exists("Config/UMmutmpT.cfg"));
    EXPECT_NE(sim::world().find("UMmuTOther"), nullptr);
    EXPECT_EQ(Poll(0.3), UmmuCrew::kNoArrival);
}

TEST_F(Arrivals, HandOverWaitingForASeatIsLeftAlone) {
    SetUpShip(0.3);
    crew.SetMaxSeats(1);
    crew.AddMember("Oren Vale", 41, 65, 74, "Capt");
    WriteTransferRecord();
    Figure("UMmuTShip", _V(50, 0, 0));
    EXPECT_EQ(Poll(0.3), UmmuCrew::kNoArrival);
    EXPECT_NE(sim::world().find("UMmuTShip"), nullptr);
    EXPECT_TRUE(Exists("Config/UMmutmpT.cfg"));
    crew.RemoveMember("Oren Vale");
    EXPECT_EQ(Poll(0.3), UmmuCrew::kArrivalByTransfer);
    EXPECT_STREQ(crew.LastArrivalName(), "Ilsa Marr");
}

TEST_F(Arrivals, HandOverWithoutAWholeRecordTakesNobody) {
    for (int shortRecord = 0; shortRecord < 2; ++shortRecord) {
        SCOPED_TRACE(shortRecord ? "short record" : "no record");
        if (!ship) SetUpShip(0.3);
        if (shortRecord) WriteTransferRecord(60);
        Figure("UMmuTShip", _V(50, 0, 0));
        EXPECT_EQ(Poll(0.3), UmmuCrew::kNoArrival);
        EXPECT_EQ(crew.CountMembers(), 0);
        // The figure is removed so that it does not stop every later scan.
        EXPECT_EQ(sim::world().find("UMmuTShip"), nullptr);
        EXPECT_FALSE(Exists("Config/UMmutmpT.cfg"));
    }
}

}  // namespace
}  // namespace crewtest
