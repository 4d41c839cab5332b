// Draws the program icon (one multi-size ICO file), the quiz page's button pictures and the
// formation page's eleven button pictures.
// Run by hand after changing a design: make_assets <resources directory>.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <vector>

#ifdef QELVAR_HAVE_LIBJPEG
#include <jpeglib.h>
#endif

namespace {

const int icon_sizes[] = {16, 24, 32, 48, 64, 72, 96, 128};

QImage draw_icon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size, size);

    // Badge: a rounded blue square with a darker rim so it stands out on light backgrounds.
    const double rim = 1.0 / size;
    const QRectF badge(rim / 2, rim / 2, 1 - rim, 1 - rim);
    QLinearGradient fill(0, 0, 0, 1);
    fill.setColorAt(0, QColor(0x4a, 0x9b, 0xf5));
    fill.setColorAt(1, QColor(0x1c, 0x5c, 0xc8));
    painter.setPen(QPen(QColor(0x14, 0x46, 0x9e), rim));
    painter.setBrush(fill);
    painter.drawRoundedRect(badge, 0.22, 0.22);

    // The question mark is stroked rather than typed so it needs no font and stays sharp at 16 px.
    const double stroke = size <= 16 ? 0.15 : 0.13;
    QPainterPath hook;
    const QRectF circle(0.5 - 0.165, 0.355 - 0.165, 0.33, 0.33);
    hook.arcMoveTo(circle, 160);
    hook.arcTo(circle, 160, -215);
    hook.quadTo(0.5, 0.53, 0.5, 0.6);
    hook.lineTo(0.5, 0.625);
    painter.setPen(QPen(Qt::white, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(hook);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const double dot = stroke * 0.62;
    painter.drawEllipse(QPointF(0.5, 0.79), dot, dot);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

void put16(QByteArray& out, quint16 value) {
    out.append(char(value & 0xff));
    out.append(char(value >> 8));
}

void put32(QByteArray& out, quint32 value) {
    for (int shift = 0; shift < 32; shift += 8) out.append(char((value >> shift) & 0xff));
}

// One icon image as the ICO format stores it: a DIB header claiming twice the height, the
// 32-bit colour rows bottom-up, then the 1-bit transparency mask bottom-up.
QByteArray icon_dib(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    const int mask_stride = ((width + 31) / 32) * 4;
    QByteArray out;
    put32(out, 40);
    put32(out, width);
    put32(out, height * 2);
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    put32(out, width * height * 4 + mask_stride * height);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (int y = height - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            out.append(char(qBlue(line[x])));
            out.append(char(qGreen(line[x])));
            out.append(char(qRed(line[x])));
            out.append(char(qAlpha(line[x])));
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QByteArray row(mask_stride, '\0');
        for (int x = 0; x < width; ++x) {
            if (qAlpha(line[x]) == 0) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    return out;
}

QByteArray icon_file(const std::vector<QImage>& images) {
    std::vector<QByteArray> dibs;
    for (const QImage& image : images) dibs.push_back(icon_dib(image));
    QByteArray out;
    put16(out, 0);
    put16(out, 1);
    put16(out, quint16(images.size()));
    quint32 offset = 6 + 16 * quint32(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        // A width or height of 256 is stored as 0; the byte cannot hold it.
        out.append(char(images[i].width() & 0xff));
        out.append(char(images[i].height() & 0xff));
        out.append(char(0));
        out.append(char(0));
        put16(out, 1);
        put16(out, 32);
        put32(out, quint32(dibs[i].size()));
        put32(out, offset);
        offset += quint32(dibs[i].size());
    }
    for (const QByteArray& dib : dibs) out.append(dib);
    return out;
}

// Reads the written file back through Qt, as the program will, and compares every pixel.
bool icon_reads_back(const QString& path, const std::vector<QImage>& images) {
    QImageReader reader(path, "ico");
    if (reader.imageCount() != int(images.size())) {
        std::fprintf(stderr, "icon: Qt sees %d images, expected %d\n", reader.imageCount(),
                     int(images.size()));
        return false;
    }
    for (size_t i = 0; i < images.size(); ++i) {
        if (!reader.jumpToImage(int(i))) return false;
        const QImage read = reader.read().convertToFormat(QImage::Format_ARGB32);
        if (read.size() != images[i].size() || !read.hasAlphaChannel()) {
            std::fprintf(stderr, "icon: image %d reads back wrong\n", int(i));
            return false;
        }
        for (int y = 0; y < read.height(); ++y) {
            for (int x = 0; x < read.width(); ++x) {
                if (read.pixel(x, y) != images[i].pixel(x, y)) {
                    std::fprintf(stderr, "icon: image %d differs at %d,%d\n", int(i), x, y);
                    return false;
                }
            }
        }
    }
    return true;
}

// Button pictures are 16 x 16 on white; each is drawn on the pixel grid so that the lines
// land on whole pixels and survive the JPEG compression.
QImage button_canvas() {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QImage draw_add() {
    QImage image = button_canvas();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plus;
    plus.setFillRule(Qt::WindingFill);
    plus.addRoundedRect(QRectF(2, 6, 12, 4), 1, 1);
    plus.addRoundedRect(QRectF(6, 2, 4, 12), 1, 1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1e, 0x8e, 0x2e));
    painter.drawPath(plus.simplified());
    // A lighter core keeps the sign from looking like a flat blot.
    painter.setBrush(QColor(0x3c, 0xb8, 0x4c));
    painter.drawRect(QRectF(3, 7, 10, 2));
    painter.drawRect(QRectF(7, 3, 2, 10));
    return image;
}

QImage draw_update() {
    QImage image = button_canvas();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The sheet, with three written lines.
    painter.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    painter.setBrush(QColor(0xfa, 0xfa, 0xfa));
    painter.drawRect(QRectF(1.5, 1.5, 9, 13));
    painter.setPen(QPen(QColor(0x7c, 0x9c, 0xcc), 1));
    for (double y : {4.5, 7.5, 10.5}) painter.drawLine(QPointF(3, y), QPointF(9, y));

    // The pencil lies across the sheet from its tip at the lower left.
    painter.translate(4.6, 13.4);
    painter.rotate(-45);
    const double half = 1.6;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf0, 0xd8, 0xb0));
    painter.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(3.0, -half), QPointF(3.0, half)}));
    painter.setBrush(QColor(0x30, 0x30, 0x30));
    painter.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(1.3, -0.7), QPointF(1.3, 0.7)}));
    painter.setBrush(QColor(0xf2, 0xb2, 0x1c));
    painter.drawRect(QRectF(3.0, -half, 6.6, half * 2));
    painter.setBrush(QColor(0xc8, 0x86, 0x0a));
    painter.drawRect(QRectF(3.0, 0.4, 6.6, half - 0.4));
    painter.setBrush(QColor(0x98, 0x98, 0xa0));
    painter.drawRect(QRectF(9.6, -half, 1.2, half * 2));
    painter.setBrush(QColor(0xe0, 0x60, 0x78));
    painter.drawRect(QRectF(10.8, -half, 1.6, half * 2));
    return image;
}

