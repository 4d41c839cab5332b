// The report list as it is drawn: rows of one height in the shipped Chinese face, and cell
// texts drawn once into pictures that fit their column.
#include "report_list.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include "report_fill.h"

namespace {

class ListRows : public RowSource {
  public:
    Text cell(int key, int column) const override {
        return number_to_text(key) + "-" + number_to_text(column);
    }
};

TEST(ReportList, RowsOfOneHeightInTheChineseFace) {
    ReportList list;
    EXPECT_EQ(QFontInfo(list.font()).family(), QString::fromUtf8(kListFace));
    list.insert_column(gbk("编号"), 50);
    list.insert_column(gbk("问题"), 200);
    list.resize(300, 200);
    list.show_rows(std::make_shared<ListRows>(),
                   std::make_shared<const std::vector<int>>(std::vector<int>{7, 3, 9}));
    ASSERT_EQ(list.number_of_items(), 3);
    EXPECT_EQ(list.cell_text(1, 1), Text("3-1"));
    EXPECT_GE(list.row_height(), QFontMetrics(list.font()).height());
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(list.visualRect(list.model()->index(row, 1)).height(), list.row_height());
}

// Rows shown from a source keep it when columns come and go: a refill of 100,000 rows does not
// copy their texts first.
TEST(ReportList, ColumnsComeAndGoOverRowsFromASource) {
    ReportList list;
    for (const char* title : {"a", "b", "c"}) list.insert_column(gbk(title), 40);
    list.show_rows(std::make_shared<ListRows>(),
                   std::make_shared<const std::vector<int>>(std::vector<int>{5, 6}));
    list.delete_column(0);
    ASSERT_EQ(list.column_count(), 2);
    EXPECT_EQ(list.cell_text(1, 0), Text("6-1"));
    EXPECT_EQ(list.cell_text(1, 1), Text("6-2"));
    list.insert_column(gbk("d"), 40);
    EXPECT_EQ(list.cell_text(0, 2), Text());
    // Changing one cell turns the rows into texts of their own, the new column included.
    list.set_item_text(0, 2, Text("x"));
    EXPECT_EQ(list.cell_text(0, 0), Text("5-1"));
    EXPECT_EQ(list.cell_text(0, 2), Text("x"));
    EXPECT_EQ(list.cell_text(1, 2), Text());
}

TEST(ReportList, CellTextsFitTheirColumn) {
    ReportList list;
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    const QFontMetrics metrics(list.font());
    const Text short_text = gbk("中国的首都是哪里");
    const QImage& drawn = list.shown_text(short_text, 300, black);
    // Drawn glyph by glyph, as wide as Qt lays the same text out.
    EXPECT_NEAR(drawn.width(), metrics.horizontalAdvance(to_qstring(short_text)), 3);
    EXPECT_EQ(drawn.format(), QImage::Format_Alpha8) << "black text is kept as coverage only";
    EXPECT_EQ(list.shown_text(short_text, 300, black).cacheKey(), drawn.cacheKey())
        << "a text shown again is not drawn again";

    struct Case {
        const char* name;
        Text text;
    } cases[] = {
        {"long", gbk("长长的问题").repeated(40)},
        {"latin", Text("The quick brown fox jumps over the lazy dog ").repeated(10)},
        {"needs shaping", gbk("مرحبا بالعالم مرحبا بالعالم مرحبا بالعالم")},
        {"beyond the face", gbk("😀𠀀😀𠀀😀𠀀😀𠀀😀𠀀😀𠀀😀𠀀😀𠀀😀𠀀😀𠀀😀𠀀")},
        {"megabytes", Text(4 << 20, 'x')},
    };
    for (const Case& c : cases) {
        for (QRgb colour : {black, white}) {
            const QImage& image = list.shown_text(c.text, 120, colour);
            EXPECT_FALSE(image.isNull()) << c.name;
            EXPECT_GT(image.width(), 10) << c.name;
            EXPECT_LE(image.deviceIndependentSize().width(), 120) << c.name;
        }
    }
    // A cell is drawn from its first bytes only: they make the same picture as the whole
    // text, the ellipsis included.
    for (const Case& c : cases) {
        const Text start = c.text.left(CellTexts::bytes_drawn(120));
        EXPECT_EQ(list.shown_text(start, 120, black), list.shown_text(c.text, 120, black))
            << c.name;
    }
    const Text narrow(CellTexts::bytes_drawn(120) + 1, 'i');
    EXPECT_EQ(list.shown_text(narrow.left(CellTexts::bytes_drawn(120)), 120, black),
              list.shown_text(narrow, 120, black));

    // Selected rows are drawn in their own colour.
    const QImage& light = list.shown_text(short_text, 300, white);
    ASSERT_EQ(light.format(), QImage::Format_ARGB32_Premultiplied);
    bool white_ink = false;
    for (int y = 0; y < light.height(); ++y)
        for (int x = 0; x < light.width(); ++x)
            white_ink = white_ink || light.pixel(x, y) == qRgba(255, 255, 255, 255);
    EXPECT_TRUE(white_ink);

    // One line: line breaks and tabs show as spaces.
    EXPECT_EQ(list.shown_text(gbk("问\r\n题\t答"), 300, black),
              list.shown_text(gbk("问  题 答"), 300, black));
}

// Cells drawn glyph by glyph from the kept glyph pictures look exactly as Qt draws the same
// text: each glyph in its place on the line, none cut or shifted.
TEST(ReportList, GlyphByGlyphLooksAsQtDrawsText) {
    const ReportList list;
    const QFontMetrics metrics(list.font());
    for (const char* utf8 : {"中国的首都是哪里？", "“长城”，万里。", "龘齉爨（）【】"}) {
        const Text text = gbk(utf8);
        const QImage& drawn = list.shown_text(text, 400, qRgb(0, 0, 0));
        ASSERT_EQ(drawn.format(), QImage::Format_Alpha8) << utf8;
        QImage by_qt(drawn.size(), QImage::Format_ARGB32_Premultiplied);
        by_qt.fill(Qt::transparent);
        QPainter painter(&by_qt);
        painter.setFont(list.font());
        painter.setPen(Qt::black);
        painter.drawText(QPointF(0, metrics.ascent()), to_qstring(text));
        painter.end();
        EXPECT_EQ(drawn, by_qt.convertToFormat(QImage::Format_Alpha8)) << utf8;
    }
}

// Rows of a book whose question cells hold ten characters each, none shared with another row.
class DistinctCharacterRows : public RowSource {
  public:
    Text cell(int key, int column) const override {
        if (column == 0) return number_to_text(key + 1);
        QString s;
        for (int i = 0; i < 10; ++i) s += QChar(static_cast<char16_t>(0x4E00 + key * 10 + i));
        return to_text(s);
    }
};

// The glyphs of every row are drawn at idle after the rows are shown, in slices that let a
// key pressed meanwhile through at once, and again when the font changes; a row shown after
// that costs no glyph of its own.
TEST(ReportList, GlyphsOfTheRowsAreDrawnAheadAtIdle) {
    ReportList list;
    list.insert_column(gbk("编号"), 50);
    list.insert_column(gbk("问题"), 360);
    list.insert_column(gbk("UID"), 0);
    list.resize(450, 300);
    list.show();
    constexpr int kRows = 300;
    auto keys = std::make_shared<std::vector<int>>();
    for (int k = 0; k < kRows; ++k) keys->push_back(k);
    list.show_rows(std::make_shared<DistinctCharacterRows>(), keys);
    // The last rows on screen: the first rows' glyphs are drawn ahead only.
    list.scrollToBottom();
    list.prepare_glyphs();
    ASSERT_TRUE(list.preparing_glyphs());

    QLineEdit box;
    QCoreApplication::postEvent(
        &box, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    QCoreApplication::processEvents();
    EXPECT_EQ(box.text(), QStringLiteral("a"));
    EXPECT_TRUE(list.preparing_glyphs()) << "3,000 glyphs drawn before the key was taken";

    // A new font drops the glyphs drawn so far; they are drawn again in it.
    QFont f = list.font();
    f.setPixelSize(QFontInfo(f).pixelSize() + 3);
    list.setFont(f);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.preparing_glyphs(); }, 120000));
    const qsizetype prepared = list.glyph_count();
    EXPECT_EQ(prepared, kRows * 10 + 10) << "every character of the rows and the ten digits";

    for (int row : {0, kRows / 2}) {
        list.scrollTo(list.model()->index(row, 1), QAbstractItemView::PositionAtTop);
        list.viewport()->repaint();
    }
    EXPECT_EQ(list.glyph_count(), prepared);
}

