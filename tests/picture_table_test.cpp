// The picture grid: counts and sizes read back, pictures kept as the grid's own copies with
// their alpha, the grid colour's byte order, picks by mouse and keyboard, and scrolling to
// rows below the control's height.
#include "picture_table.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "picture_checks.h"
#include "picture_list.h"

namespace {

constexpr QRgb kBackground = qRgb(255, 255, 255);

// A picture of one colour, with a transparent 4 × 4 top-left corner.
QImage marked(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) image.setPixel(x, y, qRgba(0, 0, 0, 0));
    return image;
}

// What the pages hand the grid: one picture out of a list.
QByteArray bmp_of(const QImage& image) {
    return picture_at(make_picture_list({image}), 0);
}

class PictureTableTest : public ::testing::Test {
  protected:
    QWidget window;
    PictureTable* grid = new PictureTable(&window);

    void SetUp() override {
        window.resize(800, 600);
        grid->setGeometry(0, 0, 654, 312);
        grid->set_column_width(72);
        window.show();
    }
    // Lays out rows × columns with alternating heights, as the character page does.
    void lay_out(int rows, int columns) {
        grid->set_grid_row_count(rows);
        grid->set_grid_column_count(columns);
        for (int r = 0; r < rows; ++r) grid->set_row_height(r, r % 2 ? 30 : 72);
    }
    void click(int row, int column) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->cell_rect(row, column).center());
    }
    QImage shown() { return grid->viewport()->grab().toImage(); }
};

TEST_F(PictureTableTest, CountsHeightsAndKindsReadBack) {
    EXPECT_EQ(grid->grid_row_count(), 1) << "one row and one column before any layout";
    EXPECT_EQ(grid->grid_column_count(), 1);
    lay_out(8, 9);
    EXPECT_EQ(grid->grid_row_count(), 8);
    EXPECT_EQ(grid->grid_column_count(), 9);
    EXPECT_EQ(grid->row_height(6), 72);
    EXPECT_EQ(grid->row_height(7), 30);
    EXPECT_EQ(grid->row_height(8), 0) << "no such row";
    grid->set_column_kind(8, PictureTable::kPictureKind);
    EXPECT_EQ(grid->column_kind(8), PictureTable::kPictureKind);
    EXPECT_EQ(grid->column_width(), 72);
    EXPECT_EQ(grid->cell_rect(3, 2), QRect(144, 72 + 30 + 72, 72, 30));

    // Counts that would make more cells than the grid keeps are cut down to fit.
    grid->set_grid_row_count(PictureTable::kMaxCount);
    grid->set_grid_column_count(PictureTable::kMaxCount);
    EXPECT_EQ(grid->grid_row_count(), PictureTable::kMaxCount);
    EXPECT_LE(int64_t{grid->grid_row_count()} * grid->grid_column_count(), PictureTable::kMaxCells);
    grid->set_grid_row_count(-3);
    EXPECT_EQ(grid->grid_row_count(), 0);
}

TEST_F(PictureTableTest, CellPicturesAreTheGridsOwnAndKeepTheirAlpha) {
    lay_out(2, 3);
    QByteArray head = bmp_of(marked(72, 72, qRgb(200, 10, 10)));
    grid->set_cell_picture(0, 1, PictureTable::kPictureKind, head);
    head.fill('\0');  // the caller's buffer goes right after the call
    head.clear();
    const QImage kept = grid->cell_picture(0, 1);
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(kept.size(), QSize(72, 72));
    EXPECT_EQ(centre_of(kept), qRgb(200, 10, 10));
    EXPECT_EQ(qAlpha(kept.pixel(0, 0)), 0);

    // On screen the transparent corner shows the grid's background, the rest the picture.
    const QImage screen = shown();
    const QRect cell = grid->cell_rect(0, 1);
    EXPECT_EQ(screen.pixel(cell.topLeft() + QPoint(1, 1)), kBackground);
    EXPECT_EQ(screen.pixel(cell.center()), qRgb(200, 10, 10));

    // Buffers that hold no picture leave the cell empty, also where it showed one.
    for (const QByteArray& nothing :
         {QByteArray(), QByteArray("BM\x10\x00junk", 8), QByteArray(4096, '\xFF')}) {
        grid->set_cell_picture(0, 1, PictureTable::kPictureKind,
                               bmp_of(marked(8, 8, qRgb(1, 2, 3))));
        grid->set_cell_picture(0, 1, PictureTable::kPictureKind, nothing);
        EXPECT_TRUE(grid->cell_picture(0, 1).isNull()) << nothing.size();
    }
    // Cells outside the grid are passed over.
    grid->set_cell_picture(2, 0, PictureTable::kPictureKind, bmp_of(marked(8, 8, qRgb(1, 2, 3))));
    grid->set_cell_picture(0, -1, PictureTable::kPictureKind, bmp_of(marked(8, 8, qRgb(1, 2, 3))));
    EXPECT_TRUE(grid->cell_picture(2, 0).isNull());
}

