// The report list on Qt's model/view: our own table model of Text cells behind a table view
// whose rows all have one height, and a delegate that draws each cell from its shaped text.
#include "report_list.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int kCellMargin = 4;  // pixels left of a cell's text
// The longest slice of drawing glyphs ahead: a key pressed meanwhile waits no longer.
constexpr qint64 kPrepareSliceNs = 2'000'000;

// Draws a cell: the selection, then the text shaped once by the list. Asks the model for
// nothing but the cell's bytes.
class ReportDelegate : public QStyledItemDelegate {
  public:
    explicit ReportDelegate(ReportList* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette::ColorGroup group =
            !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
            : option.state & QStyle::State_Active   ? QPalette::Active
                                                    : QPalette::Inactive;
        if (selected) p->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
        const int width = option.rect.width() - 2 * kCellMargin;
        if (width > 0) {
            const QColor colour =
                option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
            const QImage& text = list_->shown_text(
                list_->cell_start(index.row(), index.column(), CellTexts::bytes_drawn(width)),
                width, colour.rgba());
            const int top =
                option.rect.top() +
                (option.rect.height() - static_cast<int>(text.deviceIndependentSize().height())) /
                    2;
            p->drawImage(option.rect.left() + kCellMargin, top, text);
        }
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.backgroundColor =
                option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
            list_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, p, list_);
        }
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(0, list_->row_height());
    }

  private:
    ReportList* list_;
};

}  // namespace

int ReportModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : items_;
}

int ReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

Text ReportModel::cell(int item, int column) const {
    return cell_start(item, column, -1);
}

Text ReportModel::cell_start(int item, int column, qsizetype bytes) const {
    if (!source_) return columns_[static_cast<size_t>(column)][static_cast<size_t>(item)];
    const int from = source_columns_[static_cast<size_t>(column)];
    if (from < 0) return Text();
    const int key = (*keys_)[static_cast<size_t>(item)];
    return bytes < 0 ? source_->cell(key, from) : source_->cell_start(key, from, bytes);
}

void ReportModel::materialize() {
    if (!source_) return;
    for (size_t c = 0; c < columns_.size(); ++c) {
        columns_[c].clear();
        columns_[c].reserve(keys_->size());
        for (int item = 0; item < items_; ++item)
            columns_[c].push_back(cell(item, static_cast<int>(c)));
    }
    source_.reset();
    keys_.reset();
    source_columns_.clear();
}

namespace {

// A cell shows at most this many bytes of its text, followed by an ellipsis: far more than the
// widest column (or a tooltip) shows, so a question of megabytes is converted, laid out and
// drawn at the cost of a short one.
constexpr qsizetype kShownBytes = 4096;

QString shown_text(const Text& t) {
    if (t.size() <= kShownBytes) return to_qstring(t);
    qsizetype end = 0;
    while (end < kShownBytes) end += char_length_at(t.constData() + end, t.size() - end);
    return to_qstring(t.left(end)) + QChar(0x2026);
}

}  // namespace

QVariant ReportModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    if (!index.isValid() || index.row() >= items_ || index.column() >= columnCount()) return {};
    // The bytes shown_text looks at: its last character may end three bytes past the limit.
    return shown_text(cell_start(index.row(), index.column(), kShownBytes + 4));
}

QVariant ReportModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section < 0 || section >= columnCount()) return {};
    return titles_[static_cast<size_t>(section)];
}

ReportList::ReportList(QWidget* parent) : QTableView(parent), model_(new ReportModel(this)) {
    setModel(model_);
    setItemDelegate(new ReportDelegate(this));
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);  // Tab leaves the list, as it leaves any other control
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView* columns = horizontalHeader();
    columns->setStretchLastSection(false);
    columns->setMinimumSectionSize(0);
    columns->setSectionsMovable(false);
    columns->setHighlightSections(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Rows of one height: the view finds the rows on screen by arithmetic, whatever the count.
    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    QFont f = font();
    f.setFamily(QString::fromUtf8(kListFace));
    setFont(f);
    apply_font();
    walk_timer_.setInterval(0);  // whenever no event waits
    connect(&walk_timer_, &QTimer::timeout, this, &ReportList::prepare_slice);
}

