// Lays out and fills a grid of picture rows paired with name rows, for the character and
// equipment pages.
#include "picture_pairs.h"

#include <cstdint>

#include "picture_table.h"

namespace {

constexpr int kNameRowHeight = 30;
// Darker than the layouts' grey, once a grid holds pictures.
constexpr std::uint32_t kFilledGridColour = 0x808080;

}  // namespace

void fill_picture_pairs(PictureTable* grid, const PicturePairShape& shape, const PictureList& tops,
                        const PictureList& names) {
    grid->setVisible(true);
    grid->set_grid_row_count(shape.rows);
    grid->set_grid_column_count(shape.columns);
    // The size follows the counts read back from the grid: a name row and a top row per pair
    // of rows, a column per item, and room for the frame; in real numbers, truncated.
    const double pairs = grid->grid_row_count() / 2.0;
    const int height =
        shape.fixed_height
            ? shape.fixed_height
            : static_cast<int>(pairs * kNameRowHeight + pairs * shape.top_row_height + 6);
    const double columns = grid->grid_column_count();
    grid->resize(static_cast<int>(columns * shape.column_width + shape.width_addend), height);
    grid->set_grid_colour(kFilledGridColour);
    for (int c = 0; c < shape.columns; ++c) grid->set_column_kind(c, PictureTable::kPictureKind);
    for (int r = 0; r < shape.rows; ++r) {
        const bool top_row = r % 2 == 0;
        grid->set_row_height(r, top_row ? shape.top_row_height : kNameRowHeight);
        const PictureList& list = top_row ? tops : names;
        for (int c = 0; c < shape.columns; ++c) {
            grid->set_cell_picture(r, c, PictureTable::kPictureKind,
                                   picture_at(list, r / 2 * shape.columns + c));
        }
    }
}