TEST_F(PictureTableTest, ClearEmptiesEveryCellAndCountChangesKeepTheRest) {
    lay_out(4, 3);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            grid->set_cell_picture(r, c, 6, bmp_of(marked(10, 10, qRgb(r * 50, c * 50, 99))));

    grid->set_grid_column_count(2);
    grid->set_grid_row_count(3);
    EXPECT_EQ(centre_of(grid->cell_picture(2, 1)), qRgb(100, 50, 99));
    EXPECT_TRUE(grid->cell_picture(3, 0).isNull());
    grid->set_grid_column_count(3);
    EXPECT_TRUE(grid->cell_picture(0, 2).isNull()) << "a column taken away and given back is empty";
    EXPECT_EQ(centre_of(grid->cell_picture(1, 0)), qRgb(50, 0, 99));

    grid->clear_grid();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_TRUE(grid->cell_picture(r, c).isNull());
    EXPECT_EQ(grid->grid_row_count(), 3) << "clearing leaves the layout to the caller";
    EXPECT_EQ(grid->row_height(1), 30);
}

TEST_F(PictureTableTest, GridColourIsRedInTheLowByte) {
    lay_out(2, 2);
    EXPECT_EQ(grid->grid_colour(), 0xC0C0C0u);
    grid->set_grid_colour(0x00FF0000);  // blue
    EXPECT_EQ(grid->grid_colour(), 0x00FF0000u);
    const QRect cell = grid->cell_rect(0, 0);
    EXPECT_EQ(shown().pixel(cell.right(), cell.center().y()), qRgb(0, 0, 255));
    grid->set_grid_colour(0x000080FF);
    EXPECT_EQ(shown().pixel(cell.center().x(), cell.bottom()), qRgb(255, 128, 0));
}

TEST_F(PictureTableTest, PicksRaiseTheCellEvent) {
    lay_out(6, 9);
    QSignalSpy events(grid, &PictureTable::cell_event);
    EXPECT_EQ(grid->current_row(), -1) << "nothing picked yet";

    struct Case {
        const char* what;
        std::function<void()> act;
        int row, column;  // the cell picked afterwards
        int events;       // cell events so far
    };
    const Case cases[] = {
        {"a click on a head", [&] { click(4, 3); }, 4, 3, 1},
        {"a click on a name", [&] { click(1, 0); }, 1, 0, 2},
        {"the bottom-right cell", [&] { click(5, 8); }, 5, 8, 3},
        {"right of the last column",
         [&] { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(9 * 72 + 1, 5)); }, 5,
         8, 3},
        {"a right click",
         [&] {
             QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, {5, 5});
         },
         5, 8, 3},
        {"arrow up", [&] { QTest::keyClick(grid, Qt::Key_Up); }, 4, 8, 4},
        {"arrow right at the edge", [&] { QTest::keyClick(grid, Qt::Key_Right); }, 4, 8, 4},
        {"arrow left", [&] { QTest::keyClick(grid, Qt::Key_Left); }, 4, 7, 5},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(grid->current_row(), c.row) << c.what;
        EXPECT_EQ(grid->current_column(), c.column) << c.what;
        EXPECT_EQ(events.count(), c.events) << c.what;
    }

    // Below the last row: two rows in a tall grid.
    lay_out(2, 9);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, 72 + 30 + 20));
    EXPECT_EQ(events.count(), 5);
}

TEST_F(PictureTableTest, RowsBelowTheHeightAreReachedByScrolling) {
    grid->resize(9 * 72 + 20, 312);
    lay_out(8, 9);
    for (int c = 0; c < 9; ++c)
        grid->set_cell_picture(7, c, 6, bmp_of(marked(64, 24, qRgb(10, 20, 30 + c))));
    QScrollBar* bar = grid->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "eight rows need 408 pixels, more than the grid";
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible()) << "the nine columns fit beside it";
    EXPECT_GT(grid->cell_rect(7, 0).bottom(), grid->viewport()->height());

    bar->setValue(bar->maximum());
    const QRect last = grid->cell_rect(7, 4);
    EXPECT_LE(last.bottom(), grid->viewport()->height());
    EXPECT_EQ(shown().pixel(last.center()), qRgb(10, 20, 34));
    click(7, 4);
    EXPECT_EQ(grid->current_row(), 7);
    EXPECT_EQ(grid->current_column(), 4);

    // Fewer rows again: nothing left to scroll.
    lay_out(2, 9);
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(grid->cell_rect(0, 0).top(), 0);
}

