// Every area of the Skivra's pilot position as the host holds it after
// clbkLoadVC, by its number: its click shape and place, or its rectangle on
// its texture, and its redraw and mouse flags. The numbers are written out
// here rather than taken from the module's list, so that an area registered
// under another area's number shows.
#include <map>
#include <vector>

#include "skivra_fixture.h"

namespace {

constexpr int kInstrument = 10;  // texture indices of the cockpit mesh
constexpr int kCrewCargo = 20;

// One expected area. The shape decides which fields count: at and radius for a sphere, at alone
// for a quadrilateral, texture and rect for a painted area; the others stay zero and are not
// compared.
struct AreaRow {
    int id;
    sim::CockpitArea::Shape shape;  // None for a painted area
    VECTOR3 at[4];                  // sphere: centre; quadrilateral: corners 1 to 4
    double radius;
    int redraw, mouse;
    int texture;  // painted: texture index and rectangle
    RECT rect;
};

// Only at[0] is given; the language zeroes the other three corners.
AreaRow Sphere(int id, VECTOR3 centre, double radius, int redraw, int mouse) {
    return {id, sim::CockpitArea::Sphere, {centre}, radius, redraw, mouse, 0, {}};
}
// Corners are compared one by one, so their order is part of the expectation. It runs row by row
// and not around the edge: in an MFD column 1 and 2 are the upper pair, 3 and 4 the lower.
AreaRow Quad(int id, VECTOR3 c1, VECTOR3 c2, VECTOR3 c3, VECTOR3 c4, int redraw, int mouse) {
    return {id, sim::CockpitArea::Quad, {c1, c2, c3, c4}, 0, redraw, mouse, 0, {}};
}
// An upright MFD button column at z = 6.676.
AreaRow MfdColumn(int id, double x1, double x2) {
    // x1 may be the larger value: the right MFD's columns pass 0.04 before 0.012, which mirrors
    // the quadrilateral. Sorting the two would make the corner checks fail.
    return Quad(id, {x1, 0.774, 6.676}, {x2, 0.774, 6.676}, {x1, 0.589, 6.676}, {x2, 0.589, 6.676}, 0, 65);
}
// Painted areas share redraw 1 and mouse 0, so those are fixed here; the rectangle is in the RECT
// order of left, top, right, bottom.
AreaRow Painted(int id, int texture, long left, long top, long right, long bottom) {
    return {id, sim::CockpitArea::None, {}, 0, 1, 0, texture, {left, top, right, bottom}};
}

// Built on the first call and kept, so the reference stays valid. The rows are grouped by kind and
// not sorted by number, and the numbers have gaps, such as 16. A new cockpit area needs a row
// here, or the test reports it as unknown.
const std::vector<AreaRow>& Areas() {
    static const std::vector<AreaRow> rows = {
        // MFDs
        MfdColumn(1, -0.325, -0.297),
        MfdColumn(2, -0.04, -0.012),
        MfdColumn(3, 0.04, 0.012),
        MfdColumn(4, 0.325, 0.297),
        Sphere(5, {-0.22, 0.536, 6.676}, 0.01, 0, 65),
        Sphere(6, {-0.169, 0.536, 6.676}, 0.01, 0, 65),
        Sphere(7, {-0.116, 0.536, 6.676}, 0.01, 0, 65),
        Sphere(8, {0.116, 0.536, 6.676}, 0.01, 0, 65),
        Sphere(9, {0.169, 0.536, 6.676}, 0.01, 0, 65),
        Sphere(10, {0.22, 0.536, 6.676}, 0.01, 0, 65),
        // levers, selectors and switches
        Quad(11, {-0.329, 0.537, 6.272}, {-0.286, 0.537, 6.272}, {-0.329, 0.613, 6.421}, {-0.286, 0.613, 6.421}, 0,
             17),
        Quad(12, {-0.364, 0.739, 6.647}, {-0.339, 0.739, 6.647}, {-0.364, 0.647, 6.596}, {-0.339, 0.647, 6.596}, 0,
             65),
        Quad(13, {-0.402, 0.738, 6.647}, {-0.377, 0.738, 6.647}, {-0.402, 0.647, 6.596}, {-0.377, 0.647, 6.596}, 0,
             65),
        Sphere(14, {-0.49, 0.687, 6.607}, 0.02, 4, 3),
        Sphere(15, {-0.445, 0.687, 6.607}, 0.02, 4, 3),
        Sphere(23, {-0.49, 0.697, 6.624}, 0.02, 4, 3),
        Sphere(29, {0.487, 0.59, 6.569}, 0.01, 1, 19),
        Sphere(30, {0.487, 0.647, 6.6}, 0.01, 1, 19),
        Sphere(32, {0.451, 0.59, 6.569}, 0.01, 1, 19),
        Sphere(33, {0.451, 0.647, 6.6}, 0.01, 1, 19),
        Sphere(35, {0.366, 0.5, 6.458}, 0.02, 1, 3),
        Sphere(36, {0.366, 0.5, 6.489}, 0.02, 1, 3),
        Sphere(37, {0.409, 0.5, 6.489}, 0.02, 1, 3),
        Sphere(49, {0.495, 0.5, 6.489}, 0.02, 1, 3),
        Sphere(45, {0.382, 0.638, 6.597}, 0.015, 1, 3),
        Sphere(47, {-0.396, 0.768, 6.664}, 0.015, 1, 3),
        // autopilot and HUD mode buttons
        Sphere(17, {0.362, 0.55, 6.544}, 0.01, 0, 1),
        Sphere(18, {0.387, 0.55, 6.544}, 0.01, 0, 1),
        Sphere(19, {0.412, 0.55, 6.544}, 0.01, 0, 1),
        Sphere(20, {0.437, 0.55, 6.544}, 0.01, 0, 1),
        Sphere(21, {0.462, 0.55, 6.544}, 0.01, 0, 1),
        Sphere(22, {0.487, 0.55, 6.544}, 0.01, 0, 1),
        Sphere(25, {0.37, 0.514, 6.524}, 0.01, 0, 1),
        Sphere(26, {0.407, 0.514, 6.524}, 0.01, 0, 1),
        Sphere(27, {0.444, 0.514, 6.524}, 0.01, 0, 1),
        Sphere(28, {0.481, 0.514, 6.524}, 0.01, 0, 1),
        // navigation radio tuning
        Sphere(83, {0.355, 0.752, 6.645}, 0.01, 1, 3),
        Sphere(84, {0.371, 0.752, 6.645}, 0.01, 1, 3),
        Sphere(85, {0.4, 0.752, 6.645}, 0.01, 1, 3),
        Sphere(86, {0.419, 0.752, 6.645}, 0.01, 1, 3),
        Sphere(87, {0.355, 0.723, 6.63}, 0.01, 1, 3),
        Sphere(88, {0.371, 0.723, 6.63}, 0.01, 1, 3),
        Sphere(89, {0.4, 0.723, 6.63}, 0.01, 1, 3),
        Sphere(90, {0.419, 0.723, 6.63}, 0.01, 1, 3),
        // crew and cargo buttons
        Sphere(58, {-0.427, 0.498, 6.338}, 0.01, 1, 3),
        Sphere(71, {-0.447, 0.498, 6.338}, 0.01, 1, 3),
        Sphere(69, {-0.447, 0.498, 6.3}, 0.01, 1, 3),
        Sphere(70, {-0.427, 0.498, 6.3}, 0.01, 1, 3),
        Sphere(73, {-0.422, 0.498, 6.429}, 0.01, 1, 3),
        Sphere(72, {-0.404, 0.498, 6.429}, 0.01, 1, 3),
        Sphere(75, {-0.422, 0.498, 6.396}, 0.01, 1, 3),
        Sphere(74, {-0.404, 0.498, 6.396}, 0.01, 1, 3),
        Sphere(78, {-0.422, 0.498, 6.462}, 0.01, 1, 3),
        Sphere(77, {-0.404, 0.498, 6.462}, 0.01, 1, 3),
        // painted instruments
        Painted(38, kInstrument, 98, 58, 359, 75),
        Painted(39, kInstrument, 98, 88, 359, 105),
        Painted(40, kInstrument, 98, 118, 359, 135),
        Painted(42, kInstrument, 372, 58, 461, 75),
        Painted(43, kInstrument, 372, 88, 461, 105),
        Painted(44, kInstrument, 372, 118, 461, 135),
        Painted(48, kInstrument, 111, 173, 281, 189),
        Painted(41, kInstrument, 89, 222, 150, 253),
        Painted(31, kInstrument, 420, 220, 470, 455),
        Painted(46, kInstrument, 325, 220, 375, 455),
        Painted(50, kInstrument, 111, 344, 281, 360),
        Painted(51, kInstrument, 111, 372, 281, 388),
        Painted(52, kInstrument, 111, 399, 281, 415),
        Painted(53, kInstrument, 111, 427, 281, 443),
        Painted(91, kInstrument, 105, 265, 305, 340),
        Painted(81, kInstrument, 266, 466, 474, 506),
        Painted(82, kInstrument, 40, 466, 249, 506),
        Painted(54, kCrewCargo, 20, 52, 211, 143),
        Painted(63, kCrewCargo, 260, 37, 460, 187),
        Painted(79, kCrewCargo, 242, 40, 255, 208),
        Painted(76, kCrewCargo, 259, 200, 459, 212),
        Painted(80, kCrewCargo, 156, 247, 197, 263),
    };
    return rows;
}

// Gives the shapes as words so that a failure can be read. Whatever is neither sphere nor
// quadrilateral comes out as "none".
const char* ShapeName(sim::CockpitArea::Shape s) {
    return s == sim::CockpitArea::Sphere ? "sphere" : s == sim::CockpitArea::Quad ? "quadrilateral" : "none";
}

// Compares in both directions: each row must find its area, and each registered number must be
// claimed by a row. Numbers are struck off the map as their rows are met, so what remains at the
// end is surplus.
TEST_F(SkivraTest, PilotPositionRegistersEachAreaUnderItsOwnNumber) {
    sim::Vessel* v = InOrbit("SK");
    ASSERT_NE(v, nullptr);
    // Position 0 is the pilot's; the cabin, position 1, registers no areas. Going on after a
    // failed load would only report every row as missing.
    ASSERT_TRUE(LoadVC(v, 0));
    std::map<int, int> registered;  // id -> times
    // Counted before the lookups, because findArea returns a single area for a number and would
    // hide a second one under it.
    for (const sim::CockpitArea& a : sim::cockpit().areas) registered[a.id]++;
    for (const auto& r : registered) EXPECT_EQ(r.second, 1) << "area " << r.first << " registered more than once";

    // Allows for places that are computed rather than typed in: 0.37 + 3 * 0.037 need not equal
    // the 0.481 of area 28 to the last bit.
    constexpr double kEps = 1e-9;
    for (const AreaRow& row : Areas()) {
        const sim::CockpitArea* a = sim::findArea(row.id);
        // Reports and moves on, where a fatal assertion would end the test at the first missing
        // area.
        if (!a) {
            ADD_FAILURE() << "no area " << row.id;
            continue;
        }
        // Struck off before the comparisons, so an area with wrong details is reported for those
        // and not again as unknown.
        registered.erase(row.id);
        EXPECT_EQ(a->redraw, row.redraw) << "area " << row.id;
        EXPECT_EQ(a->mouse, row.mouse) << "area " << row.id;
        // One side is made a std::string so that the text is compared; two plain char pointers
        // would be compared by address.
        EXPECT_EQ(ShapeName(a->shape), std::string(ShapeName(row.shape))) << "area " << row.id;
        // Taken from the row and not from the host's area, so the branch below checks what is
        // expected even when the host holds something else.
        const bool painted = row.shape == sim::CockpitArea::None;
        EXPECT_EQ(a->painted, painted) << "area " << row.id;
        if (painted) {
            // The handle is looked up in this vessel's own cockpit mesh, so the right index on
            // another mesh would not pass.
            EXPECT_EQ(a->tgt, oapiGetTextureHandle(S(v)->vcMesh, row.texture)) << "area " << row.id;
            EXPECT_EQ(a->bkmode, PANEL_MAP_BGONREQUEST) << "area " << row.id;
            // RECT has no equality operator; as vectors the four sides are compared together and a
            // failure prints them all.
            EXPECT_EQ(std::vector<long>({a->rect.left, a->rect.top, a->rect.right, a->rect.bottom}),
                      std::vector<long>({row.rect.left, row.rect.top, row.rect.right, row.rect.bottom}))
                << "rectangle of area " << row.id;
        } else if (row.shape == sim::CockpitArea::Sphere) {
            // The length of the difference covers x, y and z in one check.
            EXPECT_LT(length(a->cnt - row.at[0]), kEps) << "centre of area " << row.id;
            EXPECT_NEAR(a->rad, row.radius, kEps) << "radius of area " << row.id;
        } else {
            // Corner k is held against corner k, so the right four points in another order still
            // fail; the message counts corners from 1, as the table does.
            for (int k = 0; k < 4; k++)
                EXPECT_LT(length(a->quad[k] - row.at[k]), kEps) << "area " << row.id << " corner " << k + 1;
        }
    }
    // What is left was registered under a number that no row has, for instance an area given a
    // wrong number; its proper number then also shows up as missing above.
    for (const auto& r : registered) ADD_FAILURE() << "area " << r.first << " is not one of the cockpit's";
}

}  // namespace
