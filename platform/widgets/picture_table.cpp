// The picture grid, painted by hand: a cell is a picture centred in its rectangle, grid lines
// in the grid colour, the picked cell framed.
#include "picture_table.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace {

// A count for one side of the grid, given the count of the other side.
int clamp_count(int n, int other) {
    const int most = PictureTable::kMaxCells / std::max(other, 1);
    return std::clamp(n, 0, std::min(PictureTable::kMaxCount, most));
}

}  // namespace

PictureTable::PictureTable(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    row_heights_.assign(1, kDefaultRowHeight);
    column_kinds_.assign(1, 0);
    cells_.resize(1);
}

void PictureTable::clear_grid() {
    for (QImage& c : cells_) c = QImage();
    viewport()->update();
}

void PictureTable::set_grid_row_count(int rows) {
    rows = clamp_count(rows, columns_);
    // Rows keep their cells when the count grows or shrinks: the grid is stored row by row.
    cells_.resize(static_cast<size_t>(rows) * static_cast<size_t>(columns_));
    row_heights_.resize(static_cast<size_t>(rows), kDefaultRowHeight);
    rows_ = rows;
    if (current_row_ >= rows_) current_row_ = current_column_ = -1;
    update_scroll_range();
    viewport()->update();
}

void PictureTable::set_grid_column_count(int columns) {
    columns = clamp_count(columns, rows_);
    std::vector<QImage> cells(static_cast<size_t>(rows_) * static_cast<size_t>(columns));
    const int keep = std::min(columns, columns_);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < keep; ++c)
            cells[static_cast<size_t>(r * columns + c)] =
                std::move(cells_[static_cast<size_t>(r * columns_ + c)]);
    cells_ = std::move(cells);
    column_kinds_.resize(static_cast<size_t>(columns), 0);
    columns_ = columns;
    if (current_column_ >= columns_) current_row_ = current_column_ = -1;
    update_scroll_range();
    viewport()->update();
}

void PictureTable::set_grid_colour(std::uint32_t bbggrr) {
    grid_colour_ = bbggrr & 0xFFFFFF;
    viewport()->update();
}

void PictureTable::set_column_kind(int column, int kind) {
    if (column >= 0 && column < columns_) column_kinds_[static_cast<size_t>(column)] = kind;
}

int PictureTable::column_kind(int column) const {
    return column >= 0 && column < columns_ ? column_kinds_[static_cast<size_t>(column)] : 0;
}

void PictureTable::set_row_height(int row, int height) {
    if (row < 0 || row >= rows_) return;
    row_heights_[static_cast<size_t>(row)] = std::clamp(height, 0, 4096);
    update_scroll_range();
    viewport()->update();
}

int PictureTable::row_height(int row) const {
    return row >= 0 && row < rows_ ? row_heights_[static_cast<size_t>(row)] : 0;
}

void PictureTable::set_column_width(int width) {
    column_width_ = std::clamp(width, 0, 4096);
    update_scroll_range();
    viewport()->update();
}

void PictureTable::set_cell_picture(int row, int column, int, const QByteArray& picture) {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return;
    QImage image;
    // The pictures of the pages are BMP files: name the format, so no other reader is tried.
    if (!picture.isEmpty() && !image.loadFromData(picture, "BMP")) image.loadFromData(picture);
    // Painted often, set once: the form the painter draws fastest with alpha.
    if (image.hasAlphaChannel()) image.convertTo(QImage::Format_ARGB32_Premultiplied);
    // The decoded image is the grid's own: the caller releases its buffer right after.
    cells_[static_cast<size_t>(row * columns_ + column)] = std::move(image);
    viewport()->update(cell_rect(row, column));
}

QImage PictureTable::cell_picture(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return {};
    return cells_[static_cast<size_t>(row * columns_ + column)];
}

int PictureTable::row_top(int row) const {
    int y = 0;
    for (int r = 0; r < row && r < rows_; ++r) y += row_heights_[static_cast<size_t>(r)];
    return y;
}

int PictureTable::content_height() const {
    return row_top(rows_);
}

QRect PictureTable::cell_rect(int row, int column) const {
    return QRect(column * column_width_ - horizontalScrollBar()->value(),
                 row_top(row) - verticalScrollBar()->value(), column_width_, row_height(row));
}

void PictureTable::update_scroll_range() {
    show_needed_bars();
    set_scroll_ranges();
}

