// Cell texts drawn once: most glyph by glyph from kept glyph pictures, the rest through Qt's
// text layout.
#include "cell_texts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Drawn texts kept per generation, by their area on screen: about a screen of rows. Counted
// in pixels of the screen, not bytes of the images, so a scaled screen (whose texts are drawn
// at two or four times the pixels, in colour) keeps as many rows as any other.
constexpr qsizetype kShownArea = 3 << 18;
// Bytes of glyph pictures kept before they are all dropped and drawn again as needed: at the
// list's size some twenty thousand glyphs, every character a book of questions holds. Glyphs
// are drawn ahead of need only into the first half, so a list drawn ahead still has room for
// what it shows.
constexpr qsizetype kGlyphBytes = 4 << 20;

// How many characters of a text can be seen in width pixels at most (none is narrower than a
// pixel).
qsizetype visible_characters(int width) {
    return static_cast<qsizetype>(std::max(width, 0)) + 16;
}

// The start of the text, as many whole characters as can be seen in width pixels at most:
// a question of megabytes is converted no further.
Text visible_start(const Text& text, int width) {
    const qsizetype limit = visible_characters(width);
    qsizetype at = 0;
    for (qsizetype chars = 0; at < text.size() && chars < limit; ++chars)
        at += char_length_at(text.constData() + at, text.size() - at);
    return at < text.size() ? text.left(at) : text;
}

// Characters whose glyphs stand side by side, each as the face draws it alone: Latin, Greek
// and Cyrillic letters, punctuation, symbols, and the Chinese, Japanese and Korean characters
// and full-width forms. Anything else goes through shaping.
bool stands_alone(char16_t c) {
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x300) || (c >= 0x370 && c < 0x483) ||
           (c >= 0x2010 && c < 0x2028) || (c >= 0x2030 && c < 0x2060) ||
           (c >= 0x2100 && c < 0x2800) ||
           (c >= 0x2E80 && c < 0xA000 && !(c >= 0x302A && c < 0x3030) && c != 0x3099 &&
            c != 0x309A) ||
           (c >= 0xAC00 && c < 0xD7A4) || (c >= 0xF900 && c < 0xFB00) ||
           (c >= 0xFE30 && c < 0xFE50) || (c >= 0xFF01 && c < 0xFFEF);
}

// Lays out text as one line that is never wrapped.
void lay_out_line(QTextLayout& layout, const QString& text, const QFont& font) {
    layout.clearLayout();
    layout.setText(text);
    layout.setFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

}  // namespace

void CellTexts::set_font(const QFont& font, qreal pixel_ratio) {
    font_ = font;
    ++font_generation_;
    ratio_ = pixel_ratio;
    raw_ = QRawFont::fromFont(font);
    const QFontMetrics metrics(font);
    ascent_ = metrics.ascent();
    line_height_ = std::max(1, metrics.height());
    glyphs_.clear();
    glyph_bytes_ = 0;
    shown_.clear();
    shown_before_.clear();
    shown_area_ = 0;
}

qsizetype CellTexts::bytes_drawn(int width) {
    // The visible characters, four bytes at most each, and one more byte that tells whether
    // the text goes on.
    return visible_characters(width) * 4 + 1;
}

const QImage& CellTexts::image(const Text& text, int width, QRgb colour) {
    const Key key{text, width, colour};
    auto it = shown_.find(key);
    if (it != shown_.end()) return *it;
    QImage drawn;
    auto old = shown_before_.find(key);
    if (old != shown_before_.end()) {
        drawn = *old;
    } else {
        QString s = to_qstring(visible_start(text, width));
        for (QChar& c : s)
            if (c == u'\r' || c == u'\n' || c == u'\t' || c == QChar::LineSeparator ||
                c == QChar::ParagraphSeparator)
                c = u' ';
        drawn = draw(s, width, colour);
    }
    if (shown_area_ >= kShownArea) {
        shown_before_ = std::move(shown_);
        shown_.clear();
        shown_area_ = 0;
    }
    const QSizeF size = drawn.deviceIndependentSize();
    shown_area_ += static_cast<qsizetype>(size.width() * size.height());
    return *shown_.insert(key, drawn);
}

