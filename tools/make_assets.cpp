// Draws the program icon (one multi-size ICO file) and the quiz page's button pictures.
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

#ifdef QELVAR_HAVE_LIBJPEG
// Qt's JPEG writer always halves the colour resolution, which smears a 16-pixel picture's
// coloured edges into the white; libjpeg is told to keep full colour resolution.
bool save_jpeg(const QImage& source, const QString& path) {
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
bool save_jpeg(const QImage& image, const QString& path) {
    QImageWriter writer(path, "jpg");
    writer.setQuality(100);
    if (!writer.write(image)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    return true;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_assets <resources directory>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("buttons"))) {
        std::fprintf(stderr, "cannot create %s/buttons\n", argv[1]);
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
    return buttons ? 0 : 1;
}