// Arrow keys pick the next cell and scroll it into view; with nothing picked, the first press
// picks the first cell, whichever the arrow.
TEST_F(PictureTableTest, ArrowKeysScrollThePickedCellIntoView) {
    for (Qt::Key first : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left}) {
        PictureTable fresh(&window);
        fresh.set_grid_row_count(8);
        fresh.set_grid_column_count(9);
        QTest::keyClick(&fresh, first);
        EXPECT_EQ(fresh.current_row(), 0) << "key " << first;
        EXPECT_EQ(fresh.current_column(), 0) << "key " << first;
    }

    grid->resize(9 * 72 + 20, 312);
    lay_out(8, 9);
    QSignalSpy events(grid, &PictureTable::cell_event);
    const auto in_view = [&](int row, int column) {
        const QRect cell = grid->cell_rect(row, column);
        return cell.top() >= 0 && cell.bottom() < grid->viewport()->height();
    };
    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_EQ(grid->current_row(), 0);
    for (int row = 1; row < 8; ++row) {
        QTest::keyClick(grid, Qt::Key_Down);
        ASSERT_EQ(grid->current_row(), row);
        EXPECT_TRUE(in_view(row, 0)) << "row " << row;
    }
    EXPECT_EQ(grid->verticalScrollBar()->value(), grid->verticalScrollBar()->maximum());
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->current_row(), 7) << "no row below the last";
    for (int row = 6; row >= 0; --row) {
        QTest::keyClick(grid, Qt::Key_Up);
        EXPECT_TRUE(in_view(row, 0)) << "row " << row;
    }
    EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
    EXPECT_EQ(events.count(), 15);
}

// The bars follow a new layout at once, before any event is processed: a grid that a handler
// has just laid out reads and paints right.
TEST_F(PictureTableTest, ScrollBarsFollowTheLayoutAtOnce) {
    grid->resize(249, 67);
    lay_out(2, 9);
    EXPECT_TRUE(grid->horizontalScrollBar()->isVisible()) << "nine columns in 249 pixels";
    grid->resize(9 * 72 + 6, 72 + 30 + 6);
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(grid->verticalScrollBar()->isVisible());
    EXPECT_EQ(grid->viewport()->size(), QSize(9 * 72 + 4, 72 + 30 + 4));
    lay_out(8, 9);
    EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
    EXPECT_TRUE(grid->horizontalScrollBar()->isVisible()) << "no room beside the vertical bar";
}

// The scroll bars, laid out the way the pages lay a grid out: shown only where the content does
// not fit, and right as soon as the grid has been laid out, also when it grew out of a size that
// needed them.
struct ScrollCase {
    const char* what;
    QSize size;
    int rows, columns, column_width, row_height;
    bool across, down;
};

// Laid out the way the pages do it: counts first, while the grid still has its layout size,
// then the final size, then the row heights.
const ScrollCase kCases[] = {
    {"two rows and eight columns that just fit", {662, 118}, 2, 8, 82, 56, false, false},
    {"eight rows taller than the grid, columns with room for a bar",
     {668, 312},
     8,
     9,
     72,
     51,
     false,
     true},
    {"nine columns wider than the grid, rows with room for a bar",
     {400, 200},
     2,
     9,
     72,
     60,
     true,
     false},
    {"too wide, and too tall once the bar across is shown", {400, 130}, 2, 9, 72, 60, true, true},
    {"both too large", {300, 100}, 8, 9, 72, 50, true, true},
};

TEST(PictureTableScroll, BarsShowOnlyWhereTheContentDoesNotFit) {
    for (const ScrollCase& c : kCases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* grid = new PictureTable(&window);
        grid->setGeometry(0, 0, 532, 120);
        grid->set_column_width(c.column_width);
        window.resize(800, 600);
        window.show();
        grid->set_grid_row_count(c.rows);
        grid->set_grid_column_count(c.columns);
        grid->resize(c.size);
        for (int r = 0; r < c.rows; ++r) grid->set_row_height(r, c.row_height);

        // No turn of the event loop: the handler's caller paints what it left.
        EXPECT_EQ(grid->horizontalScrollBar()->isVisible(), c.across);
        EXPECT_EQ(grid->verticalScrollBar()->isVisible(), c.down);
        const QSize view = grid->viewport()->size();
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(),
                  std::max(0, c.columns * c.column_width - view.width()));
        EXPECT_EQ(grid->verticalScrollBar()->maximum(),
                  std::max(0, c.rows * c.row_height - view.height()));
    }
}

}  // namespace
