// A grid control whose cells hold pictures: row and column counts, per-row heights, a picture
// per cell, the cell the player picked and an event when a cell is picked. Rows below the
// control's height are reached by scrolling.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <cstdint>
#include <vector>

class PictureTable : public QAbstractScrollArea {
    Q_OBJECT
  public:
    // The kind code of a column or cell that holds pictures.
    static constexpr int kPictureKind = 6;
    static constexpr int kDefaultRowHeight = 24;
    static constexpr int kDefaultColumnWidth = 72;
    // Counts, and the number of cells they make together, are kept within these bounds, so a
    // wrong count cannot exhaust memory; a count that would pass them is cut down to fit.
    static constexpr int kMaxCount = 10000;
    static constexpr int kMaxCells = 1000000;

    explicit PictureTable(QWidget* parent = nullptr);

    // No cell holds a picture afterwards; counts, sizes and kinds stay until set again.
    void clear_grid();
    int grid_row_count() const { return rows_; }
    void set_grid_row_count(int rows);
    int grid_column_count() const { return columns_; }
    void set_grid_column_count(int columns);
    // The colour of the grid lines as 0x00BBGGRR, red in the low byte.
    std::uint32_t grid_colour() const { return grid_colour_; }
    void set_grid_colour(std::uint32_t bbggrr);
    void set_column_kind(int column, int kind);
    int column_kind(int column) const;
    void set_row_height(int row, int height);
    int row_height(int row) const;
    // Every column is this wide; the layout gives it, no handler changes it.
    void set_column_width(int width);
    int column_width() const { return column_width_; }
    // The cell keeps its own copy of the picture (a BMP or any format QImage reads); an empty
    // or unreadable buffer leaves the cell empty. Cells outside the grid are passed over.
    void set_cell_picture(int row, int column, int kind, const QByteArray& picture);
    // The picture a cell shows; null when it shows none.
    QImage cell_picture(int row, int column) const;
    // The cell the player picked last; -1 before any pick.
    int current_row() const { return current_row_; }
    int current_column() const { return current_column_; }
    // Where a cell stands in the viewport, for clicks and for tests.
    QRect cell_rect(int row, int column) const;

  signals:
    // The player picked a cell; current_row and current_column name it.
    void cell_event();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    int row_top(int row) const;
    int content_height() const;
    void pick(int row, int column);
    // Scrolls just enough to show the cell.
    void scroll_to(int row, int column);
    void update_scroll_range();
    void show_needed_bars();
    void set_scroll_ranges();

    int rows_ = 1;
    int columns_ = 1;
    int column_width_ = kDefaultColumnWidth;
    std::uint32_t grid_colour_ = 0xC0C0C0;
    std::vector<int> row_heights_;
    std::vector<int> column_kinds_;
    std::vector<QImage> cells_;  // rows_ * columns_, row by row
    int current_row_ = -1;
    int current_column_ = -1;
};
