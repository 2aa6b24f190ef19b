// The platform's rectangle functions, with their exclusive right and bottom edges, and CRect,
// which forwards to them.
#include <gtest/gtest.h>

#include "platform/afx/CRect.h"
#include "platform/win/WinRect.h"

namespace {

::testing::AssertionResult sameRect(const RECT& actual, const RECT& expected) {
    if (EqualRect(&actual, &expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.left << "," << actual.top << "," << actual.right << "," << actual.bottom
           << ") != (" << expected.left << "," << expected.top << "," << expected.right << ","
           << expected.bottom << ")";
}

struct SetCase {
    const char* name;
    RECT a, b;
    BOOL intersects;
    RECT intersection;
    BOOL unites;
    RECT unionRect;
};

const SetCase kSetCases[] = {
    {"overlapping", {0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, TRUE, {0, 0, 15, 15}},
    {"nested", {0, 0, 10, 10}, {2, 3, 4, 5}, TRUE, {2, 3, 4, 5}, TRUE, {0, 0, 10, 10}},
    {"touching at right edge",
     {0, 0, 10, 10},
     {10, 0, 20, 10},
     FALSE,
     {0, 0, 0, 0},
     TRUE,
     {0, 0, 20, 10}},
    {"touching at bottom edge",
     {0, 0, 10, 10},
     {0, 10, 10, 20},
     FALSE,
     {0, 0, 0, 0},
     TRUE,
     {0, 0, 10, 20}},
    {"sharing one pixel",
     {0, 0, 10, 10},
     {9, 9, 20, 20},
     TRUE,
     {9, 9, 10, 10},
     TRUE,
     {0, 0, 20, 20}},
    {"apart", {0, 0, 5, 5}, {20, 30, 25, 35}, FALSE, {0, 0, 0, 0}, TRUE, {0, 0, 25, 35}},
    {"negative coordinates",
     {-10, -10, 0, 0},
     {-5, -20, 5, -5},
     TRUE,
     {-5, -10, 0, -5},
     TRUE,
     {-10, -20, 5, 0}},
    // An empty operand shares no pixel and is ignored by the union, wherever it lies.
    {"first empty",
     {100, 100, 100, 200},
     {0, 0, 10, 10},
     FALSE,
     {0, 0, 0, 0},
     TRUE,
     {0, 0, 10, 10}},
    {"second inverted", {0, 0, 10, 10}, {8, 8, 2, 2}, FALSE, {0, 0, 0, 0}, TRUE, {0, 0, 10, 10}},
    {"empty inside the other",
     {0, 0, 10, 10},
     {5, 5, 5, 5},
     FALSE,
     {0, 0, 0, 0},
     TRUE,
     {0, 0, 10, 10}},
    {"both empty", {3, 3, 3, 9}, {7, 7, 1, 1}, FALSE, {0, 0, 0, 0}, FALSE, {0, 0, 0, 0}},
};

TEST(WinRect, IntersectAndUnionTable) {
    for (const SetCase& c : kSetCases) {
        SCOPED_TRACE(c.name);
        for (bool swapped : {false, true}) {
            const RECT& a = swapped ? c.b : c.a;
            const RECT& b = swapped ? c.a : c.b;
            RECT out{-1, -1, -1, -1};
            EXPECT_EQ(IntersectRect(&out, &a, &b), c.intersects);
            EXPECT_TRUE(sameRect(out, c.intersection));
            out = RECT{-1, -1, -1, -1};
            EXPECT_EQ(UnionRect(&out, &a, &b), c.unites);
            EXPECT_TRUE(sameRect(out, c.unionRect));
        }
    }
}

TEST(WinRect, DestinationMayBeAnOperand) {
    RECT a{0, 0, 10, 10};
    const RECT b{5, 5, 15, 15};
    EXPECT_TRUE(IntersectRect(&a, &a, &b));
    EXPECT_TRUE(sameRect(a, {5, 5, 10, 10}));
    RECT c{0, 0, 10, 10};
    EXPECT_TRUE(UnionRect(&c, &b, &c));
    EXPECT_TRUE(sameRect(c, {0, 0, 15, 15}));
}

TEST(WinRect, PtInRectIncludesLeftTopAndExcludesRightBottom) {
    const RECT r{10, 20, 30, 40};
    struct {
        POINT pt;
        BOOL inside;
    } const cases[] = {
        {{10, 20}, TRUE}, {{29, 39}, TRUE},  {{30, 20}, FALSE}, {{10, 40}, FALSE},
        {{9, 25}, FALSE}, {{15, 19}, FALSE}, {{29, 40}, FALSE}, {{30, 39}, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pt.x << "," << c.pt.y);
        EXPECT_EQ(PtInRect(&r, c.pt), c.inside);
    }
    const RECT empty{5, 5, 5, 5};
    EXPECT_FALSE(PtInRect(&empty, POINT{5, 5}));
}

TEST(WinRect, EmptinessAndEquality) {
    const RECT cases[] = {{0, 0, 0, 0}, {5, 5, 5, 10}, {5, 5, 10, 5}, {10, 0, 5, 5}, {0, 10, 5, 5}};
    for (const RECT& r : cases) EXPECT_TRUE(IsRectEmpty(&r));
    const RECT onePixel{-1, -1, 0, 0};
    EXPECT_FALSE(IsRectEmpty(&onePixel));

    const RECT a{1, 2, 3, 4};
    for (RECT b : {RECT{0, 2, 3, 4}, RECT{1, 0, 3, 4}, RECT{1, 2, 0, 4}, RECT{1, 2, 3, 0}})
        EXPECT_FALSE(EqualRect(&a, &b));
    RECT copy;
    EXPECT_TRUE(CopyRect(&copy, &a));
    EXPECT_TRUE(EqualRect(&copy, &a));
}

TEST(WinRect, OffsetInflateAndSet) {
    RECT r;
    EXPECT_TRUE(SetRect(&r, 1, 2, 3, 4));
    EXPECT_TRUE(sameRect(r, {1, 2, 3, 4}));
    EXPECT_TRUE(OffsetRect(&r, 10, -20));
    EXPECT_TRUE(sameRect(r, {11, -18, 13, -16}));
    EXPECT_TRUE(InflateRect(&r, 2, 3));
    EXPECT_TRUE(sameRect(r, {9, -21, 15, -13}));
    EXPECT_TRUE(InflateRect(&r, -2, -3));
    EXPECT_TRUE(sameRect(r, {11, -18, 13, -16}));
    EXPECT_TRUE(SetRectEmpty(&r));
    EXPECT_TRUE(sameRect(r, {0, 0, 0, 0}));
}

TEST(WinRect, NullPointersAreRefused) {
    RECT r{1, 2, 3, 4};
    EXPECT_FALSE(IntersectRect(nullptr, &r, &r));
    EXPECT_FALSE(UnionRect(nullptr, &r, &r));
    EXPECT_FALSE(OffsetRect(nullptr, 1, 1));
    EXPECT_FALSE(InflateRect(nullptr, 1, 1));
    EXPECT_FALSE(PtInRect(nullptr, POINT{1, 2}));
    EXPECT_FALSE(EqualRect(&r, nullptr));
    EXPECT_FALSE(CopyRect(&r, nullptr));
    EXPECT_TRUE(sameRect(r, {1, 2, 3, 4}));
    EXPECT_TRUE(IsRectEmpty(nullptr));
}

// CRect must be usable where the platform wants a RECT pointer, and its members must agree with
// the platform's functions.
void takesRect(RECT* r) { OffsetRect(r, 1, 1); }
BOOL takesConstRect(const RECT* r) { return IsRectEmpty(r); }

TEST(CRect, ConstructionAndGeometry) {
    const CRect fromPoints(CPoint(1, 2), CPoint(11, 22));
    const CRect fromSize(CPoint(1, 2), CSize(10, 20));
    EXPECT_EQ(fromPoints, fromSize);
    EXPECT_EQ(fromSize.Width(), 10);
    EXPECT_EQ(fromSize.Height(), 20);
    EXPECT_EQ(fromSize.Size(), CSize(10, 20));
    EXPECT_EQ(fromSize.TopLeft(), CPoint(1, 2));
    EXPECT_EQ(fromSize.BottomRight(), CPoint(11, 22));
    const RECT raw{3, 4, 5, 6};
    EXPECT_EQ(CRect(raw), CRect(3, 4, 5, 6));
    EXPECT_EQ(CRect(&raw), CRect(3, 4, 5, 6));
    EXPECT_TRUE(CRect(static_cast<LPCRECT>(nullptr)).IsRectNull());

    const CRect zero;
    EXPECT_TRUE(zero.IsRectNull());
    EXPECT_TRUE(zero.IsRectEmpty());
    const CRect emptyElsewhere(5, 5, 5, 9);
    EXPECT_FALSE(emptyElsewhere.IsRectNull());
    EXPECT_TRUE(emptyElsewhere.IsRectEmpty());
}

TEST(CRect, PassesAsRectPointer) {
    CRect r(0, 0, 4, 4);
    takesRect(r);
    EXPECT_EQ(r, CRect(1, 1, 5, 5));
    const CRect empty;
    EXPECT_TRUE(takesConstRect(empty));
    EXPECT_FALSE(takesConstRect(r));
}

TEST(CRect, MembersForwardToThePlatform) {
    CRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.PtInRect(CPoint(0, 0)));
    EXPECT_FALSE(r.PtInRect(CPoint(10, 5)));

    CRect i;
    EXPECT_FALSE(i.IntersectRect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)));
    EXPECT_TRUE(i.IsRectNull());
    EXPECT_TRUE(i.IntersectRect(CRect(0, 0, 10, 10), CRect(4, 4, 20, 20)));
    EXPECT_EQ(i, CRect(4, 4, 10, 10));

    CRect u;
    EXPECT_TRUE(u.UnionRect(CRect(), CRect(4, 4, 20, 20)));
    EXPECT_EQ(u, CRect(4, 4, 20, 20));
    EXPECT_EQ(CRect(0, 0, 2, 2) | CRect(5, 5, 6, 6), CRect(0, 0, 6, 6));
    EXPECT_EQ(CRect(0, 0, 2, 2) & CRect(2, 2, 6, 6), CRect());

    r.InflateRect(2, 3);
    EXPECT_EQ(r, CRect(-2, -3, 12, 13));
    r.DeflateRect(CSize(2, 3));
    EXPECT_EQ(r, CRect(0, 0, 10, 10));
    r.OffsetRect(CPoint(5, 6));
    EXPECT_EQ(r, CRect(5, 6, 15, 16));
    r -= CSize(5, 6);
    EXPECT_EQ(r, CRect(0, 0, 10, 10));
    r += CPoint(1, 1);
    EXPECT_EQ(r, CRect(1, 1, 11, 11));
    EXPECT_NE(r, CRect(1, 1, 11, 12));
    EXPECT_TRUE(r.EqualRect(CRect(1, 1, 11, 11)));
    r.SetRect(CPoint(2, 2), CPoint(3, 3));
    EXPECT_EQ(r, CRect(2, 2, 3, 3));
    r.SetRectEmpty();
    EXPECT_TRUE(r.IsRectNull());
}

TEST(CPointAndCSize, Arithmetic) {
    CPoint p(3, 4);
    EXPECT_EQ(p + CSize(1, 2), CPoint(4, 6));
    EXPECT_EQ(p - CSize(1, 2), CPoint(2, 2));
    EXPECT_EQ(p + CPoint(10, 20), CPoint(13, 24));
    EXPECT_EQ(CPoint(10, 20) - p, CSize(7, 16));
    EXPECT_EQ(-p, CPoint(-3, -4));
    p += CSize(1, 1);
    p += CPoint(1, 1);
    EXPECT_EQ(p, CPoint(5, 6));
    p -= CSize(5, 6);
    EXPECT_EQ(p, CPoint());
    EXPECT_NE(p, CPoint(0, 1));

    CSize s(2, 3);
    s += CSize(1, 1);
    EXPECT_EQ(s, CSize(3, 4));
    s -= CSize(3, 4);
    EXPECT_EQ(s, CSize());
    EXPECT_EQ(CSize(5, 5) - CSize(1, 2), CSize(4, 3));
    EXPECT_EQ(CSize(5, 5) + CSize(1, 2), CSize(6, 7));
    EXPECT_NE(CSize(1, 2), CSize(2, 1));
    const POINT raw{7, 8};
    EXPECT_EQ(CPoint(raw), CPoint(7, 8));
}

}  // namespace
