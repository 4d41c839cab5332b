// The report list as it is drawn: rows of one height in the shipped Chinese face, and cell
// texts drawn once into pictures that fit their column.
#include "report_list.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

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
