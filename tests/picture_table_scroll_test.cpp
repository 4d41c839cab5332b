// The picture grid's scroll bars: shown only where the content does not fit, and right as soon
// as the grid has been laid out, also when it grew out of a size that needed them.
#include <gtest/gtest.h>

#include <QScrollBar>

#include "picture_table.h"

namespace {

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
