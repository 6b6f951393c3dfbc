/*
 * Defines the three icons as shapes in the 256-unit design square. The program icon is a blue
 * rounded tile with a white sheet. The text-test icon is a page with a folded corner carrying the
 * sheet marks, and the packed-test icon is the same page with a strapped parcel. Shapes are drawn
 * and written in list order, so later entries lie over earlier ones. Icons returns the designs in
 * the order program, text test, packed test.
 */
#include "IconDesign.h"

namespace quilmar::icongen {

namespace {

using Kind = IconShape::Kind;

const QColor kBlue(0x2d, 0x6c, 0xb5);
const QColor kPaleBlue(0x9b, 0xb4, 0xd3);
const QColor kGreen(0x2f, 0xa8, 0x4f);
const QColor kWhite(0xff, 0xff, 0xff);
const QColor kPageEdge(0x5a, 0x64, 0x70);
const QColor kPageFold(0xd5, 0xdb, 0xe3);
const QColor kParcel(0xd9, 0x8b, 0x2b);
const QColor kParcelStrap(0x8a, 0x55, 0x14);

// Builds an open stroke with no fill, since a default QColor is invalid, and radius 0. The fields
// follow IconShape's order: kind, points, radius, fill, stroke, width.
IconShape Line(QList<QPointF> points, const QColor& colour, double width) {
    return {Kind::Polyline, std::move(points), 0, {}, colour, width};
}

// A question sheet: lines of text and a tick.
QList<IconShape> TestSheetMarks(double tickWidth) {
    // Three text lines of width 12, the third ending at x=132, and a tick of two segments meeting
    // at (138,204). The tick width is a parameter because the program icon uses 24 and the page
    // icon 20.
    return {Line({{88, 84}, {168, 84}}, kPaleBlue, 12),
            Line({{88, 116}, {168, 116}}, kPaleBlue, 12),
            Line({{88, 148}, {132, 148}}, kPaleBlue, 12),
            Line({{112, 180}, {138, 204}}, kGreen, tickWidth),
            Line({{138, 204}, {196, 132}}, kGreen, tickWidth)};
}

// A document with a folded corner, as file managers show files.
QList<IconShape> Page() {
    // A pentagon whose top-right corner is cut from (164,16) to (212,64). The fold triangle
    // follows it and is drawn over that corner with the same edge.
    return {{Kind::Polygon,
             {{52, 16}, {164, 16}, {212, 64}, {212, 240}, {52, 240}},
             0,
             kWhite,
             kPageEdge,
             8},
            {Kind::Polygon, {{164, 16}, {164, 64}, {212, 64}}, 0, kPageFold, kPageEdge, 8}};
}

IconDesign ProgramIcon() {
    // The tile is inset 16 units with corner radius 40, and the white sheet spans x 60–196 and y
    // 40–220.
    QList<IconShape> shapes{
        {Kind::RoundedRect, {{16, 16}, {240, 240}}, 40, kBlue, {}, 0},
        {Kind::RoundedRect, {{60, 40}, {196, 220}}, 12, kWhite, {}, 0},
    };
    shapes.append(TestSheetMarks(24));
    return {QStringLiteral("quilmar"), QStringLiteral("apps"), shapes};
}

IconDesign TextTestIcon() {
    QList<IconShape> shapes = Page();
    shapes.append(TestSheetMarks(20));
    return {QStringLiteral("application-x-quilmar-test"), QStringLiteral("mimetypes"), shapes};
}

// A parcel on the page: the test packed with its pictures and files.
IconDesign PackedTestIcon() {
    QList<IconShape> shapes = Page();
    // The parcel body comes first, then its straps over it: a vertical one at its centre x =
    // (76+188)/2 = 132 and a horizontal one at y=140.
    shapes.append({
        {Kind::RoundedRect, {{76, 108}, {188, 212}}, 8, kParcel, kParcelStrap, 8},
        Line({{132, 108}, {132, 212}}, kParcelStrap, 12),
        Line({{76, 140}, {188, 140}}, kParcelStrap, 8),
    });
    return {QStringLiteral("application-x-quilmar-packed-test"), QStringLiteral("mimetypes"),
            shapes};
}

}  // namespace

QList<IconDesign> Icons() { return {ProgramIcon(), TextTestIcon(), PackedTestIcon()}; }

}  // namespace quilmar::icongen