// A refill from a source has the glyphs of all its rows drawn ahead, not only the rows on screen.
TEST(ReportList, RefillDrawsTheGlyphsOfEveryRowAhead) {
    ReportList list;
    list.resize(450, 300);
    const ReportColumn columns[] = {{"编号", 50}, {"问题", 360}, {"UID", 0}};
    refill_report_list(&list, columns, std::make_shared<DistinctCharacterRows>(), 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.preparing_glyphs(); }, 120000));
    EXPECT_EQ(list.glyph_count(), 100 * 10 + 10);
}

// Glyphs drawn ahead stop at half of the room kept for glyph pictures, so the rows shown still
// find room; past the whole room the pictures are dropped and drawn again as needed. On a
// scaled screen, where no text is drawn glyph by glyph, nothing is drawn ahead.
TEST(ReportList, GlyphsDrawnAheadKeepToTheirRoom) {
    QFont f(QString::fromUtf8(kListFace));
    f.setPixelSize(150);  // glyphs of some 20 KB each
    CellTexts texts;
    texts.set_font(f, 1);
    const qsizetype glyph = 150 * 150;
    char16_t c = 0x4E00;
    while (texts.prepare(c) && c < 0x4E00 + 1000) ++c;
    EXPECT_LT(c, 0x4E00 + 1000) << "drawing ahead never stopped";
    EXPECT_LE(texts.glyph_bytes(), (4 << 20) / 2 + glyph);
    EXPECT_FALSE(texts.prepare(0x6000));

    // A scaled screen draws no glyph by itself: nothing is drawn ahead there.
    CellTexts scaled;
    scaled.set_font(f, 2);
    EXPECT_FALSE(scaled.prepare(0x4E00));
    EXPECT_EQ(scaled.glyph_bytes(), 0);

    for (int i = 0; i < 300; ++i) {
        const QImage& image = texts.image(
            to_text(QString(QChar(static_cast<char16_t>(0x7000 + i)))), 200, qRgb(0, 0, 0));
        ASSERT_FALSE(image.isNull());
        ASSERT_LE(texts.glyph_bytes(), (4 << 20) + glyph);
    }
}

// A screenful of cells shown again is not drawn again, also on a scaled screen, where the
// texts are drawn at four times the pixels and in colour.
TEST(ReportList, AScreenOfCellsIsKeptAtEveryScale) {
    const ReportList list;
    for (qreal ratio : {1.0, 1.5, 2.0}) {
        CellTexts texts;
        texts.set_font(list.font(), ratio);
        std::vector<std::pair<Text, int>> screen;
        for (int row = 0; row < 19; ++row)
            for (int width : {42, 352, 172})
                screen.emplace_back(gbk("第") + number_to_text(row * 1000 + width) +
                                        gbk("个问题的文字长长的问题的文字长长的问题"),
                                    width);
        std::vector<qint64> first;
        for (const auto& [text, width] : screen)
            first.push_back(texts.image(text, width, qRgb(0, 0, 0)).cacheKey());
        for (size_t i = 0; i < screen.size(); ++i)
            EXPECT_EQ(texts.image(screen[i].first, screen[i].second, qRgb(0, 0, 0)).cacheKey(),
                      first[i])
                << "scale " << ratio << ", cell " << i;
    }
}

}  // namespace