QImage draw_delete() {
    QImage image = button_canvas();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xd2, 0x2a, 0x2a), 3.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    painter.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    return image;
}

// Formation button pictures are 32 x 32. Each formation gets its own ground colour and one
// bold motif, so the eleven buttons tell apart at a glance even in a column of look-alikes.
QImage formation_canvas(QColor inner, QColor outer) {
    QImage image(32, 32, QImage::Format_RGB32);
    QPainter painter(&image);
    QRadialGradient ground(QPointF(16, 14), 22);
    ground.setColorAt(0, inner);
    ground.setColorAt(1, outer);
    painter.fillRect(image.rect(), ground);
    // A dark rim keeps the picture apart from the button face around it.
    painter.setPen(QPen(outer.darker(170), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0.5, 0.5, 31, 31));
    return image;
}

// Eight trigrams around a red dragon pearl.
QImage draw_bagua_blood_dragon() {
    QImage image = formation_canvas(QColor(0x8a, 0x12, 0x12), QColor(0x3a, 0x04, 0x04));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Bits of each trigram from the inside out; 1 is a whole bar, 0 a broken one.
    const int trigrams[8] = {7, 6, 5, 4, 3, 2, 1, 0};
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf6, 0xd2, 0x6a));
    for (int k = 0; k < 8; ++k) {
        painter.save();
        painter.translate(16, 16);
        painter.rotate(k * 45);
        for (int bar = 0; bar < 3; ++bar) {
            const double y = -9.0 - bar * 2.4;
            if (trigrams[k] >> bar & 1) {
                painter.drawRect(QRectF(-3.4, y - 1.6, 6.8, 1.5));
            } else {
                painter.drawRect(QRectF(-3.4, y - 1.6, 2.8, 1.5));
                painter.drawRect(QRectF(0.6, y - 1.6, 2.8, 1.5));
            }
        }
        painter.restore();
    }
    QRadialGradient pearl(QPointF(14.5, 14.5), 6);
    pearl.setColorAt(0, QColor(0xff, 0x8a, 0x7a));
    pearl.setColorAt(1, QColor(0xd0, 0x10, 0x10));
    painter.setBrush(pearl);
    painter.drawEllipse(QPointF(16, 16), 5, 5);
    return image;
}

