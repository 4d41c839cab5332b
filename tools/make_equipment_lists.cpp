// Draws the equipment page's 48 picture lists (an icon list and a name list for each slot of
// each quality) and writes them as "<quality>_<slot>_<icons|names>.eil" into a folder. The build
// runs it and compiles the lists in: make_equipment_lists <output directory>.
// A list is only rewritten when its bytes change, so a rebuilt generator that draws the same
// pictures does not make the build recompile the resources.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>
#include <vector>

#include "equipment_items.h"
#include "picture_list.h"
#include "tool_files.h"

namespace {

using namespace equipment;

// The face every name picture is drawn in; main stops before drawing anything if the font system
// resolves this name to another family.
const char kFontFamily[] = "Noto Sans CJK SC";

// The colours that tell a quality apart: the icon's frame and ground, the gems and trims of
// its items, the cloth and leather of its garments and shoes, and the ink of its names.
struct Palette {
    // Six colours per quality: frame fills the whole image before the ground is painted, the two
    // ground colours are the ends of the vertical ground gradient, accent marks gems, guards and
    // trims, cloth feeds the garment and shoe gradients, and ink colours the name text.
    QColor frame, ground_top, ground_bottom, accent, cloth, ink;
};

// Each enumerator shown returns a literal palette, so the picture bytes depend only on the quality
// and not on any runtime state.
Palette palette(Quality q) {
    switch (q) {
        case Quality::white:
            return {QColor(0x8c, 0x8c, 0x8c), QColor(0xfa, 0xfa, 0xfa), QColor(0xd2, 0xd2, 0xd2),
                    QColor(0xb4, 0xb4, 0xb8), QColor(0xc2, 0xa8, 0x78), QColor(0x20, 0x20, 0x20)};
        case Quality::green:
            return {QColor(0x1e, 0x6b, 0x2a), QColor(0xd4, 0xf0, 0xd8), QColor(0x5a, 0xb8, 0x68),
                    QColor(0x2e, 0xd0, 0x52), QColor(0x2f, 0x7a, 0x36), QColor(0x0e, 0x4a, 0x18)};
        case Quality::blue:
            return {QColor(0x1b, 0x3f, 0x8c), QColor(0xd2, 0xe2, 0xfa), QColor(0x52, 0x88, 0xda),
                    QColor(0x40, 0x9c, 0xff), QColor(0x24, 0x4f, 0x9e), QColor(0x0d, 0x2a, 0x6b)};
        case Quality::purple:
            return {QColor(0x4e, 0x1f, 0x78), QColor(0xea, 0xd8, 0xf8), QColor(0x9c, 0x60, 0xd0),
                    QColor(0xc0, 0x60, 0xff), QColor(0x5e, 0x24, 0x8c), QColor(0x3e, 0x0f, 0x63)};
        case Quality::gold:
            return {QColor(0x8a, 0x5f, 0x00), QColor(0xff, 0xf3, 0xc8), QColor(0xe2, 0xae, 0x30),
                    QColor(0xff, 0x3c, 0x28), QColor(0xb0, 0x78, 0x10), QColor(0x5c, 0x3d, 0x00)};
        case Quality::darkgold:
            return {QColor(0x3a, 0x22, 0x04), QColor(0xe2, 0xc4, 0x84), QColor(0x9a, 0x6c, 0x26),
                    QColor(0xff, 0xc4, 0x20), QColor(0x38, 0x22, 0x08), QColor(0x3a, 0x22, 0x04)};
    }
    // Reached only for a value outside the listed enumerators; all six colours are then
    // default-constructed QColor values.
    return {};
}

const QColor kOutline(0x26, 0x22, 0x20);
const QColor kSteelLight(0xf0, 0xf4, 0xf7);
const QColor kSteelDark(0x86, 0x92, 0x9c);
const QColor kWood(0x8b, 0x5a, 0x2b);
const QColor kLeather(0x5a, 0x36, 0x1c);
const QColor kTassel(0xd0, 0x20, 0x20);

// The one dark stroke around shapes; round caps and joins keep thin outline corners from spiking
// when scaled down.
QPen outline(double width = 1.6) {
    return QPen(kOutline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Steel shaded across its width, so that a blade reads as a blade at 74 pixels.
QLinearGradient steel(double left, double right) {
    // Dark at both edges and brightest just left of centre, so steel(-4, 4) puts the highlight at
    // x = -0.4 on a sword blade 8 units wide.
    QLinearGradient g(left, 0, right, 0);
    g.setColorAt(0, kSteelDark);
    g.setColorAt(0.45, kSteelLight);
    g.setColorAt(1, kSteelDark);
    return g;
}

// Every outlined part goes through here so they share the same outline; it leaves pen and brush
// set on the painter, so later plain line draws set their own pen first.
void shape(QPainter& p, const QPainterPath& path, const QBrush& fill) {
    p.setPen(outline());
    p.setBrush(fill);
    p.drawPath(path);
}

void box(QPainter& p, const QRectF& r, const QBrush& fill) {
    QPainterPath path;
    path.addRect(r);
    shape(p, path, fill);
}

void disc(QPainter& p, QPointF centre, double radius, const QColor& colour) {
    // Gem-like ball: the gradient's focus sits up and left of centre by a third of the radius and
    // reaches 1.4 radii, so the top left is lit and the far rim is darkened.
    QRadialGradient g(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    g.setColorAt(0, colour.lighter(170));
    g.setColorAt(1, colour.darker(130));
    p.setPen(outline(1.2));
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
}

// Weapons are drawn along a vertical axis through the origin, point up, about 80 units long;
// the caller turns them onto the diagonal of the icon and scales them to fit inside the frame.
void draw_weapon(QPainter& p, int sort, const Palette& c) {
    // Grip plus pommel: the pommel's centre is 3 units below the grip's end, so grip(19, 14) spans
    // y 19 to 33 and puts a 3.5-radius disc at y 36.
    auto grip = [&](double top, double length) {
        box(p, QRectF(-2.5, top, 5, length), kLeather);
        disc(p, QPointF(0, top + length + 3), 3.5, c.accent);
    };
    // sort is the item's index within its quality and slot; values 0 to 5 pick a shape and any
    // other value draws the hammer.
    switch (sort) {
        case 0: {  // sword
            QPainterPath blade;
            blade.moveTo(-4, 14);
            blade.lineTo(-4, -30);
            blade.lineTo(0, -40);
            blade.lineTo(4, -30);
            blade.lineTo(4, 14);
            blade.closeSubpath();
            shape(p, blade, steel(-4, 4));
            p.setPen(QPen(kSteelDark, 1));
            p.drawLine(QPointF(0, 10), QPointF(0, -30));
            // Crossguard at y 14 to 19, exactly where the blade ends and the grip begins.
            box(p, QRectF(-12, 14, 24, 5), c.accent);
            grip(19, 14);
            break;
        }
        case 1: {  // sabre: one curved edge
            QPainterPath blade;
            blade.moveTo(-4, 14);
            blade.lineTo(-4, -18);
            blade.quadTo(-3, -34, 9, -42);
            blade.quadTo(6, -24, 4, -8);
            blade.lineTo(4, 14);
            blade.closeSubpath();
            // The gradient reaches x 6 rather than 4 to cover the curve that bends out to x 9 at
            // the tip.
            shape(p, blade, steel(-4, 6));
            p.setPen(outline(1.2));
            p.setBrush(c.accent);
            p.drawEllipse(QRectF(-9, 13, 18, 6));
            grip(19, 15);
            break;
        }
        case 2: {  // spear with its tassel
            // Shaft drawn first so the tassel and head painted later cover its top end at y -22.
            box(p, QRectF(-2, -22, 4, 62), kWood);
            QPainterPath tassel;
            tassel.moveTo(-2, -22);
            tassel.lineTo(-8, -8);
            tassel.lineTo(0, -12);
            tassel.lineTo(8, -8);
            tassel.lineTo(2, -22);
            tassel.closeSubpath();
            shape(p, tassel, kTassel);
            QPainterPath head;
            head.moveTo(0, -44);
            head.quadTo(8, -32, 3, -22);
            head.lineTo(-3, -22);
            head.quadTo(-8, -32, 0, -44);
            shape(p, head, steel(-6, 6));
            // Collar straddles the joint of head and shaft at y -24 to -20, hiding where the two
            // meet.
            box(p, QRectF(-4, -24, 8, 4), c.accent);
            break;
        }
        case 3: {  // axe
            // Haft first, then the blade on the right and the back spike on the left as two
            // subpaths of one path, so both get one outline and one gradient.
            box(p, QRectF(-2.5, -36, 5, 76), kWood);
            QPainterPath head;
            head.moveTo(2, -34);
            head.lineTo(10, -37);
            head.quadTo(21, -26, 18, -8);
            head.lineTo(10, -13);
            head.lineTo(2, -16);
            head.closeSubpath();
            head.moveTo(-2, -32);
            head.lineTo(-9, -28);
            head.lineTo(-9, -22);
            head.lineTo(-2, -18);
            head.closeSubpath();
            shape(p, head, steel(2, 22));
            box(p, QRectF(-3.5, -38, 7, 5), c.accent);
            break;
        }
        case 4: {  // bow with a nocked arrow
            QPainterPath limb;
            limb.moveTo(-6, -38);
            limb.quadTo(26, 0, -6, 38);
            p.setBrush(Qt::NoBrush);
            // Drawn twice: a wide dark stroke, then a narrower wood stroke over it, which leaves a
            // 1.25-unit dark edge on each side without a filled outline path.
            p.setPen(QPen(kOutline, 6.5, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(limb);
            p.setPen(QPen(kWood.lighter(120), 4, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(limb);
            p.setPen(QPen(kSteelLight, 1));
            // The string joins the limb's two tips at (-6, -38) and (-6, 38).
            p.drawLine(QPointF(-6, -38), QPointF(-6, 38));
            p.setPen(QPen(kOutline, 1.6));
            // Arrow shaft crosses the string; its steel point at x 16 to 24, drawn next, covers
            // the shaft's end at 18.
            p.drawLine(QPointF(-10, 0), QPointF(18, 0));
            QPainterPath point;
            point.moveTo(24, 0);
            point.lineTo(16, -4);
            point.lineTo(16, 4);
            point.closeSubpath();
            shape(p, point, steel(16, 24));
            box(p, QRectF(5, -3, 4, 6), c.accent);
            break;
        }
        case 5: {  // staff with an orb
            box(p, QRectF(-2, -26, 4, 66), kWood);
            QPainterPath prongs;
            prongs.moveTo(-2, -26);
            prongs.lineTo(-10, -36);
            prongs.lineTo(-6, -40);
            prongs.lineTo(0, -30);
            prongs.lineTo(6, -40);
            prongs.lineTo(10, -36);
            prongs.lineTo(2, -26);
            prongs.closeSubpath();
            shape(p, prongs, c.accent.darker(120));
            // Orb of radius 7 centred at y -35 sits in the prongs' fork, which spans y -30 to -40.
            disc(p, QPointF(0, -35), 7, c.accent);
            break;
        }
        default: {  // hammer
            box(p, QRectF(-2.5, -20, 5, 58), kWood);
            QPainterPath head;
            head.addRoundedRect(QRectF(-13, -38, 26, 19), 2, 2);
            QLinearGradient g(0, -38, 0, -19);
            g.setColorAt(0, kSteelLight);
            g.setColorAt(1, kSteelDark);
            shape(p, head, g);
            box(p, QRectF(-13, -31, 26, 5), c.accent);
            break;
        }
    }
}

// A cord hanging from the upper corners of the ground, lowest at the middle.
QPainterPath cord() {
    // Ends at (14, 10) and (60, 10); the control points at y 46 pull the curve's middle down to
    // (37, 37), the spot the pendants below are placed around.
    QPainterPath path;
    path.moveTo(14, 10);
    path.cubicTo(14, 46, 60, 46, 60, 10);
    return path;
}

void draw_necklace(QPainter& p, int sort, const Palette& c) {
    const QPainterPath chain = cord();
    switch (sort) {
        case 0: {  // chain with a drop-shaped gem
            p.setBrush(Qt::NoBrush);
            // Thick dark stroke then a thinner dashed light stroke on the same path, so the links
            // show as light dashes inside a dark outline.
            p.setPen(QPen(kOutline, 3.4, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(chain);
            p.setPen(QPen(kSteelLight, 1.6, Qt::DashLine, Qt::FlatCap));
            p.drawPath(chain);
            QPainterPath gem;
            // The drop's tip at y 38 sits just below the cord's lowest point, so it hangs from it.
            gem.moveTo(37, 38);
            gem.cubicTo(49, 50, 45, 64, 37, 64);
            gem.cubicTo(29, 64, 25, 50, 37, 38);
            QRadialGradient g(QPointF(34, 50), 16);
            g.setColorAt(0, c.accent.lighter(170));
            g.setColorAt(1, c.accent.darker(140));
            shape(p, gem, g);
            p.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(33, 50), QPointF(34, 55));
            break;
        }
        case 1: {  // beads all along the cord, a large one in the middle
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(kOutline, 1.2));
            p.drawPath(chain);
            // Thirteen beads sampled from 0 to 1 of the path, so the first and last sit on the
            // cord's ends; bead 6 is skipped for the larger one below, and odd indices take the
            // accent colour, even ones light steel.
            const int beads = 13;
            for (int i = 0; i < beads; ++i) {
                const QPointF at = chain.pointAtPercent(double(i) / (beads - 1));
                if (i == beads / 2) continue;
                disc(p, at, 3.4, i % 2 ? c.accent : kSteelLight);
            }
            // Moved 4 units below the midpoint so the 7-radius bead hangs under the cord.
            disc(p, chain.pointAtPercent(0.5) + QPointF(0, 4), 7, c.accent);
            break;
        }
        default: {  // jade disc on a cord, with a tassel
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(kTassel.darker(150), 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(chain);
            p.setPen(QPen(kTassel, 2, Qt::SolidLine, Qt::RoundCap));
            // Three threads fan from (37, 58) to x 34, 37 and 40 at y 70; drawn before the jade,
            // whose 12-unit radius from y 46 reaches exactly their top.
            for (double dx : {-3.0, 0.0, 3.0}) p.drawLine(QPointF(37, 58), QPointF(37 + dx, 70));
            QPainterPath jade;
            // Odd-even fill turns the inner 4-radius circle into a hole, leaving a ring of jade
            // between radius 4 and 12.
            jade.setFillRule(Qt::OddEvenFill);
            jade.addEllipse(QPointF(37, 46), 12, 12);
            jade.addEllipse(QPointF(37, 46), 4, 4);
            QRadialGradient g(QPointF(33, 42), 16);
            g.setColorAt(0, QColor(0xd8, 0xf5, 0xe0));
            g.setColorAt(1, QColor(0x3c, 0xa0, 0x6c));
            shape(p, jade, g);
            p.setPen(QPen(c.accent, 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(37, 46), 8, 8);
            break;
        }
    }
}

// Shoes in side view, the toe to the right.
void draw_shoes(QPainter& p, int sort, const Palette& c) {
    // Top of the shaft: 36 for sort 0, a low shoe with a curved instep, 20 for sort 1 and 10 for
    // sort 2; the gradient below starts at this y so each height gets the full shade.
    const double top = sort == 0 ? 36 : sort == 1 ? 20 : 10;
    QPainterPath upper;
    upper.moveTo(13, 56);
    if (sort == 0) {
        upper.lineTo(15, 40);
        upper.quadTo(23, 34, 32, 40);
    } else {
        upper.lineTo(sort == 2 ? 14 : 16, top);
        upper.lineTo(sort == 2 ? 38 : 36, top);
        upper.lineTo(36, 40);
    }
    // Every sort continues along the instep to the toe at x 63 and back to the heel at y 56, where
    // the sole box sits from y 56 to 61.
    upper.quadTo(50, 42, 58, 45);
    upper.quadTo(65, 48, 63, 56);
    upper.closeSubpath();
    QLinearGradient g(0, top, 0, 56);
    g.setColorAt(0, c.cloth.lighter(140));
    g.setColorAt(1, c.cloth.darker(110));
    shape(p, upper, g);
    box(p, QRectF(11, 56, 54, 5), kLeather);
    if (sort == 0) {
        p.setPen(QPen(c.accent, 2));
        p.drawLine(QPointF(30, 42), QPointF(40, 46));
    } else {
        // Cuff band 6 units tall at the shaft's top, matching its width per sort; sort 2 also gets
        // a light buckle.
        box(p, QRectF(sort == 2 ? 13 : 15, top, sort == 2 ? 26 : 22, 6), c.accent);
        if (sort == 2) box(p, QRectF(22, 34, 7, 5), kSteelLight);
    }
}

// Garments seen from the front.
void draw_clothes(QPainter& p, int sort, const Palette& c) {
    // Gradient spans the garment's full height so robe and cloth armour shade the same way.
    QLinearGradient g(0, 10, 0, 66);
    g.setColorAt(0, c.cloth.lighter(140));
    g.setColorAt(1, c.cloth.darker(110));
    if (sort == 0) {  // robe with wide sleeves and a sash
        QPainterPath robe;
        // One closed outline for body and both sleeves: from the collar through the right sleeve's
        // end at (67, 40), down to the hem and back up through the left sleeve.
        robe.moveTo(29, 11);
        robe.lineTo(45, 11);
        robe.lineTo(60, 19);
        robe.lineTo(67, 40);
        robe.lineTo(56, 43);
        robe.lineTo(52, 31);
        robe.lineTo(56, 65);
        robe.lineTo(18, 65);
        robe.lineTo(22, 31);
        robe.lineTo(18, 43);
        robe.lineTo(7, 40);
        robe.lineTo(14, 19);
        robe.closeSubpath();
        shape(p, robe, g);
        p.setPen(outline(1.2));
        p.drawLine(QPointF(29, 11), QPointF(37, 26));
        p.drawLine(QPointF(45, 11), QPointF(37, 26));
        box(p, QRectF(21, 37, 32, 5), c.accent);
        // Returning here keeps the robe from also getting the armour body drawn below.
        return;
    }
    // Both armours: a sleeveless body of plates over cloth.
    QPainterPath body;
    body.moveTo(27, 11);
    body.lineTo(47, 11);
    body.lineTo(58, 19);
    body.lineTo(56, 62);
    body.lineTo(18, 62);
    body.lineTo(16, 19);
    body.closeSubpath();
    // sort 1 is cloth armour with the garment gradient; any other sort gets steel shaded across x
    // 16 to 58.
    shape(p, body, sort == 1 ? QBrush(g) : QBrush(steel(16, 58)));
    p.setPen(QPen(kOutline, 1));
    // Seams for sort 1 at y 26, 32 and so on to 56; for others at 34, 42, 50 and 58; the loop
    // stops before 60 to stay above the hem at 62.
    for (double y = sort == 1 ? 26 : 34; y < 60; y += sort == 1 ? 6 : 8) {
        p.drawLine(QPointF(18, y), QPointF(56, y));
    }
    p.setPen(outline(1.2));
    p.drawLine(QPointF(27, 11), QPointF(37, 20));
    p.drawLine(QPointF(47, 11), QPointF(37, 20));
    if (sort == 2) {  // heavy armour: shoulder plates and a trimmed breastplate
        for (double x : {15.0, 59.0}) {
            QPainterPath pauldron;
            // Shoulder plates centred on the body's outer edges at x 15 and 59, drawn over the
            // seams and collar lines.
            pauldron.addEllipse(QPointF(x, 21), 9, 7);
            shape(p, pauldron, c.accent);
        }
        QPainterPath breast;
        breast.moveTo(24, 22);
        breast.lineTo(50, 22);
        breast.quadTo(50, 32, 37, 33);
        breast.quadTo(24, 32, 24, 22);
        shape(p, breast, c.accent.darker(115));
    } else {
        box(p, QRectF(17, 44, 40, 5), c.accent);
    }
}

// An icon: the item on a square framed in the quality's colour. The square fills the whole
// picture; only the outermost corner pixels are cut away, so it reads as slightly rounded and
// the mask stays almost all opaque.
QImage draw_icon(Quality q, Slot s, int sort) {
    const Palette c = palette(q);
    const int n = kIconSize;
    QImage image(n, n, QImage::Format_ARGB32_Premultiplied);
    // Filling everything with the frame colour first leaves a 3-pixel border once the ground is
    // painted inside it.
    image.fill(c.frame);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 3, 0, n - 3);
    ground.setColorAt(0, c.ground_top);
    ground.setColorAt(1, c.ground_bottom);
    p.fillRect(QRect(3, 3, n - 6, n - 6), ground);
    p.setPen(QPen(c.frame.lighter(160), 1));
    p.drawRect(QRectF(3.5, 3.5, n - 8, n - 8));

    // Clipped inside the light line so an item that reaches past the ground, such as the rotated
    // weapon, never paints over the frame.
    p.setClipRect(QRect(4, 4, n - 8, n - 8));
    switch (s) {
        case Slot::weapon:
            // The weapon's origin goes to the icon's centre, turned 45 degrees clockwise so the
            // point leads to the top right, and scaled so an 80-unit weapon is about 68 long.
            p.translate(n / 2.0, n / 2.0);
            p.rotate(45);
            p.scale(0.85, 0.85);
            draw_weapon(p, sort, c);
            break;
        case Slot::necklace:
            // The other slots draw in the icon's own pixel coordinates, with no transform.
            draw_necklace(p, sort, c);
            break;
        case Slot::shoes:
            draw_shoes(p, sort, c);
            break;
        case Slot::clothes:
            draw_clothes(p, sort, c);
            break;
    }
    // The painter must end before the image is converted and its pixels set.
    p.end();

    // Converted to straight alpha so the corner pixels can be set with a plain qRgba value.
    QImage icon = image.convertToFormat(QImage::Format_ARGB32);
    // Each corner pixel and its two neighbours along the edges become fully transparent, for
    // example (0,0), (1,0) and (0,1) at the top left.
    for (QPoint corner : {QPoint(0, 0), QPoint(n - 1, 0), QPoint(0, n - 1), QPoint(n - 1, n - 1)}) {
        const int dx = corner.x() == 0 ? 1 : -1;
        const int dy = corner.y() == 0 ? 1 : -1;
        for (QPoint at : {corner, corner + QPoint(dx, 0), corner + QPoint(0, dy)}) {
            icon.setPixel(at, qRgba(0, 0, 0, 0));
        }
    }
    return icon;
}

// A name picture: the name in dark ink on white, centred; every pure white pixel becomes
// transparent, the anti-aliased edges of the strokes stay.
QImage draw_name(Quality q, std::string_view name, const QFont& font) {
    // Opaque canvas filled with white, so any pixel the text leaves untouched is exactly white for
    // the transparency pass.
    QImage image(kNameWidth, kNameHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(palette(q).ink);
    // main has already checked the name's advance fits kNameWidth, so centring never clips it at
    // the sides.
    p.drawText(QRect(0, 0, kNameWidth, kNameHeight), Qt::AlignCenter,
               QString::fromUtf8(name.data(), qsizetype(name.size())));
    p.end();

    QImage picture = image.convertToFormat(QImage::Format_ARGB32);
    make_white_transparent(picture);
    return picture;
}

// Writes the bytes unless the file already holds exactly them. Returns false on a write error.
bool write_if_changed(const QString& path, const QByteArray& bytes, bool* written) {
    // Opening fails when the file does not exist yet, which falls through to writing; comparing
    // sizes first avoids reading a file of the wrong length.
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.size() == bytes.size() && old.readAll() == bytes) {
        *written = false;
        return true;
    }
    // Closed before save_file writes to the same path.
    old.close();
    *written = save_file(path, bytes);
    return *written;
}

}  // namespace

// Exits with 2 on wrong usage, 1 on the first error of any other kind, and 0 otherwise; lists
// before an error may already be written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_equipment_lists OUTPUT_DIRECTORY\n");
        return 2;
    }
    // The build runs this without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QFont font(QString::fromLatin1(kFontFamily));
    // Pixel size rather than point size, so glyph sizes don't depend on the screen's DPI.
    font.setPixelSize(14);
    font.setWeight(QFont::Bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    // Another face would quietly change every name picture; better to stop the build.
    if (QFontInfo(font).family() != QLatin1String(kFontFamily)) {
        std::fprintf(stderr, "make_equipment_lists: the font \"%s\" is missing (got \"%s\")\n",
                     kFontFamily, qPrintable(QFontInfo(font).family()));
        return 1;
    }

    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath(".") makes the directory and any missing parents, and succeeds if it already exists.
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "make_equipment_lists: cannot make %s\n", argv[1]);
        return 1;
    }
    int written_count = 0;
    for (Quality q : kQualities) {
        for (Slot s : kSlots) {
            std::vector<QImage> icons, names;
            // Icon and name picture for item i are pushed together, so both lists stay in step; i
            // also selects the shape in the draw functions.
            for (int i = 0; i < item_count(q, s); ++i) {
                const std::string_view name = item_names(q, s)[size_t(i)];
                // Checked before drawing, so a name wider than its picture stops the build instead
                // of being cropped.
                if (QFontMetrics(font).horizontalAdvance(
                        QString::fromUtf8(name.data(), qsizetype(name.size()))) > kNameWidth) {
                    std::fprintf(stderr, "make_equipment_lists: name %.*s is too wide\n",
                                 int(name.size()), name.data());
                    return 1;
                }
                icons.push_back(draw_icon(q, s, i));
                names.push_back(draw_name(q, name, font));
            }
            for (Kind k : kKinds) {
                // An empty list counts as an error and stops the run before anything is written
                // for it.
                const PictureList list = make_picture_list(k == Kind::icons ? icons : names);
                const QString file = QString::fromStdString(list_file_name(q, s, k));
                if (list.isEmpty()) {
                    std::fprintf(stderr, "make_equipment_lists: no list for %s\n",
                                 qPrintable(file));
                    return 1;
                }
                bool written = false;
                if (!write_if_changed(out.filePath(file), list, &written)) return 1;
                // written is set only when the bytes differed and saving succeeded.
                written_count += written ? 1 : 0;
            }
        }
    }
    // Silent when nothing changed; the total counts two lists, icons and names, per quality and
    // slot.
    if (written_count > 0) {
        std::printf("make_equipment_lists: %d of %d lists written\n", written_count,
                    kQualityCount * kSlotCount * 2);
    }
    return 0;
}
