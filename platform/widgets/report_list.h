// A report-style list: titled columns with widths, items whose first cell is the item text,
// a selection (-1 for none) and a double-click event. Model/view with rows of one fixed height
// and cells drawn from texts shaped once, so a list of 100,000 rows is refilled and painted in
// time proportional to the rows on screen.
#pragma once

#include <QAbstractTableModel>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <memory>
#include <vector>

#include "cell_texts.h"
#include "text.h"

// Rows that a list shows without holding their texts: the list keeps one key per item and
// asks the source for a cell's text when it is shown or read.
class RowSource {
  public:
    virtual ~RowSource() = default;
    virtual Text cell(int key, int column) const = 0;
    // At least the first `bytes` bytes of the cell (all of it when shorter), for drawing: a
    // source whose texts are not shared may give only those, so a question of megabytes is
    // not copied to show its start.
    virtual Text cell_start(int key, int column, qsizetype bytes) const {
        (void)bytes;
        return cell(key, column);
    }
};

class ReportModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

  private:
    friend class ReportList;
    std::vector<QString> titles_;
    std::vector<int> widths_;
    Text cell(int item, int column) const;
    // At least the first bytes of the cell; all of it when bytes is negative.
    Text cell_start(int item, int column, qsizetype bytes) const;
    // Turns source rows into held texts before an item is changed one by one.
    void materialize();

    // Column by column, so a column comes and goes without touching the others.
    std::vector<std::vector<Text>> columns_;
    std::shared_ptr<const RowSource> source_;  // when set, the items are keys_ into it
    std::shared_ptr<const std::vector<int>> keys_;
    std::vector<int> source_columns_;  // each column's column in the source; -1: none
    int items_ = 0;
    bool bulk_ = false;
};

// The face the lists show their texts in: shipped with the program and holding the Chinese
// characters and Latin letters alike, so no glyph has to be looked for in another face.
inline constexpr const char* kListFace = "Noto Sans CJK SC";

class ReportList : public QTableView {
    Q_OBJECT
  public:
    explicit ReportList(QWidget* parent = nullptr);
    // The height of every row, from the font.
    int row_height() const;
    // A cell's text as drawn in width pixels in the colour: one line, cut short with an
    // ellipsis when it does not fit. Shaped and drawn once, then kept while it is shown.
    const QImage& shown_text(const Text& text, int width, QRgb colour) const;

    int column_count() const;
    void delete_column(int column);
    void insert_column(const Text& title, int width);
    int column_width(int column) const;
    Text column_title(int column) const;

    void delete_all_items();
    void add_item(const Text& text);
    int number_of_items() const;
    void set_item_text(int item, int column, const Text& text);
    Text cell_text(int item, int column) const;
    // The start of a cell's text, at least its first `bytes` bytes (all of it when bytes is
    // negative): what drawing it needs.
    Text cell_start(int item, int column, qsizetype bytes) const;

    int current_selection() const;
    void set_current_selection(int item);
    void set_focus();

    // Between begin_bulk and end_bulk the view is told of the changes once, at the end:
    // emptying and refilling the list then costs one reset instead of one signal per row.
    void begin_bulk();
    void end_bulk();
    // Appends an item with all its cells at once (cells beyond the columns are dropped).
    void add_row(std::initializer_list<Text> cells);
    // Replaces every item with one item per key, whose texts the source gives: a list of
    // 100,000 rows is shown without copying a text, nor the keys, which the caller may keep
    // too. The selection is cleared.
    void show_rows(std::shared_ptr<const RowSource> source,
                   std::shared_ptr<const std::vector<int>> keys);

    // Draws the glyphs of the rows now shown ahead of need, in slices of a few milliseconds
    // whenever the program has nothing else to do: the rows that a search shows later are then
    // drawn without a glyph of their own. The first glyph of a character costs tens of
    // microseconds, a screen of rows of new characters some milliseconds. Goes on over these
    // rows whatever the list shows meanwhile, until every row is looked at or the kept glyphs
    // are full; a later call starts again over the rows shown then.
    void prepare_glyphs();
    // Whether prepare_glyphs still has rows to look at.
    bool preparing_glyphs() const { return walk_ != nullptr; }
    // The glyphs kept for drawing.
    qsizetype glyph_count() const { return texts_.glyph_count(); }

  signals:
    void double_clicked(int x, int y, int button);

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void apply_width(int column);
    void apply_font();
    void prepare_slice();
    ReportModel* model_;

    mutable CellTexts texts_;

    // The rows prepare_glyphs walks and how far it is.
    struct GlyphWalk {
        std::shared_ptr<const RowSource> source;
        std::shared_ptr<const std::vector<int>> keys;
        std::vector<std::pair<int, int>> columns;  // source column and text width, when shown
        size_t row = 0;
        QSet<quint32> seen;  // characters already prepared, by their bytes
        int font = -1;       // the font_generation they were prepared in
    };
    std::unique_ptr<GlyphWalk> walk_;
    QTimer walk_timer_;
};