// A spiral that draws the eye inward.
QImage draw_bewitching() {
    QImage image = formation_canvas(QColor(0xc8, 0xa8, 0xf0), QColor(0x6a, 0x3c, 0xa8));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath spiral;
    spiral.moveTo(16, 16);
    for (int step = 1; step <= 120; ++step) {
        const double angle = step * 0.16;
        const double radius = 0.48 * angle * 1.9;
        spiral.lineTo(16 + radius * std::cos(angle), 16 + radius * std::sin(angle));
    }
    painter.setPen(QPen(QColor(0x3a, 0x0a, 0x6a), 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(spiral);
    return image;
}

// A padlock that binds the sky, silver on night blue.
QImage draw_dark_dragon_lock() {
    QImage image = formation_canvas(QColor(0x2c, 0x3c, 0x6c), QColor(0x08, 0x0c, 0x22));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xc8, 0xd0, 0xe0), 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(10, 5, 12, 14), 0, 180 * 16);
    painter.drawLine(QPointF(10, 12), QPointF(10, 15));
    painter.drawLine(QPointF(22, 12), QPointF(22, 15));
    QLinearGradient body(0, 14, 0, 28);
    body.setColorAt(0, QColor(0xe8, 0xec, 0xf4));
    body.setColorAt(1, QColor(0x8c, 0x96, 0xac));
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(7, 14, 18, 14), 2, 2);
    painter.setBrush(QColor(0x10, 0x16, 0x30));
    painter.drawEllipse(QPointF(16, 19.5), 2.2, 2.2);
    painter.drawRect(QRectF(15, 20, 2, 5));
    return image;
}

// An eye ringed by eighteen phantom lights.
QImage draw_eighteen_illusions() {
    QImage image = formation_canvas(QColor(0x40, 0xc8, 0xc0), QColor(0x0c, 0x5c, 0x64));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int k = 0; k < 18; ++k) {
        const double angle = k * 2 * M_PI / 18;
        painter.setBrush(k % 2 ? QColor(0xff, 0x70, 0xd0) : QColor(0xff, 0xff, 0xff));
        painter.drawEllipse(QPointF(16 + 13 * std::cos(angle), 16 + 13 * std::sin(angle)), 1.3,
                            1.3);
    }
    QPainterPath eye;
    eye.moveTo(6, 16);
    eye.quadTo(16, 6, 26, 16);
    eye.quadTo(16, 26, 6, 16);
    painter.setBrush(Qt::white);
    painter.setPen(QPen(QColor(0x06, 0x30, 0x36), 1.2));
    painter.drawPath(eye);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xb0, 0x20, 0x90));
    painter.drawEllipse(QPointF(16, 16), 4, 4);
    painter.setBrush(QColor(0x10, 0x04, 0x18));
    painter.drawEllipse(QPointF(16, 16), 1.8, 1.8);
    return image;
}

// A bodhi leaf with its long drip tip, on pale gold.
QImage draw_bodhi_calm() {
    QImage image = formation_canvas(QColor(0xfa, 0xee, 0xb8), QColor(0xd8, 0xb0, 0x50));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath leaf;
    leaf.moveTo(16, 28);
    leaf.cubicTo(3, 20, 3, 7, 12, 6);
    leaf.cubicTo(14, 6, 15.5, 7, 16, 8);
    leaf.cubicTo(16.5, 7, 18, 6, 20, 6);
    leaf.cubicTo(29, 7, 29, 20, 16, 28);
    leaf.closeSubpath();
    QLinearGradient green(0, 6, 0, 28);
    green.setColorAt(0, QColor(0x6c, 0xc0, 0x3c));
    green.setColorAt(1, QColor(0x1e, 0x6e, 0x1c));
    painter.setPen(QPen(QColor(0x14, 0x4a, 0x12), 1));
    painter.setBrush(green);
    painter.drawPath(leaf);
    painter.setPen(QPen(QColor(0xe6, 0xf4, 0xa0), 1.1));
    painter.drawLine(QPointF(16, 9), QPointF(16, 27));
    for (double y : {13.0, 17.5, 22.0}) {
        painter.drawLine(QPointF(16, y + 2), QPointF(11, y - 1));
        painter.drawLine(QPointF(16, y + 2), QPointF(21, y - 1));
    }
    return image;
}