QImage CellTexts::draw(const QString& text, int width, QRgb colour) {
    QImage out;
    if (draw_unshaped(text, width, colour, out)) return out;
    // Shaped once; a text too wide is shaped again, cut short with an ellipsis.
    QTextLayout layout;
    lay_out_line(layout, text, font_);
    if (layout.lineAt(0).naturalTextWidth() > width)
        lay_out_line(layout, QFontMetrics(font_).elidedText(text, Qt::ElideRight, width), font_);
    const QTextLine line = layout.lineAt(0);
    const QSize size(std::max(1, static_cast<int>(std::ceil(line.naturalTextWidth()))),
                     std::max(1, static_cast<int>(std::ceil(line.height()))));
    // On a clear image: glyphs drawn on an opaque one are blended with a far slower formula.
    out = QImage(size * ratio_, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(ratio_);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setPen(QColor::fromRgba(colour));
    layout.draw(&painter, QPointF(0, 0));
    return out;
}

CellTexts::Glyph& CellTexts::glyph(char16_t c) {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return *it;
    Glyph g;
    const QList<quint32> index = raw_.glyphIndexesForString(QString(QChar(c)));
    if (index.size() == 1 && index[0] != 0) {
        g.index = index[0];
        g.advance = raw_.advancesForGlyphIndexes(index).value(0).x();
    }
    return *glyphs_.insert(c, g);
}

const CellTexts::Glyph& CellTexts::inked(char16_t c) {
    Glyph& g = glyph(c);
    if (!g.ink.isNull() || g.index == 0) return g;
    if (glyph_bytes_ >= kGlyphBytes) {
        // Every ink goes; the glyphs keep their indexes and advances.
        for (Glyph& each : glyphs_) each.ink = QByteArray();
        glyph_bytes_ = 0;
    }
    // The face's own picture of the glyph and where it lies, as a painter places it.
    const QImage image = raw_.alphaMapForGlyph(g.index, QRawFont::PixelAntialiasing)
                             .convertToFormat(QImage::Format_Alpha8);
    const QRectF box = raw_.boundingRect(g.index);
    g.left = static_cast<qint16>(std::lround(box.x()));
    g.top = static_cast<qint16>(std::lround(box.y()));
    g.width = static_cast<qint16>(image.width());
    g.height = static_cast<qint16>(image.height());
    g.ink = QByteArray(std::max(1, g.width * g.height), Qt::Uninitialized);
    for (int y = 0; y < g.height; ++y)
        std::memcpy(g.ink.data() + y * g.width, image.constScanLine(y),
                    static_cast<size_t>(g.width));
    glyph_bytes_ += g.ink.size();
    return g;
}

bool CellTexts::prepare(char16_t c) {
    // A scaled screen draws every text through the text layout: no glyph is kept to draw ahead.
    if (ratio_ != 1 || !raw_.isValid() || glyph_bytes_ >= kGlyphBytes / 2) return false;
    if (!stands_alone(c)) return true;
    inked(c);
    return glyph_bytes_ < kGlyphBytes / 2;
}

bool CellTexts::draw_unshaped(const QString& text, int width, QRgb colour, QImage& out) {
    if (ratio_ != 1 || !raw_.isValid()) return false;
    std::vector<char16_t> chars;
    chars.reserve(static_cast<size_t>(text.size()) + 1);
    qreal total = 0;
    for (QChar c : text) {
        if (!stands_alone(c.unicode())) return false;
        const Glyph& g = glyph(c.unicode());
        if (g.index == 0) return false;
        chars.push_back(c.unicode());
        total += g.advance;
    }
    if (total > width) {
        // Cut short: as many glyphs as leave room for the ellipsis.
        const Glyph& dots = glyph(u'\u2026');
        if (dots.index == 0) return false;
        const qreal dots_advance = dots.advance;
        size_t keep = 0;
        total = 0;
        while (keep < chars.size() && total + glyph(chars[keep]).advance + dots_advance <= width)
            total += glyph(chars[keep++]).advance;
        chars.resize(keep);
        chars.push_back(u'\u2026');
        total += dots_advance;
    }
    // The coverage of the glyphs side by side; where two overlap the stronger wins.
    const int w = std::max(1, static_cast<int>(std::ceil(total)));
    QImage coverage(w, line_height_, QImage::Format_Alpha8);
    coverage.fill(0);
    uchar* base = coverage.bits();
    const qsizetype line = coverage.bytesPerLine();
    qreal pen = 0;
    for (const char16_t c : chars) {
        const Glyph& g = inked(c);
        const int left = static_cast<int>(std::lround(pen)) + g.left;
        const int top = ascent_ + g.top;
        pen += g.advance;
        // The part of the ink inside the line.
        const int x0 = std::max(0, -left), x1 = std::min<int>(g.width, w - left);
        const int y0 = std::max(0, -top), y1 = std::min<int>(g.height, line_height_ - top);
        for (int y = y0; y < y1; ++y) {
            const uchar* src = reinterpret_cast<const uchar*>(g.ink.constData()) + y * g.width;
            uchar* dst = base + (top + y) * line + left;
            for (int x = x0; x < x1; ++x) dst[x] = std::max(dst[x], src[x]);
        }
    }
    // Drawn as it is, a coverage image is black text: a quarter of the memory of a coloured
    // one. Any other colour is laid on the coverage.
    if (colour == qRgb(0, 0, 0)) {
        out = coverage;
        return true;
    }
    QRgb shade[256];
    for (int a = 0; a < 256; ++a)
        shade[a] = qPremultiply(
            qRgba(qRed(colour), qGreen(colour), qBlue(colour), qAlpha(colour) * a / 255));
    out = QImage(w, line_height_, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < line_height_; ++y) {
        const uchar* src = coverage.constScanLine(y);
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) dst[x] = shade[src[x]];
    }
    return true;
}