int ReportList::row_height() const {
    return verticalHeader()->defaultSectionSize();
}

void ReportList::apply_font() {
    texts_.set_font(font(), devicePixelRatioF());
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

void ReportList::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) apply_font();
}

const QImage& ReportList::shown_text(const Text& text, int width, QRgb colour) const {
    if (texts_.pixel_ratio() != devicePixelRatioF()) texts_.set_font(font(), devicePixelRatioF());
    return texts_.image(text, width, colour);
}

void ReportList::prepare_glyphs() {
    auto walk = std::make_unique<GlyphWalk>();
    walk->source = model_->source_;
    walk->keys = model_->keys_;
    if (!walk->source || walk->keys->empty()) {
        walk_.reset();
        walk_timer_.stop();
        return;
    }
    for (size_t c = 0; c < model_->source_columns_.size(); ++c) {
        const int width = model_->widths_[c] - 2 * kCellMargin;
        if (model_->source_columns_[c] >= 0 && width > 0)
            walk->columns.emplace_back(model_->source_columns_[c], width);
    }
    walk_ = std::move(walk);
    walk_timer_.start();
}

void ReportList::prepare_slice() {
    QElapsedTimer slice;
    slice.start();
    GlyphWalk& walk = *walk_;
    if (walk.font != texts_.font_generation()) {  // the glyphs prepared so far are gone
        walk.font = texts_.font_generation();
        walk.row = 0;
        walk.seen.clear();
    }
    bool room = true;
    while (room && walk.row < walk.keys->size()) {
        // A row left halfway is looked at again; what it holds that is prepared costs a look-up.
        const int key = (*walk.keys)[walk.row];
        for (const auto& [column, width] : walk.columns) {
            const Text text = walk.source->cell_start(key, column, CellTexts::bytes_drawn(width));
            for (qsizetype at = 0; room && at < text.size();) {
                const int n = char_length_at(text.constData() + at, text.size() - at);
                quint32 code = 0;
                for (int i = 0; i < n; ++i) code = code << 8 | static_cast<uchar>(text[at + i]);
                const qsizetype start = at;
                at += n;
                if (walk.seen.contains(code)) continue;
                walk.seen.insert(code);
                for (const QChar c : to_qstring(text.mid(start, n)))
                    room = room && texts_.prepare(c.unicode());
                if (slice.nsecsElapsed() > kPrepareSliceNs) return;
            }
        }
        ++walk.row;
        if (slice.nsecsElapsed() > kPrepareSliceNs) return;
    }
    walk_.reset();
    walk_timer_.stop();
}

int ReportList::column_count() const {
    return model_->columnCount();
}

void ReportList::delete_column(int column) {
    const int n = column_count();
    if (column < 0 || column >= n) return;
    if (!model_->bulk_) model_->beginRemoveColumns({}, column, column);
    // Rows from a source keep their source: the column is only no longer asked for.
    if (model_->source_) model_->source_columns_.erase(model_->source_columns_.begin() + column);
    model_->columns_.erase(model_->columns_.begin() + column);
    model_->titles_.erase(model_->titles_.begin() + column);
    model_->widths_.erase(model_->widths_.begin() + column);
    if (!model_->bulk_) model_->endRemoveColumns();
    for (int c = column; c < column_count(); ++c) apply_width(c);
}

void ReportList::insert_column(const Text& title, int width) {
    const int n = column_count();
    if (!model_->bulk_) model_->beginInsertColumns({}, n, n);
    if (model_->source_) {
        model_->source_columns_.push_back(-1);  // empty in every row, as a new column is
        model_->columns_.emplace_back();
    } else {
        model_->columns_.emplace_back(static_cast<size_t>(model_->items_));
    }
    model_->titles_.push_back(to_qstring(title));
    model_->widths_.push_back(width < 0 ? 0 : width);
    if (!model_->bulk_) model_->endInsertColumns();
    apply_width(n);
}

