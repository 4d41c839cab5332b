// The "装备介绍" page through its real buttons: the layout before the first click, each
// quality's stats and grids (what the cells hold and what the grids paint), and what a second
// click keeps and releases.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "equipment_lists.h"
#include "picture_list.h"
#include "picture_table.h"
#include "test_window.h"
#include "ui.h"

namespace {

using equipment::Kind;
using equipment::Quality;
using equipment::Slot;

constexpr int kEquipmentPage = 3;

const char* const kStatLabels[] = {"标签_攻击", "标签_防御", "标签_生命", "标签_速度"};

// The grids with the slot each shows and the corner the layout gives it.
struct GridCase {
    const char* name;
    Slot slot;
    QPoint corner;
};
const GridCase kGrids[] = {
    {"人物_武器表格", Slot::weapon, {101, 74}},
    {"人物_衣服表格", Slot::clothes, {101, 197}},
    {"人物_项链表格", Slot::necklace, {100, 320}},
    {"人物_鞋子表格", Slot::shoes, {100, 444}},
};

// Each quality's button, its four stat captions and its items per slot (the same number of
// icons and of names), in the order of equipment::Slot: weapon, necklace, shoes, clothes.
struct QualityCase {
    Quality quality;
    const char* button;
    const char* stats[4];
    int items[4];
};
const QualityCase kQualities[] = {
    {Quality::white,
     "按钮_白色装备",
     {"攻击：160", "防御：160", "生命：666", "速度：160"},
     {5, 2, 2, 1}},
    {Quality::green,
     "按钮_绿色装备",
     {"攻击：320", "防御：320", "生命：1332", "速度：320"},
     {4, 2, 2, 2}},
    {Quality::blue,
     "按钮_蓝色装备",
     {"攻击：480", "防御：480", "生命：1992", "速度：480"},
     {5, 2, 3, 3}},
    {Quality::purple,
     "按钮_紫色装备",
     {"攻击：640", "防御：640", "生命：2658", "速度：640"},
     {6, 3, 3, 2}},
    {Quality::gold,
     "按钮_金色装备",
     {"攻击：800", "防御：800", "生命：3324", "速度：800"},
     {7, 3, 3, 3}},
    {Quality::darkgold,
     "按钮_暗金装备",
     {"攻击：1000", "防御：1000", "生命：4000", "速度：1000"},
     {5, 3, 3, 2}},
};

// The eight equipment globals in storage order, with the list each holds.
struct GlobalCase {
    PictureList Globals::*global;
    const char* name;
    Slot slot;
    Kind kind;
};
const GlobalCase kGlobals[] = {
    {&Globals::weapon_icons, "weapon_icons", Slot::weapon, Kind::icons},
    {&Globals::necklace_icons, "necklace_icons", Slot::necklace, Kind::icons},
    {&Globals::shoe_icons, "shoe_icons", Slot::shoes, Kind::icons},
    {&Globals::clothes_icons, "clothes_icons", Slot::clothes, Kind::icons},
    {&Globals::weapon_name_pictures, "weapon_name_pictures", Slot::weapon, Kind::names},
    {&Globals::necklace_name_pictures, "necklace_name_pictures", Slot::necklace, Kind::names},
    {&Globals::shoe_name_pictures, "shoe_name_pictures", Slot::shoes, Kind::names},
    {&Globals::clothes_name_pictures, "clothes_name_pictures", Slot::clothes, Kind::names},
};

QImage argb(const QImage& image) {
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32);
}

// Picture i of a built-in list, as a grid cell should hold it.
QImage builtin_picture(Quality q, Slot s, Kind k, int i) {
    return argb(QImage::fromData(picture_at(equipment::equipment_list(q, s, k), i)));
}

