// Attachments and docking between two vessels: both sides kept in step, the
// points meeting in the global frame, and the refusals.
#include "sim/tests/def_fixture.h"

namespace {

using deftest::Def;
using deftest::expectNear;

// Quarter turns about x and y.
const MATRIX3 kPitch90 = _M(1, 0, 0, 0, 0, -1, 0, 1, 0);
const MATRIX3 kYaw90 = _M(0, 0, 1, 0, 1, 0, -1, 0, 0);

VECTOR3 globalPoint(const sim::Vessel* v, const VECTOR3& local) { return v->rpos + mul(v->rot, local); }

class DefAttach : public Def {
protected:
    void SetUp() override {
        Def::SetUp();
        parent = add("Carrier");
        child = add("Payload");
        parent->rpos = _V(7e6, 0, 0);
        parent->rvel = _V(0, 7500, 0);
        child->rpos = _V(7e6, 100, 0);
        child->rot = kPitch90;
        bay = vi(parent)->CreateAttachment(false, _V(0, -0.82, -2.5), _V(0, 1, 0), _V(0, 0, 1), "X");
        spare = vi(parent)->CreateAttachment(false, _V(0, 2, 0), _V(0, 1, 0), _V(0, 0, 1), "X");
        hook = vi(child)->CreateAttachment(true, _V(0, 0.5, 1), _V(0, 0, -1), _V(0, 1, 0), "X");
    }
    sim::Vessel* parent = nullptr;
    sim::Vessel* child = nullptr;
    ATTACHMENTHANDLE bay = nullptr, spare = nullptr, hook = nullptr;
};

void expectPointsMeet(const sim::Vessel* p, ATTACHMENTHANDLE pp, const sim::Vessel* c, ATTACHMENTHANDLE cp) {
    const auto* a = static_cast<const sim::Attachment*>(pp);
    const auto* b = static_cast<const sim::Attachment*>(cp);
    expectNear(globalPoint(c, b->pos), globalPoint(p, a->pos), 1e-6);
    expectNear(mul(c->rot, b->dir), -mul(p->rot, a->dir));
    expectNear(mul(c->rot, b->rot), mul(p->rot, a->rot));
}

void expectPortsMeet(const sim::Vessel* x, UINT nx, const sim::Vessel* y, UINT ny);

TEST_F(DefAttach, ChildMeetsTheParentPointAndMovesWithIt) {
    ASSERT_TRUE(vi(parent)->AttachChild(child, bay, hook));
    EXPECT_EQ(vi(parent)->GetAttachmentStatus(bay), child);
    EXPECT_EQ(vi(child)->GetAttachmentStatus(hook), parent);
    EXPECT_EQ(sim::attachedParent(child), parent);
    expectPointsMeet(parent, bay, child, hook);
    // A payload hanging by its rear point stands up out of the bay
    expectNear(mul(child->rot, _V(0, 0, 1)), _V(0, 1, 0));
    expectNear(child->rpos, parent->rpos + _V(0, -0.82 - 1, -2.5 - 0.5));
    expectNear(child->rvel, parent->rvel);

    parent->rot = kYaw90;
    parent->rpos += _V(10, 20, 30);
    sim::placeChildren(parent);
    expectPointsMeet(parent, bay, child, hook);

    // Moving the point moves the child
    vi(parent)->SetAttachmentParams(bay, _V(0, 3, 0), _V(0, 1, 0), _V(0, 0, 1));
    expectPointsMeet(parent, bay, child, hook);
}

// The velocity of a point carried rigidly by a free vessel turning about
// its axes (avel in the simulator's sense: the turn is about -avel).
VECTOR3 carriedVelocity(const sim::Vessel* v, const VECTOR3& at) {
    return v->rvel + crossp(mul(v->rot, -v->avel), at - v->rpos);
}

// A stack in a bay: a vessel docked to the child rides with it, in place
// and unmoved by the step, until the child is released; then the two move
// on as one docked body.
TEST_F(DefAttach, WhatIsDockedToTheChildRidesWithIt) {
    sim::Vessel* top = add("Top");
    top->rpos = _V(1e6, 0, 0);
    vi(child)->SetDockParams(_V(0, 0, 1), _V(0, 0, 1), _V(0, -1, 0));
    vi(top)->SetDockParams(_V(0, 0, -0.5), _V(0, 0, -1), _V(0, -1, 0));
    ASSERT_TRUE(vi(parent)->AttachChild(child, bay, hook));
    ASSERT_EQ(vi(child)->Dock(top, 0, 0, 1), 0);
    EXPECT_TRUE(sim::carriedByParent(top));
    EXPECT_FALSE(sim::carriedByParent(parent));
    parent->avel = _V(0, 0.2, 0);  // the carrier turns: the stack swings with it
    for (int i = 0; i < 50; i++) sim::step(0.1);
    EXPECT_NEAR(length(parent->rpos), 7e6, 10);  // it moved on its orbit
    expectPointsMeet(parent, bay, child, hook);
    expectPortsMeet(child, 0, top, 0);
    expectNear(top->rvel, carriedVelocity(parent, top->rpos), 1e-6);

    ASSERT_TRUE(vi(parent)->DetachChild(bay, 1));
    EXPECT_FALSE(sim::carriedByParent(top));
    for (int i = 0; i < 50; i++) sim::step(0.1);
    expectPortsMeet(child, 0, top, 0);
    expectNear(top->rvel, carriedVelocity(child, top->rpos), 1e-6);
    EXPECT_GT(length(child->rpos - parent->rpos), 4);  // away at 1 m/s
}

TEST_F(DefAttach, BusyPointsSecondParentsAndLoopsAreRefused) {
    sim::Vessel* other = add("Other");
    ATTACHMENTHANDLE otherHook = vi(other)->CreateAttachment(true, _V(0, 0, 0), _V(0, 1, 0), _V(0, 0, 1), "X");
    ATTACHMENTHANDLE childBay = vi(child)->CreateAttachment(false, _V(0, 0, 0), _V(0, 1, 0), _V(0, 0, 1), "X");
    ATTACHMENTHANDLE parentHook = vi(parent)->CreateAttachment(true, _V(0, 0, 0), _V(0, 1, 0), _V(0, 0, 1), "X");
    ASSERT_TRUE(vi(parent)->AttachChild(child, bay, hook));

    EXPECT_FALSE(vi(parent)->AttachChild(child, spare, hook));       // child already has a parent
    EXPECT_FALSE(vi(parent)->AttachChild(other, bay, otherHook));    // point busy
    EXPECT_FALSE(vi(child)->AttachChild(parent, childBay, parentHook));  // loop
    EXPECT_FALSE(vi(parent)->AttachChild(parent, spare, parentHook));    // itself
    EXPECT_FALSE(vi(parent)->AttachChild(other, hook, otherHook));   // not this vessel's point
    EXPECT_FALSE(vi(parent)->AttachChild(other, spare, bay));        // not a child point
    EXPECT_FALSE(vi(parent)->AttachChild(nullptr, spare, otherHook));
    // A grandchild is fine
    EXPECT_TRUE(vi(child)->AttachChild(other, childBay, otherHook));
    parent->rpos += _V(5, 0, 0);
    sim::placeChildren(parent);
    expectPointsMeet(child, childBay, other, otherHook);
}

TEST_F(DefAttach, DetachGivesParentVelocityPlusSeparationAlongThePoint) {
    parent->rot = kPitch90;  // the bay points along global +z
    ASSERT_TRUE(vi(parent)->AttachChild(child, bay, hook));
    VECTOR3 where = child->rpos;
    ASSERT_TRUE(vi(parent)->DetachChild(bay, 2.0));
    expectNear(child->rvel, _V(0, 7500, 2));
    expectNear(child->rpos, where);
    EXPECT_EQ(vi(parent)->GetAttachmentStatus(bay), nullptr);
    EXPECT_EQ(vi(child)->GetAttachmentStatus(hook), nullptr);
    EXPECT_FALSE(vi(parent)->DetachChild(bay, 1.0));
    EXPECT_FALSE(vi(child)->DetachChild(hook, 1.0));  // a child point holds no child

    // A detached child no longer follows
    parent->rpos += _V(100, 0, 0);
    sim::placeChildren(parent);
    expectNear(child->rpos, where);
}

// A child goes round with a turning parent: its velocity is that of its
// place on the parent (the parent's own plus the turn times the lever), on
// the point and after release; on a landed parent it is the surface's there.
TEST_F(DefAttach, ChildMovesAtTheVelocityOfItsPlaceOnATurningParent) {
    parent->avel = _V(0.1, 0.05, 0);
    ASSERT_TRUE(vi(parent)->AttachChild(child, bay, hook));
    VECTOR3 before = child->rpos, vel = child->rvel;
    const double dt = 1e-3;
    sim::moveVessel(parent, dt);
    sim::placeChildren(parent);
    VECTOR3 mean = (child->rpos - before) / dt;
    expectNear(vel, mean, 0.01);
    EXPECT_GT(length(vel - parent->rvel), 0.1);  // the lever is metres, the turn 0.1 rad/s
    VECTOR3 placed = child->rvel;
    ASSERT_TRUE(vi(parent)->DetachChild(bay, 0.0));
    expectNear(child->rvel, placed, 1e-9);

    parent->landed = true;
    parent->rvel = sim::surfaceVelocity(sim::bodyOf(parent), sim::world().mjd, parent->rpos);
    ASSERT_TRUE(vi(parent)->AttachChild(child, bay, hook));
    expectNear(child->rvel, sim::surfaceVelocity(sim::bodyOf(parent), sim::world().mjd, child->rpos), 1e-9);
}

TEST_F(DefAttach, DeletingAPointOrAVesselsLinksFreesTheOtherSide) {
    ASSERT_TRUE(vi(parent)->AttachChild(child, bay, hook));
    EXPECT_TRUE(vi(parent)->DelAttachment(bay));
    EXPECT_FALSE(vi(parent)->DelAttachment(bay));
    EXPECT_EQ(vi(child)->GetAttachmentStatus(hook), nullptr);

    ASSERT_TRUE(vi(parent)->AttachChild(child, spare, hook));
    vi(child)->ClearAttachments();
    EXPECT_EQ(vi(parent)->GetAttachmentStatus(spare), nullptr);

    hook = vi(child)->CreateAttachment(true, _V(0, 0, 0), _V(0, 1, 0), _V(0, 0, 1), "X");
    ASSERT_TRUE(vi(parent)->AttachChild(child, spare, hook));
    sim::releaseLinks(child);
    EXPECT_EQ(vi(parent)->GetAttachmentStatus(spare), nullptr);
    EXPECT_EQ(sim::attachedParent(child), nullptr);
}

TEST_F(DefAttach, IdsCountsAndIndicesByKind) {
    VESSEL* vs = vi(parent);
    ATTACHMENTHANDLE longId = vs->CreateAttachment(true, _V(0, 0, 0), _V(0, 1, 0), _V(0, 0, 1), "ABCDEFGHIJK");
    ATTACHMENTHANDLE noId = vs->CreateAttachment(false, _V(0, 0, 0), _V(0, 1, 0), _V(0, 0, 1), nullptr);
    EXPECT_STREQ(vs->GetAttachmentId(longId), "ABCDEFGH");
    EXPECT_STREQ(vs->GetAttachmentId(noId), "");
    EXPECT_EQ(vs->GetAttachmentId(hook), nullptr);  // another vessel's point
    EXPECT_EQ(vs->AttachmentCount(false), 3u);
    EXPECT_EQ(vs->AttachmentCount(true), 1u);
    EXPECT_EQ(vs->GetAttachmentIndex(noId), 2u);
    EXPECT_EQ(vs->GetAttachmentIndex(longId), 0u);
    EXPECT_EQ(vs->GetAttachmentHandle(false, 1), spare);
    EXPECT_EQ(vs->GetAttachmentHandle(true, 0), longId);
    EXPECT_EQ(vs->GetAttachmentHandle(true, 1), nullptr);
    VECTOR3 p, d, r;
    vs->GetAttachmentParams(bay, p, d, r);
    expectNear(p, _V(0, -0.82, -2.5));
    expectNear(d, _V(0, 1, 0));
    expectNear(r, _V(0, 0, 1));
}

class DefDock : public Def {
protected:
    void SetUp() override {
        Def::SetUp();
        a = add("A");
        b = add("B");
        b->rpos = _V(500, 500, 500);
        b->rot = kYaw90;
        a->rvel = _V(1, 2, 3);
        vi(a)->SetDockParams(_V(0, 0, 5), _V(0, 0, 1), _V(0, 1, 0));
        vi(b)->SetDockParams(_V(0, 1, -2), _V(0, 0, -1), _V(0, 1, 0));
    }
    sim::Vessel* a = nullptr;
    sim::Vessel* b = nullptr;
};

void expectPortsMeet(const sim::Vessel* x, UINT nx, const sim::Vessel* y, UINT ny) {
    const sim::Dock& p = *x->docks[nx];
    const sim::Dock& q = *y->docks[ny];
    expectNear(globalPoint(y, q.pos), globalPoint(x, p.pos), 1e-6);
    expectNear(mul(y->rot, q.dir), -mul(x->rot, p.dir));
    expectNear(mul(y->rot, q.rot), mul(x->rot, p.rot));
}

TEST_F(DefDock, DockMatesBothSidesAndUndockFreesBoth) {
    ASSERT_EQ(vi(a)->Dock(b, 0, 0, 1), 0);
    EXPECT_EQ(vi(a)->GetDockStatus(vi(a)->GetDockHandle(0)), b);
    EXPECT_EQ(vi(b)->GetDockStatus(vi(b)->GetDockHandle(0)), a);
    expectPortsMeet(a, 0, b, 0);
    expectNear(b->rpos, _V(0, -1, 7));  // the target was moved
    expectNear(b->rvel, a->rvel);
    EXPECT_EQ(deftest::Def::probe(a)->events.back(), "dock 0 B");
    EXPECT_EQ(deftest::Def::probe(b)->events.back(), "dock 0 A");

    // Redefining port 0 keeps what is docked
    vi(a)->SetDockParams(_V(0, 0, 6), _V(0, 0, 1), _V(0, 1, 0));
    EXPECT_EQ(vi(a)->DockCount(), 1u);
    EXPECT_EQ(vi(a)->GetDockStatus(vi(a)->GetDockHandle(0)), b);

    EXPECT_TRUE(vi(b)->Undock(0));
    EXPECT_EQ(vi(a)->GetDockStatus(vi(a)->GetDockHandle(0)), nullptr);
    EXPECT_EQ(vi(b)->GetDockStatus(vi(b)->GetDockHandle(0)), nullptr);
    EXPECT_EQ(deftest::Def::probe(a)->events.back(), "dock 0 -");
    EXPECT_FALSE(vi(b)->Undock(0));
    EXPECT_FALSE(vi(b)->Undock(4));
}

TEST_F(DefDock, ModeTwoMovesTheCallerAndRefusalsHaveTheirCodes) {
    VECTOR3 bpos = b->rpos;
    ASSERT_EQ(vi(a)->Dock(b, 0, 0, 2), 0);
    expectNear(b->rpos, bpos);
    expectPortsMeet(a, 0, b, 0);

    sim::Vessel* c = add("C");
    vi(c)->SetDockParams(_V(0, 0, 0), _V(0, 0, 1), _V(0, 1, 0));
    vi(a)->CreateDock(_V(0, 0, -5), _V(0, 0, -1), _V(0, 1, 0));
    vi(b)->CreateDock(_V(0, 0, 9), _V(0, 0, 1), _V(0, 1, 0));
    EXPECT_EQ(vi(a)->Dock(c, 0, 0, 1), 1);   // our port in use
    EXPECT_EQ(vi(c)->Dock(b, 0, 0, 1), 2);   // the target's port in use
    EXPECT_EQ(vi(a)->Dock(b, 1, 1, 1), 3);   // already docked to each other
    EXPECT_EQ(vi(a)->Dock(c, 0, 5, 1), -1);  // no such port
    EXPECT_EQ(vi(a)->Dock(a, 1, 0, 1), -1);
}

TEST_F(DefDock, DeletingPortsKeepsTheMatesIndicesRight) {
    vi(a)->CreateDock(_V(0, 0, -5), _V(0, 0, -1), _V(0, 1, 0));
    ASSERT_EQ(vi(b)->Dock(a, 0, 1, 2), 0);
    EXPECT_TRUE(vi(a)->DelDock(vi(a)->GetDockHandle(0)));
    ASSERT_EQ(vi(a)->DockCount(), 1u);
    EXPECT_EQ(vi(a)->GetDockStatus(vi(a)->GetDockHandle(0)), b);
    EXPECT_EQ(b->docks[0]->mateIndex, 0);
    EXPECT_EQ(deftest::Def::probe(b)->events.back(), "dock 0 A");

    vi(a)->ClearDockDefinitions();  // undocks first
    EXPECT_EQ(vi(a)->DockCount(), 0u);
    EXPECT_EQ(vi(b)->GetDockStatus(vi(b)->GetDockHandle(0)), nullptr);
    EXPECT_EQ(deftest::Def::probe(b)->events.back(), "dock 0 -");
    EXPECT_FALSE(vi(a)->DelDock(b->docks[0].get()));  // another vessel's port
}

}  // namespace