void ReportList::apply_width(int column) {
    if (model_->bulk_) return;  // applied at end_bulk, once the view knows the columns
    const int w = model_->widths_[static_cast<size_t>(column)];
    // A zero-width column keeps its texts but is not shown.
    setColumnHidden(column, w == 0);
    if (w > 0) setColumnWidth(column, w);
}

int ReportList::column_width(int column) const {
    if (column < 0 || column >= column_count()) return 0;
    return model_->widths_[static_cast<size_t>(column)];
}

Text ReportList::column_title(int column) const {
    if (column < 0 || column >= column_count()) return Text();
    return to_text(model_->titles_[static_cast<size_t>(column)]);
}

void ReportList::delete_all_items() {
    if (!model_->bulk_) model_->beginResetModel();
    for (auto& column : model_->columns_) column = std::vector<Text>();  // memory too
    model_->source_.reset();
    model_->keys_.reset();
    model_->source_columns_.clear();
    model_->items_ = 0;
    if (!model_->bulk_) model_->endResetModel();
}

void ReportList::add_item(const Text& text) {
    add_row({text});
}

void ReportList::add_row(std::initializer_list<Text> cells) {
    const int n = column_count();
    if (n == 0) return;  // a list without columns holds no items
    model_->materialize();
    const int row = model_->items_;
    if (!model_->bulk_) model_->beginInsertRows({}, row, row);
    auto it = cells.begin();
    for (int c = 0; c < n; ++c)
        model_->columns_[static_cast<size_t>(c)].push_back(it != cells.end() ? *it++ : Text());
    ++model_->items_;
    if (!model_->bulk_) model_->endInsertRows();
}

int ReportList::number_of_items() const {
    return model_->items_;
}

void ReportList::set_item_text(int item, int column, const Text& text) {
    if (item < 0 || item >= model_->items_ || column < 0 || column >= column_count()) return;
    model_->materialize();
    model_->columns_[static_cast<size_t>(column)][static_cast<size_t>(item)] = text;
    if (!model_->bulk_) {
        QModelIndex i = model_->index(item, column);
        emit model_->dataChanged(i, i, {Qt::DisplayRole});
    }
}

Text ReportList::cell_text(int item, int column) const {
    return cell_start(item, column, -1);
}

Text ReportList::cell_start(int item, int column, qsizetype bytes) const {
    if (item < 0 || item >= model_->items_ || column < 0 || column >= column_count()) return Text();
    return model_->cell_start(item, column, bytes);
}

void ReportList::show_rows(std::shared_ptr<const RowSource> source,
                           std::shared_ptr<const std::vector<int>> keys) {
    if (!keys) keys = std::make_shared<const std::vector<int>>();
    const bool bulk = model_->bulk_;
    if (!bulk) model_->beginResetModel();
    for (auto& column : model_->columns_) column = std::vector<Text>();  // memory too
    model_->items_ = static_cast<int>(keys->size());
    model_->keys_ = std::move(keys);
    model_->source_ = std::move(source);
    model_->source_columns_.resize(model_->columns_.size());
    for (size_t c = 0; c < model_->source_columns_.size(); ++c)
        model_->source_columns_[c] = static_cast<int>(c);
    if (!bulk) {
        model_->endResetModel();
        for (int c = 0; c < column_count(); ++c) apply_width(c);
    }
}

int ReportList::current_selection() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ReportList::set_current_selection(int item) {
    if (item < 0 || item >= model_->items_) {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    QModelIndex i = model_->index(item, 0);
    selectionModel()->setCurrentIndex(
        i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
}

void ReportList::set_focus() {
    setFocus(Qt::OtherFocusReason);
}

void ReportList::begin_bulk() {
    if (model_->bulk_) return;
    model_->beginResetModel();
    model_->bulk_ = true;
}

void ReportList::end_bulk() {
    if (!model_->bulk_) return;
    model_->bulk_ = false;
    model_->endResetModel();
    for (int c = 0; c < column_count(); ++c) apply_width(c);
}

void ReportList::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    // Raised for every double-click on the list, on a row or not; the handler looks at the
    // selection itself.
    const QPoint p = event->position().toPoint();
    emit double_clicked(p.x(), p.y(), static_cast<int>(event->button()));
}