// Pixels where the grid did not paint the picture centred in the cell; only the picture's
// opaque pixels count, its transparent ones show the grid's ground. A pixel outside what was
// painted (a cell cut off by a scroll bar) counts as wrong.
int mismatches(const QImage& painted, const QRect& cell, const QImage& picture) {
    const QPoint at = cell.topLeft() + QPoint((cell.width() - picture.width()) / 2,
                                              (cell.height() - picture.height()) / 2);
    int wrong = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb want = picture.pixel(x, y);
            if (qAlpha(want) != 255) continue;
            const QPoint p = at + QPoint(x, y);
            if (!painted.rect().contains(p) || (painted.pixel(p) & 0xFFFFFF) != (want & 0xFFFFFF))
                ++wrong;
        }
    }
    return wrong;
}

// Pixels of a cell, its grid lines (right and bottom edge) left out, that are not the ground;
// -1 when the cell lies partly outside what was painted.
int inked(const QImage& painted, const QRect& cell, QRgb ground) {
    if (!painted.rect().contains(cell)) return -1;
    int ink = 0;
    for (int y = cell.top(); y < cell.bottom(); ++y)
        for (int x = cell.left(); x < cell.right(); ++x)
            if ((painted.pixel(x, y) & 0xFFFFFF) != (ground & 0xFFFFFF)) ++ink;
    return ink;
}

class EquipmentPageTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    std::unique_ptr<TestWindow> window;

    void SetUp() override {
        window = std::make_unique<TestWindow>(dir.path());
        window->show();
        window->tabs()->set_current_index(kEquipmentPage);
    }
    Globals& globals() { return window->context().globals; }
    void click(const char* button) {
        auto* b = find_control<QPushButton>(window.get(), button);
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isVisible()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    PictureTable* grid(const char* name) const {
        return find_control<PictureTable>(window.get(), name);
    }
    QString caption(const char* label) const {
        return find_control<QLabel>(window.get(), label)->text();
    }
    static QImage painted(PictureTable* g) { return g->viewport()->grab().toImage(); }
    static QRgb ground(PictureTable* g) {
        return g->viewport()->palette().color(QPalette::Base).rgb();
    }
    // Every cell picture of every grid, row by row.
    std::vector<QImage> all_cells() const {
        std::vector<QImage> cells;
        for (const GridCase& g : kGrids)
            for (int r = 0; r < grid(g.name)->grid_row_count(); ++r)
                for (int c = 0; c < grid(g.name)->grid_column_count(); ++c)
                    cells.push_back(argb(grid(g.name)->cell_picture(r, c)));
        return cells;
    }
};