// A serpent coiled into a ring, tapering to its tail, its head raised at the top.
QImage draw_soaring_serpent() {
    QImage image = formation_canvas(QColor(0xff, 0xc8, 0x70), QColor(0xc8, 0x5a, 0x08));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The body is a run of discs shrinking from the neck to the tail, which reads as scales
    // on a living body rather than as a drawn ring.
    const int discs = 40;
    for (int k = discs; k >= 0; --k) {
        const double angle = -M_PI / 2 + 0.55 + k * (2 * M_PI - 1.0) / discs;
        const double thickness = 3.4 - 2.2 * k / discs;
        const QPointF p(16 + 10.5 * std::cos(angle), 17 + 10.5 * std::sin(angle));
        painter.setBrush(k % 2 ? QColor(0x1c, 0x6c, 0x30) : QColor(0x2e, 0x8c, 0x3c));
        painter.drawEllipse(p, thickness, thickness);
    }
    QPainterPath head;
    head.moveTo(15, 6.5);
    head.quadTo(17.5, 1.5, 23, 3.5);
    head.quadTo(25, 5.5, 23, 8);
    head.quadTo(19, 10, 15, 9);
    head.closeSubpath();
    painter.setBrush(QColor(0x1c, 0x6c, 0x30));
    painter.drawPath(head);
    painter.setPen(QPen(QColor(0xd0, 0x10, 0x10), 0.9));
    painter.drawLine(QPointF(24, 5.5), QPointF(27.5, 5.5));
    painter.drawLine(QPointF(27.5, 5.5), QPointF(29, 4.2));
    painter.drawLine(QPointF(27.5, 5.5), QPointF(29, 6.8));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0xe0, 0x20));
    painter.drawEllipse(QPointF(20.5, 5), 1, 1);
    return image;
}

// Xingtian's battle-axe behind his shield, which bears his face: the headless giant of the
// legend fights on with his eyes and mouth on his body.
QImage draw_xingtian() {
    QImage image = formation_canvas(QColor(0xe8, 0x9a, 0x4a), QColor(0x7a, 0x32, 0x0a));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x2a, 0x16, 0x06), 2.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(6, 29), QPointF(25, 4));
    QPainterPath blade;
    blade.moveTo(20, 4);
    blade.quadTo(31, 2, 30, 16);
    blade.quadTo(25, 12, 17, 11);
    blade.closeSubpath();
    painter.setPen(QPen(QColor(0x30, 0x34, 0x3c), 1));
    painter.setBrush(QColor(0xdc, 0xe2, 0xea));
    painter.drawPath(blade);
    // A bronze shield with a steel boss rim and a fierce face: slanted brows, a roaring mouth.
    painter.setPen(QPen(QColor(0xb8, 0xbc, 0xc4), 1.6));
    painter.setBrush(QColor(0x8c, 0x4a, 0x16));
    painter.drawEllipse(QPointF(13, 19), 10, 10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0xe8, 0x40));
    painter.drawEllipse(QPointF(9.5, 17), 1.8, 1.8);
    painter.drawEllipse(QPointF(16.5, 17), 1.8, 1.8);
    painter.setPen(QPen(QColor(0x18, 0x06, 0x02), 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(7, 13), QPointF(11.5, 15));
    painter.drawLine(QPointF(19, 13), QPointF(14.5, 15));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x30, 0x06, 0x02));
    painter.drawRoundedRect(QRectF(9, 21.5, 8, 4.5), 1.5, 1.5);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(10, 21.5, 6, 1.2));
    return image;
}

// A six-armed snowflake, white on ice blue.
QImage draw_snow_dragon() {
    QImage image = formation_canvas(QColor(0xb8, 0xe4, 0xff), QColor(0x3c, 0x8c, 0xd8));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    painter.translate(16, 16);
    for (int k = 0; k < 6; ++k) {
        painter.drawLine(QPointF(0, 0), QPointF(0, -12));
        painter.drawLine(QPointF(0, -7), QPointF(-3.5, -10.5));
        painter.drawLine(QPointF(0, -7), QPointF(3.5, -10.5));
        painter.rotate(60);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1c, 0x5c, 0xb0));
    painter.drawEllipse(QPointF(0, 0), 2, 2);
    return image;
}