void PictureTable::show_needed_bars() {
    // The grid decides its bars from its own size at once. Left to the scroll area, they would
    // follow only once events are processed, and a grid just laid out by a handler would read
    // (and first paint) with the bars of its old layout.
    const QRect inner = contentsRect();
    const int content_width = columns_ * column_width_;
    const int bar_width = verticalScrollBar()->sizeHint().width();
    const int bar_height = horizontalScrollBar()->sizeHint().height();
    bool need_vertical = content_height() > inner.height();
    const bool need_horizontal = content_width > inner.width() - (need_vertical ? bar_width : 0);
    if (need_horizontal) need_vertical = content_height() > inner.height() - bar_height;
    const auto policy = [](bool needed) {
        return needed ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    };
    // A change lays the area out again before it returns.
    if (verticalScrollBarPolicy() != policy(need_vertical))
        setVerticalScrollBarPolicy(policy(need_vertical));
    if (horizontalScrollBarPolicy() != policy(need_horizontal))
        setHorizontalScrollBarPolicy(policy(need_horizontal));
}

void PictureTable::set_scroll_ranges() {
    const QSize view = viewport()->size();
    verticalScrollBar()->setRange(0, std::max(0, content_height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(std::max(1, row_height(0)));
    horizontalScrollBar()->setRange(0, std::max(0, columns_ * column_width_ - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(std::max(1, column_width_));
}

void PictureTable::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    const QRect dirty = event->rect();
    // 0x00BBGGRR: red in the low byte.
    const QColor grid(static_cast<int>(grid_colour_ & 0xFF),
                      static_cast<int>((grid_colour_ >> 8) & 0xFF),
                      static_cast<int>((grid_colour_ >> 16) & 0xFF));
    // Row by row from the top, as cell_rect places the cells.
    const int left = -horizontalScrollBar()->value();
    int top = -verticalScrollBar()->value();
    for (int r = 0; r < rows_; ++r) {
        const int h = row_heights_[static_cast<size_t>(r)];
        if (top > dirty.bottom()) break;
        if (top + h >= dirty.top()) {
            for (int c = 0; c < columns_; ++c) {
                const QRect cell(left + c * column_width_, top, column_width_, h);
                if (!cell.intersects(dirty)) continue;
                const QImage& pic = cells_[static_cast<size_t>(r * columns_ + c)];
                if (!pic.isNull()) {
                    // Centred, never scaled, clipped to its cell.
                    p.save();
                    p.setClipRect(cell);
                    p.drawImage(cell.x() + (cell.width() - pic.width()) / 2,
                                cell.y() + (cell.height() - pic.height()) / 2, pic);
                    p.restore();
                }
                p.setPen(grid);
                p.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
                p.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
                if (r == current_row_ && c == current_column_ && hasFocus()) {
                    p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
                    p.drawRect(cell.adjusted(1, 1, -2, -2));
                }
            }
        }
        top += h;
    }
}

void PictureTable::pick(int row, int column) {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return;
    current_row_ = row;
    current_column_ = column;
    viewport()->update();
    emit cell_event();
}

void PictureTable::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    const int x = at.x() + horizontalScrollBar()->value();
    const int y = at.y() + verticalScrollBar()->value();
    if (column_width_ <= 0 || x < 0 || y < 0) return;
    const int column = x / column_width_;
    int row = 0, top = 0;
    while (row < rows_ && top + row_heights_[static_cast<size_t>(row)] <= y)
        top += row_heights_[static_cast<size_t>(row++)];
    pick(row, column);
}

void PictureTable::keyPressEvent(QKeyEvent* event) {
    int row = current_row_, column = current_column_;
    switch (event->key()) {
        case Qt::Key_Up:
            --row;
            break;
        case Qt::Key_Down:
            ++row;
            break;
        case Qt::Key_Left:
            --column;
            break;
        case Qt::Key_Right:
            ++column;
            break;
        default:
            return QAbstractScrollArea::keyPressEvent(event);
    }
    // With nothing picked yet, any arrow picks the first cell.
    if (current_row_ < 0 || current_column_ < 0) row = column = 0;
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return;
    scroll_to(row, column);
    pick(row, column);
}

void PictureTable::scroll_to(int row, int column) {
    // The cell's top left corner stays in view when the cell is larger than the view.
    const auto bring_in = [](QScrollBar* bar, int start, int length, int view) {
        if (start + length > bar->value() + view) bar->setValue(start + length - view);
        if (start < bar->value()) bar->setValue(start);
    };
    const QSize view = viewport()->size();
    bring_in(verticalScrollBar(), row_top(row), row_height(row), view.height());
    bring_in(horizontalScrollBar(), column * column_width_, column_width_, view.width());
}

bool PictureTable::event(QEvent* event) {
    const bool handled = QAbstractScrollArea::event(event);
    // The area has laid out its bars for the old need; now that it is done, decide anew.
    if (event->type() == QEvent::Resize) update_scroll_range();
    return handled;
}

void PictureTable::resizeEvent(QResizeEvent* event) {
    // Only the viewport's resizes come here, while the area lays out its bars: deciding the
    // bars from inside that layout would be undone by it, so only the ranges follow.
    QAbstractScrollArea::resizeEvent(event);
    set_scroll_ranges();
}

void PictureTable::scrollContentsBy(int, int) {
    viewport()->update();
}
