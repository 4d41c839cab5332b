// The picture grids of the character and equipment pages: rows in pairs, a picture row above a
// row of name pictures, laid out and filled the same way on both pages.
#pragma once

#include "picture_list.h"

class PictureTable;

// How one grid is laid out; everything else about the fill is common to both pages.
struct PicturePairShape {
    int rows;
    int columns;
    // The layout's width of every column; the width formula counts on it.
    int column_width;
    // The picture row of each pair; the name row under it has a height of its own.
    int top_row_height;
    // 0: the height follows the row count read back from the grid.
    int fixed_height;
    // Added to the columns' width for the frame (and, where the rows overflow, the scroll bar).
    int width_addend;
};

// Shows the grid, gives it the shape's counts and size, the filled grid colour and picture
// columns, then fills row by row: picture r / 2 * columns + c of `tops` in the even rows and of
// `names` in the odd ones.
void fill_picture_pairs(PictureTable* grid, const PicturePairShape& shape, const PictureList& tops,
                        const PictureList& names);
