// Windows and their controls built from layout tables, found again by window and name, plus
// the one seam through which message boxes and modal windows pass (so tests can answer them).
#pragma once

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QTabBar>
#include <QWidget>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "record_store.h"

class QDialog;

// A tab control whose pages cover the whole control, tab bar included, so that the positions
// of a page's controls are relative to the tab control itself, as the layouts store them.
// A page the player turns to gives the focus back to the control that held it when the page
// was left; on a first visit to its first tab stop that is not a read-only box, or to nothing.
// So no box shows a focus frame before the player touches it, and no key goes to a control of
// a page no longer shown.
class TabControl : public QWidget {
    Q_OBJECT
  public:
    explicit TabControl(QWidget* parent = nullptr);
    QWidget* add_page(const QString& caption);
    int count() const { return static_cast<int>(pages_.size()); }
    QWidget* page(int index) const;
    int current_index() const { return bar_->currentIndex(); }
    void set_current_index(int index) { bar_->setCurrentIndex(index); }
    QTabBar* bar() const { return bar_; }

  signals:
    void current_changed(int index);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void show_page(int index);
    void place_focus(int index);
    QTabBar* bar_;
    std::vector<QWidget*> pages_;
    std::vector<QPointer<QWidget>> page_focus_;  // per page, the control that held the focus
    int shown_index_ = -1;
};

// A label that draws its lines one below the other at a fixed step of the character height,
// so a framed card of full-width and half-width characters keeps its straight edges. When it
// wraps, a line ends before the character that would pass the label's width, and spaces take
// their room as in a Windows static control: only the one space at a break is dropped, so a
// run of spaces leaves a gap down a narrow strip (where another label stands).
class ExtLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
    // The lines as drawn, top to bottom.
    QStringList lines() const;
    // The distance from one line to the next.
    int line_step() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A face in which a full-width character is exactly two half-width characters wide, for texts
// that line up with spaces (the about card, the thanks strips).
inline constexpr const char* kEvenWidthFace = "Noto Sans Mono CJK SC";

enum class ControlKind {
    Label,
    ExtLabel,  // a label that keeps line breaks and spaces, and may take a face of its own
    GroupBox,
    EditBox,
    MultiLineEdit,
    Button,
    ImageButton,
    HyperlinkBox,
    ReportList,
    PictureBox,
    PictureButton,  // a button showing a picture and a caption
    PictureTable,   // a grid whose cells hold pictures
};

enum ControlFlag : unsigned {
    kCentred = 1u << 0,
    kWrap = 1u << 1,
    kHidden = 1u << 2,
    kSunken = 1u << 3,
    kTabStop = 1u << 4,  // Tab reaches it (edit boxes without it take the focus from a click)
    kBorder = 1u << 5,   // a single-line border
    kReadOnly = 1u << 6,
};

inline constexpr QRgb kBlack = qRgb(0, 0, 0);

// One row of a layout table: where a control stands, what it says and how it looks.
// Positions are relative to the parent (the page, or the group box named in parent).
struct ControlSpec {
    const char* name;
    ControlKind kind;
    int left, top, width, height;
    const char* caption = "";      // UTF-8 in the source
    const char* parent = nullptr;  // a group box of the same table, or null for the page
    int font_px = 0;               // character height in pixels; 0 keeps the default font
    int weight = 400;              // 400 normal, 700 bold
    QRgb colour = qRgb(0, 0, 0);   // text colour
    unsigned flags = 0;
    const char* face = nullptr;                     // font family; null keeps the default family
    const char* picture = nullptr;                  // resource path of a button's picture
    const char* address = nullptr;                  // a hyperlink box's address
    std::optional<QRgb> background = std::nullopt;  // none keeps the default background
    // Placement of the text; none keeps the kind's own (kCentred centres it both ways).
    Qt::Alignment align = {};
    int column_width = 0;  // a picture grid's column width; 0 keeps its default
};

// Creates every control of the table on page, with its name as object name.
void build_controls(QWidget* page, std::span<const ControlSpec> table);

// The colour of a single-line border: the line a plain frame takes in the system's palette,
// the same for every control whatever its own text colour.
QColor frame_line_colour(const QWidget* control);

// A box or label is handed at most this many bytes of a value to draw, ending on a whole
// character and followed by an ellipsis when the value is longer: far more than any control
// shows, so a value of megabytes costs no more to show than a short one.
inline constexpr qsizetype kShownValueBytes = 4096;
// What a box or label is handed to draw of value: its start, bounded as above, with a NUL
// byte drawn as a space (the value is shown whole past it, alike in boxes and labels).
QString shown_value(const Text& value);
// Fills a box a handler writes, showing text from its first character: a text wider than
// the box shows its start, not its end.
void set_box_text(QLineEdit* box, const QString& text);

// The control of a window (or page) by its name in the layout; null when there is none.
template <class T>
T* find_control(const QWidget* window, const char* name) {
    return window->findChild<T*>(QString::fromUtf8(name));
}

// The object of type T that owner keeps among its children, made on first use: state that
// belongs to a control lives and goes with it.
template <class T>
T* kept_child(QObject* owner) {
    for (QObject* child : owner->children())
        if (auto* kept = dynamic_cast<T*>(child)) return kept;
    return new T(owner);
}

// Tells the player that a write failed and why, in Chinese; what begins the message, and the
// store's own reason follows as its detail.
void report_failed_write(QWidget* parent, const QString& what, const StoreResult& result);

// Message box flags as the pages pass them.
enum MessageBoxFlags : int {
    kMbOk = 0,
    kMbIconError = 16,
    kMbIconWarning = 48,
    kMbIconInformation = 64,
};

struct MessageBoxCall {
    QString text;
    QString title;
    int flags;
};

// Shows a modal message box and returns when the user closed it.
void message_box(QWidget* parent, const QString& text, int flags, const QString& title = {});

// Tests answer message boxes here instead of a person: while a hook is set, message_box calls
// it and shows nothing. Pass an empty function to remove it.
void set_message_box_hook(std::function<void(const MessageBoxCall&)> hook);

// Runs a window modally; returns when it is closed. While a modal hook is set it is called
// with the window once the modal loop runs, so a test can fill it in and press its buttons.
void run_modal(QDialog* dialog);
void set_modal_hook(std::function<void(QDialog*)> hook);