TEST_F(EquipmentPageTest, BeforeTheFirstClickTheControlsStandAsLaidOutAndTheGridsAreEmpty) {
    struct Placed {
        const char* name;
        QRect rect;
        const char* caption;
    };
    const Placed buttons[] = {
        {"按钮_白色装备", {8, 32, 96, 35}, "白色装备"},
        {"按钮_绿色装备", {112, 32, 96, 35}, "绿色装备"},
        {"按钮_蓝色装备", {216, 33, 96, 35}, "蓝色装备"},
        {"按钮_紫色装备", {320, 32, 96, 35}, "紫色装备"},
        {"按钮_金色装备", {432, 32, 96, 35}, "金色装备"},
        {"按钮_暗金装备", {536, 32, 96, 35}, "暗金装备"},
    };
    QWidget* page = window->tabs()->page(kEquipmentPage);
    for (const Placed& b : buttons) {
        SCOPED_TRACE(b.name);
        auto* button = find_control<QPushButton>(page, b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->geometry(), b.rect);
        EXPECT_EQ(button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(button->focusPolicy(), Qt::StrongFocus);
        EXPECT_TRUE(button->icon().isNull());
    }

    // Row labels: bold 21 px black, left; stat labels: bold 12 px blue, centred, no number yet.
    const Placed row_labels[] = {
        {"标签9", {33, 74, 56, 48}, "武器"},
        {"标签10", {33, 197, 56, 48}, "衣服"},
        {"标签11", {33, 320, 56, 48}, "项链"},
        {"标签12", {33, 444, 56, 48}, "鞋子"},
    };
    const Placed stat_labels[] = {
        {"标签_攻击", {9, 112, 80, 24}, "攻击："},
        {"标签_防御", {9, 235, 80, 24}, "防御："},
        {"标签_生命", {9, 360, 80, 24}, "生命："},
        {"标签_速度", {9, 481, 80, 24}, "速度："},
    };
    for (bool stat : {false, true}) {
        for (const Placed& l : stat ? stat_labels : row_labels) {
            SCOPED_TRACE(l.name);
            auto* label = find_control<QLabel>(page, l.name);
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(label->isVisible());
            EXPECT_EQ(label->geometry(), l.rect);
            EXPECT_EQ(label->text(), QString::fromUtf8(l.caption));
            EXPECT_EQ(label->font().pixelSize(), stat ? 12 : 21);
            EXPECT_EQ(label->font().weight(), QFont::Bold);
            EXPECT_EQ(label->palette().color(QPalette::WindowText).rgb(),
                      stat ? qRgb(0, 0, 255) : qRgb(0, 0, 0));
            EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask,
                      stat ? Qt::AlignHCenter : Qt::AlignLeft);
            EXPECT_EQ(label->frameShape(), QFrame::NoFrame);
            EXPECT_FALSE(label->autoFillBackground());
            EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
        }
    }

    for (const GridCase& g : kGrids) {
        SCOPED_TRACE(g.name);
        PictureTable* t = find_control<PictureTable>(page, g.name);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->isVisible());
        EXPECT_EQ(t->geometry(), QRect(g.corner, QSize(532, 120)));
        EXPECT_EQ(t->focusPolicy(), Qt::StrongFocus);
        EXPECT_EQ(t->grid_row_count(), 1);
        EXPECT_EQ(t->grid_column_count(), 1);
        EXPECT_EQ(t->column_width(), 82);
        EXPECT_EQ(t->grid_colour(), 0xC0C0C0u);
        EXPECT_TRUE(t->cell_picture(0, 0).isNull());
        EXPECT_EQ(inked(painted(t), t->cell_rect(0, 0), ground(t)), 0);
    }
    for (const GlobalCase& g : kGlobals) EXPECT_TRUE((globals().*g.global).isNull()) << g.name;
}

TEST_F(EquipmentPageTest, EachQualityShowsItsStatsAndItsItemsIconAboveName) {
    // One window, the buttons clicked one after the other, so each row also shows that the
    // quality before it is gone.
    for (const QualityCase& q : kQualities) {
        SCOPED_TRACE(q.button);
        click(q.button);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(caption(kStatLabels[i]), QString::fromUtf8(q.stats[i]));

        for (const GridCase& g : kGrids) {
            SCOPED_TRACE(g.name);
            PictureTable* t = grid(g.name);
            EXPECT_TRUE(t->isVisible());
            EXPECT_EQ(t->geometry(), QRect(g.corner, QSize(662, 118)));
            ASSERT_EQ(t->grid_row_count(), 2);
            ASSERT_EQ(t->grid_column_count(), 8);
            EXPECT_EQ(t->row_height(0), 82);
            EXPECT_EQ(t->row_height(1), 30);
            EXPECT_EQ(t->grid_colour(), 0x808080u);
            // The two rows and eight columns fit: no scroll bar takes room from the pictures.
            EXPECT_FALSE(t->horizontalScrollBar()->isVisible());
            EXPECT_FALSE(t->verticalScrollBar()->isVisible());
            const QImage shown = painted(t);
            const int items = q.items[int(g.slot)];
            for (int c = 0; c < 8; ++c) {
                SCOPED_TRACE(c);
                EXPECT_EQ(t->column_kind(c), PictureTable::kPictureKind);
                for (Kind kind : {Kind::icons, Kind::names}) {
                    const int r = kind == Kind::icons ? 0 : 1;
                    const QImage cell = argb(t->cell_picture(r, c));
                    if (c < items) {
                        const QImage want = builtin_picture(q.quality, g.slot, kind, c);
                        ASSERT_FALSE(want.isNull());
                        EXPECT_EQ(cell, want) << "row " << r;
                        EXPECT_EQ(mismatches(shown, t->cell_rect(r, c), want), 0) << "row " << r;
                    } else {
                        EXPECT_TRUE(cell.isNull()) << "row " << r;
                        EXPECT_EQ(inked(shown, t->cell_rect(r, c), ground(t)), 0) << "row " << r;
                    }
                }
            }
        }
        for (const GlobalCase& g : kGlobals)
            EXPECT_EQ(globals().*g.global, equipment::equipment_list(q.quality, g.slot, g.kind))
                << g.name;
    }
}