// A blood-red disc stamped with a square seal.
QImage draw_blood_disc_seal() {
    QImage image = formation_canvas(QColor(0x50, 0x48, 0x44), QColor(0x14, 0x10, 0x10));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient disc(QPointF(13, 13), 14);
    disc.setColorAt(0, QColor(0xe8, 0x30, 0x30));
    disc.setColorAt(1, QColor(0x78, 0x02, 0x08));
    painter.setPen(QPen(QColor(0xf0, 0xa0, 0x40), 1.2));
    painter.setBrush(disc);
    painter.drawEllipse(QPointF(16, 16), 13, 13);
    painter.setPen(QPen(QColor(0xf8, 0xe0, 0x90), 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(10, 10, 12, 12));
    painter.drawLine(QPointF(16, 10), QPointF(16, 22));
    painter.drawLine(QPointF(10, 16), QPointF(22, 16));
    return image;
}

// The yin-yang disc on misty grey.
QImage draw_yin_yang() {
    QImage image = formation_canvas(QColor(0xb4, 0xbc, 0xc4), QColor(0x5c, 0x64, 0x70));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(16, 16);
    const double r = 12;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, r, r);
    QPainterPath dark;
    dark.moveTo(16, 4);
    dark.arcTo(QRectF(4, 4, 24, 24), 90, 180);
    dark.arcTo(QRectF(10, 16, 12, 12), 270, -180);
    dark.arcTo(QRectF(10, 4, 12, 12), 270, 180);
    painter.setBrush(QColor(0x10, 0x10, 0x14));
    painter.drawPath(dark);
    painter.drawEllipse(QPointF(16, 22), 2, 2);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(16, 10), 2, 2);
    painter.setPen(QPen(QColor(0x10, 0x10, 0x14), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, r, r);
    return image;
}

// An unrolled scroll with nine marks, three by three, for the nine volumes.
QImage draw_nine_scrolls() {
    QImage image = formation_canvas(QColor(0x9c, 0x6c, 0x40), QColor(0x40, 0x24, 0x0c));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x5a, 0x3a, 0x18), 1));
    painter.setBrush(QColor(0xf6, 0xe8, 0xc4));
    painter.drawRect(QRectF(7, 6, 18, 20));
    painter.setBrush(QColor(0xb0, 0x3a, 0x20));
    painter.drawRoundedRect(QRectF(4, 3.5, 24, 4), 2, 2);
    painter.drawRoundedRect(QRectF(4, 24.5, 24, 4), 2, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x20, 0x18, 0x10));
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            painter.drawRect(QRectF(10 + col * 5, 10 + row * 5, 3, 3));
    }
    return image;
}

#ifdef QELVAR_HAVE_LIBJPEG
// Qt's JPEG writer always halves the colour resolution, which smears a 16-pixel picture's
// coloured edges into the white; libjpeg is told to keep full colour resolution.
bool save_jpeg(const QImage& source, const QString& path, bool progressive = false) {
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    for (int i = 0; i < info.num_components; ++i) {
        info.comp_info[i].h_samp_factor = 1;
        info.comp_info[i].v_samp_factor = 1;
    }
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < image.height(); ++y) {
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(y));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}
#else
bool save_jpeg(const QImage& image, const QString& path, bool progressive = false) {
    QImageWriter writer(path, "jpg");
    writer.setQuality(100);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    return true;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    // Drawing needs no screen; this way the tool also runs where there is none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_assets <resources directory>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("buttons")) || !dir.mkpath(QStringLiteral("formations"))) {
        std::fprintf(stderr, "cannot create the picture folders in %s\n", argv[1]);
        return 1;
    }

    std::vector<QImage> icons;
    for (int size : icon_sizes) icons.push_back(draw_icon(size));
    const QString icon_path = dir.filePath(QStringLiteral("icon.ico"));
    QFile icon(icon_path);
    if (!icon.open(QIODevice::WriteOnly) || icon.write(icon_file(icons)) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(icon_path));
        return 1;
    }
    icon.close();
    if (!icon_reads_back(icon_path, icons)) return 1;

    const bool buttons =
        save_jpeg(draw_add(), dir.filePath(QStringLiteral("buttons/add.jpg"))) &&
        save_jpeg(draw_update(), dir.filePath(QStringLiteral("buttons/update.jpg"))) &&
        save_jpeg(draw_delete(), dir.filePath(QStringLiteral("buttons/del.jpg")));
    if (!buttons) return 1;

    // In the order of the formation buttons from top to bottom.
    const QImage formations[] = {
        draw_bagua_blood_dragon(), draw_bewitching(),   draw_dark_dragon_lock(),
        draw_eighteen_illusions(), draw_bodhi_calm(),   draw_soaring_serpent(),
        draw_xingtian(),           draw_snow_dragon(),  draw_blood_disc_seal(),
        draw_yin_yang(),           draw_nine_scrolls(),
    };
    for (int n = 1; n <= 11; ++n) {
        const QString name =
            QStringLiteral("formations/formation_%1.jpg").arg(n, 2, 10, QChar('0'));
        if (!save_jpeg(formations[n - 1], dir.filePath(name), true)) return 1;
    }
    return 0;
}
