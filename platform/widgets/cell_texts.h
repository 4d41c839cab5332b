// The texts of a list's cells, drawn once into small images that a paint only copies: a list
// shows the same texts again and again as the player scrolls and types, and drawing glyphs is
// what a paint would otherwise spend its time on.
#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QRawFont>

#include "text.h"

class CellTexts {
  public:
    // Every text is drawn in this font from now on; what was drawn before is dropped.
    void set_font(const QFont& font, qreal pixel_ratio);
    qreal pixel_ratio() const { return ratio_; }
    // Counts the calls of set_font: what was drawn in an earlier font is gone.
    int font_generation() const { return font_generation_; }
    // The text in one line at most width pixels wide, cut short with an ellipsis when it does
    // not fit, in the colour on a clear background. Line breaks and tabs show as spaces.
    const QImage& image(const Text& text, int width, QRgb colour);
    // How many of a text's first bytes its image in width pixels depends on: two texts that
    // agree in those bytes are drawn alike.
    static qsizetype bytes_drawn(int width);
    // Draws the glyph of c ahead of need, so that a text holding it later costs no glyph of
    // its own. False once the kept glyphs have taken their room, or when texts are not drawn
    // glyph by glyph (a scaled screen): nothing more is drawn ahead.
    bool prepare(char16_t c);
    // Glyphs kept, and the bytes of their pictures.
    qsizetype glyph_count() const { return glyphs_.size(); }
    qsizetype glyph_bytes() const { return glyph_bytes_; }

  private:
    QImage draw(const QString& text, int width, QRgb colour);
    // Glyph by glyph from the kept glyph pictures; false when the text needs shaping (a
    // script whose glyphs join or reorder, a character the face lacks).
    bool draw_unshaped(const QString& text, int width, QRgb colour, QImage& out);
    struct Glyph {
        quint32 index = 0;  // 0: the face has none for the character
        qreal advance = 0;
        // The coverage of its ink, drawn once: width by height bytes, row after row, whose
        // top left lies (left, top) pixels from the pen on the baseline. Null until drawn.
        QByteArray ink;
        qint16 left = 0, top = 0, width = 0, height = 0;
    };
    Glyph& glyph(char16_t c);
    // The glyph with its ink drawn.
    const Glyph& inked(char16_t c);

    QFont font_;
    int font_generation_ = 0;
    QRawFont raw_;
    qreal ratio_ = 1;
    int ascent_ = 0;
    int line_height_ = 1;
    QHash<char16_t, Glyph> glyphs_;
    qsizetype glyph_bytes_ = 0;  // of the inks drawn

    struct Key {
        Text text;
        int width;
        QRgb colour;
        bool operator==(const Key& o) const {
            return width == o.width && colour == o.colour && text == o.text;
        }
        friend size_t qHash(const Key& k, size_t seed = 0) {
            return qHash(k.text, seed) ^ (static_cast<size_t>(k.width) * 31 + k.colour);
        }
    };
    // Two generations: the newer is filled as cells are shown; when it holds enough pixels it
    // becomes the older, and what is still shown moves back.
    QHash<Key, QImage> shown_;
    QHash<Key, QImage> shown_before_;
    qsizetype shown_area_ = 0;
};