TEST_F(EquipmentPageTest, GoldWeaponsStandInSevenColumnsEachNameUnderItsIcon) {
    click("按钮_金色装备");
    PictureTable* t = grid("人物_武器表格");
    const QImage shown = painted(t);
    for (int c = 0; c < 7; ++c) {
        // Every picture of the row differs from the others, so a cell showing its neighbour's
        // item is caught by its pixels.
        for (int other = 0; other < 7; ++other) {
            const QImage icon = builtin_picture(Quality::gold, Slot::weapon, Kind::icons, other);
            const QImage name = builtin_picture(Quality::gold, Slot::weapon, Kind::names, other);
            EXPECT_EQ(mismatches(shown, t->cell_rect(0, c), icon) == 0, other == c) << c << other;
            EXPECT_EQ(mismatches(shown, t->cell_rect(1, c), name) == 0, other == c) << c << other;
        }
    }
    EXPECT_EQ(inked(shown, t->cell_rect(0, 7), ground(t)), 0);
    EXPECT_EQ(inked(shown, t->cell_rect(1, 7), ground(t)), 0);
}

TEST_F(EquipmentPageTest, DarkGoldAfterWhiteLeavesNothingOfWhite) {
    click("按钮_白色装备");
    std::vector<QImage> white;
    for (const QImage& cell : all_cells())
        if (!cell.isNull()) white.push_back(cell);
    ASSERT_EQ(white.size(), 2u * (5 + 2 + 2 + 1));

    click("按钮_暗金装备");
    for (const QImage& cell : all_cells())
        for (const QImage& w : white) EXPECT_NE(cell, w);
    // The clothes grid held one white item and holds two dark-gold ones; the weapon grid held
    // five and still does, with other pictures.
    EXPECT_FALSE(grid("人物_衣服表格")->cell_picture(0, 1).isNull());
    EXPECT_EQ(caption("标签_攻击"), QStringLiteral("攻击：1000"));
    EXPECT_EQ(caption("标签_防御"), QStringLiteral("防御：1000"));
    EXPECT_EQ(caption("标签_生命"), QStringLiteral("生命：4000"));
    EXPECT_EQ(caption("标签_速度"), QStringLiteral("速度：1000"));
    for (const GlobalCase& g : kGlobals)
        EXPECT_EQ(globals().*g.global, equipment::equipment_list(Quality::darkgold, g.slot, g.kind))
            << g.name;
}

TEST_F(EquipmentPageTest, TheSameQualityTwiceKeepsOneOwnCopyInEachGlobal) {
    click("按钮_紫色装备");
    const std::vector<QImage> first = all_cells();
    // Holding the lists the globals had shows whether the second click lets go of them.
    std::vector<PictureList> held;
    for (const GlobalCase& g : kGlobals) held.push_back(globals().*g.global);

    click("按钮_紫色装备");
    for (size_t i = 0; i < std::size(kGlobals); ++i) {
        const GlobalCase& g = kGlobals[i];
        SCOPED_TRACE(g.name);
        const PictureList& now = globals().*g.global;
        EXPECT_EQ(now, equipment::equipment_list(Quality::purple, g.slot, g.kind));
        EXPECT_TRUE(now.isDetached()) << "the global shares its list";
        EXPECT_TRUE(held[i].isDetached()) << "the global still holds its previous list";
    }
    EXPECT_EQ(all_cells(), first);

    // At the end exactly these eight are released, in storage order.
    std::vector<std::string> names;
    for (const GlobalCase& g : kGlobals) names.emplace_back(g.name);
    EXPECT_EQ(free_globals(globals()), names);
}

}  // namespace
