// Qt widgets for the controls of the layout tables, and the message-box and modal seams.
#include "ui.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>
#include <QToolButton>
#include <limits>

#include "picture_table.h"
#include "report_list.h"

namespace {

// A function-local static, so the hook starts empty and exists before any caller sets it;
// message_box tests it on every call.
std::function<void(const MessageBoxCall&)>& message_hook() {
    static std::function<void(const MessageBoxCall&)> hook;
    return hook;
}

// Same pattern as message_hook: empty until set_modal_hook, and read by run_modal each time a
// window opens.
std::function<void(QDialog*)>& modal_hook() {
    static std::function<void(QDialog*)> hook;
    return hook;
}

// A button whose picture covers its face: the caption stays its text (for the accessibility
// name and for code that reads it) but is not drawn, as with a picture button on Windows.
class PictureButton : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    // Draws the normal push-button face through the style, but with the caption cleared from the
    // option, so only frame and icon are painted while text() still returns the caption.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
    }
};

// A label with a single-line border drawn in the frame line colour rather than its text
// colour, in which a plain frame would draw it.
class FramedLabel : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    // The base paint runs first, so these strips land on top of the frame it drew.
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (frameWidth() <= 0) return;
        // The same lines again, over those the frame drew in the text colour.
        QPainter painter(this);
        const QColor line = frame_line_colour(this);
        const QRect r = rect();
        const int w = frameWidth();
        // The four strips are each w pixels thick along the rectangle's edges; e.g. for a 100×30
        // label with w = 1, the bottom strip fills row 29 (bottom() is height − 1) and the right
        // strip fills column 99.
        painter.fillRect(r.left(), r.top(), r.width(), w, line);
        painter.fillRect(r.left(), r.bottom() - w + 1, r.width(), w, line);
        painter.fillRect(r.left(), r.top(), w, r.height(), line);
        painter.fillRect(r.right() - w + 1, r.top(), w, r.height(), line);
    }
};

// Only the kind-specific setup is done here; name, geometry, font, colours, focus, alignment,
// border and visibility are applied afterwards by build_controls, so a choice here (like a label's
// alignment) can be overridden there.
QWidget* make_widget(const ControlSpec& s, QWidget* parent) {
    const QString caption = QString::fromUtf8(s.caption);
    switch (s.kind) {
        case ControlKind::ExtLabel: {
            auto* l = new ExtLabel(caption, parent);
            l->setTextFormat(Qt::PlainText);
            l->setWordWrap((s.flags & kWrap) != 0);
            return l;
        }
        case ControlKind::Label:
        case ControlKind::PictureBox: {
            // kBorder picks FramedLabel; build_controls later also gives it a Box | Plain frame,
            // which supplies the frameWidth the repaint uses.
            auto* l = (s.flags & kBorder) ? new FramedLabel(caption, parent)
                                          : new QLabel(caption, parent);
            l->setTextFormat(Qt::PlainText);
            l->setWordWrap((s.flags & kWrap) != 0);
            l->setAlignment((s.flags & kCentred) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
            return l;
        }
        case ControlKind::PictureButton: {
            auto* b =
                s.picture ? new PictureButton(caption, parent) : new QPushButton(caption, parent);
            // Only a button with a picture becomes a PictureButton, so one without keeps its
            // caption drawn. The icon is 3 pixels smaller each way than the control, e.g. 40×30
            // gives 37×27; std::max keeps tiny sizes at 0.
            if (s.picture) {
                b->setIcon(QIcon(QString::fromUtf8(s.picture)));
                // The picture fills the button but for its frame.
                b->setIconSize(QSize(std::max(0, s.width - 3), std::max(0, s.height - 3)));
            }
            return b;
        }
        case ControlKind::PictureTable: {
            auto* t = new PictureTable(parent);
            if (s.column_width > 0) t->set_column_width(s.column_width);
            return t;
        }
        case ControlKind::GroupBox:
            return new QGroupBox(caption, parent);
        case ControlKind::EditBox: {
            auto* e = new QLineEdit(parent);
            // A box holds whatever text it is given, however long: Qt's default limit of
            // 32,767 characters would cut a stored text that is only shown and saved again.
            e->setMaxLength(std::numeric_limits<int>::max());
            e->setText(caption);
            e->setFrame(true);
            e->setReadOnly((s.flags & kReadOnly) != 0);
            return e;
        }
        case ControlKind::MultiLineEdit: {
            auto* e = new QPlainTextEdit(caption, parent);
            e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            e->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
            // Tab leaves the box instead of inserting a tab character, so it behaves like the
            // other tab stops.
            e->setTabChangesFocus(true);
            e->setReadOnly((s.flags & kReadOnly) != 0);
            return e;
        }
        case ControlKind::Button:
            return new QPushButton(caption, parent);
        case ControlKind::ImageButton: {
            auto* b = new QToolButton(parent);
            b->setAutoRaise(true);
            if (s.picture) {
                b->setIcon(QIcon(QString::fromUtf8(s.picture)));
                // Unlike PictureButton the icon takes the control's full size, since an
                // auto-raised tool button draws no frame around it.
                b->setIconSize(QSize(s.width, s.height));
            }
            return b;
        }
        case ControlKind::HyperlinkBox: {
            auto* l = new QLabel(parent);
            QString address = QString::fromUtf8(s.address ? s.address : "");
            l->setTextFormat(Qt::RichText);
            // Both parts are HTML-escaped before going into the rich-text anchor, so a caption or
            // address containing < or & is shown as text rather than read as markup.
            l->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                           .arg(address.toHtmlEscaped(), caption.toHtmlEscaped()));
            l->setOpenExternalLinks(true);
            l->setTextInteractionFlags(Qt::TextBrowserInteraction);
            return l;
        }
        case ControlKind::ReportList:
            return new ReportList(parent);
    }
    return nullptr;
}

}  // namespace

TabControl::TabControl(QWidget* parent) : QWidget(parent), bar_(new QTabBar(this)) {
    bar_->setDrawBase(true);
    bar_->setExpanding(false);
    // Order matters: shown_index_ still names the page being left when its focus is saved, and it
    // is only updated after the new page is shown and focused.
    connect(bar_, &QTabBar::currentChanged, this, [this](int index) {
        // The page being left keeps its focus, for when the player comes back to it.
        if (QWidget* left = page(shown_index_)) {
            QWidget* focus = window()->focusWidget();
            page_focus_[static_cast<size_t>(shown_index_)] =
                focus && left->isAncestorOf(focus) ? focus : nullptr;
        }
        // The page is made visible before place_focus, so the control it picks can actually take
        // the focus.
        show_page(index);
        place_focus(index);
        shown_index_ = index;
        emit current_changed(index);
    });
}

// The page and its focus slot are added before addTab because adding the first tab makes the bar
// emit currentChanged, and the handler then indexes page_focus_ for the new index.
QWidget* TabControl::add_page(const QString& caption) {
    auto* page = new QWidget(this);
    page->setGeometry(0, 0, width(), height());
    pages_.push_back(page);
    page_focus_.emplace_back();
    bar_->addTab(caption);
    bar_->adjustSize();
    // Pages cover the whole control, so the bar is raised each time to stay drawn above them.
    bar_->raise();
    shown_index_ = bar_->currentIndex();
    show_page(shown_index_);
    return page;
}

QWidget* TabControl::page(int index) const {
    // Out-of-range indices, including the -1 the bar reports when it has no tabs, give null.
    return index >= 0 && index < count() ? pages_[static_cast<size_t>(index)] : nullptr;
}

void TabControl::show_page(int index) {
    for (int i = 0; i < count(); ++i) pages_[static_cast<size_t>(i)]->setVisible(i == index);
    bar_->raise();
}

void TabControl::place_focus(int index) {
    QWidget* shown = page(index);
    // A remembered control is used only if it still exists (QPointer), would be visible with the
    // page and is enabled; otherwise the focus chain is walked from the page.
    if (!shown) return;
    if (QWidget* kept = page_focus_[static_cast<size_t>(index)];
        kept && kept->isVisibleTo(shown) && kept->isEnabled()) {
        kept->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The walk takes the first descendant in focus-chain order that Tab can reach, skipping
    // read-only line edits; it stops when the chain comes back to the page.
    for (QWidget* w = shown->nextInFocusChain(); w && w != shown; w = w->nextInFocusChain()) {
        if (!shown->isAncestorOf(w) || !w->isVisibleTo(shown) || !w->isEnabled()) continue;
        if (!(w->focusPolicy() & Qt::TabFocus)) continue;
        if (auto* box = qobject_cast<QLineEdit*>(w); box && box->isReadOnly()) continue;
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
    // With no candidate, focus held anywhere inside the tab control is dropped, so keys do not
    // reach a control on a hidden page.
    if (QWidget* focus = window()->focusWidget(); focus && isAncestorOf(focus)) focus->clearFocus();
}

void TabControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (QWidget* p : pages_) p->setGeometry(0, 0, width(), height());
}

int ExtLabel::line_step() const {
    // With a pixel size set the step is one more than it, e.g. font_px 12 gives 13; otherwise the
    // font metrics' height is used.
    return font().pixelSize() > 0 ? font().pixelSize() + 1 : QFontMetrics(font()).height();
}

QStringList ExtLabel::lines() const {
    // Breaks are only CR LF pairs; a lone LF stays inside a line.
    const QStringList given = text().split(QStringLiteral("\r\n"));
    if (!wordWrap()) return given;
    const QFontMetrics fm(font());
    const int room = contentsRect().width();
    QStringList out;
    for (const QString& line : given) {
        QString current;
        int used = 0;
        for (qsizetype at = 0; at < line.size();) {
            // A character beyond the first plane comes as two code units; keep them together.
            const qsizetype n = line.at(at).isHighSurrogate() && at + 1 < line.size() ? 2 : 1;
            const QString ch = line.mid(at, n);
            at += n;
            const int advance = fm.horizontalAdvance(ch);
            // A character that would pass the width starts a new line, e.g. room 100 with 12-pixel
            // characters fits eight (96) and the ninth (108) goes down. The non-empty check lets a
            // character wider than the label still stand alone on its line.
            if (!current.isEmpty() && used + advance > room) {
                out << current;
                current.clear();
                used = 0;
                if (ch == QLatin1String(" ")) continue;  // the space at the break
            }
            current += ch;
            used += advance;
        }
        out << current;
    }
    return out;
}

// Lines go one below the other from a first baseline one ascent below the top, at line_step
// spacing; alignment and the base QLabel painting are not used.
void ExtLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    int y = area.top() + QFontMetrics(font()).ascent();
    for (const QString& line : lines()) {
        painter.drawText(area.left(), y, line);
        y += line_step();
    }
}

void build_controls(QWidget* page, std::span<const ControlSpec> table) {
    for (const ControlSpec& s : table) {
        // A named parent is searched among controls already created on page, so a group box has to
        // come before its children in the table; a missing one falls back to the page.
        QWidget* parent = s.parent ? find_control<QWidget>(page, s.parent) : page;
        if (!parent) parent = page;
        QWidget* w = make_widget(s, parent);
        w->setObjectName(QString::fromUtf8(s.name));
        w->setGeometry(s.left, s.top, s.width, s.height);
        QFont f = w->font();
        if (s.face) f.setFamily(QString::fromUtf8(s.face));
        if (s.font_px > 0) f.setPixelSize(s.font_px);
        // The table's weight goes straight into QFont::Weight, whose scale (400 normal, 700 bold)
        // it shares.
        f.setWeight(static_cast<QFont::Weight>(s.weight));
        w->setFont(f);
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, QColor(s.colour));
        p.setColor(QPalette::Text, QColor(s.colour));
        w->setPalette(p);
        // Tab stops are exactly the rows that say so; a control that is none still takes the
        // focus from a click when its kind does (an edit box, a list), as it would on Windows.
        w->setFocusPolicy((s.flags & kTabStop)
                              ? Qt::StrongFocus
                              : static_cast<Qt::FocusPolicy>(w->focusPolicy() & ~Qt::TabFocus));
        if (s.background) {
            // The palette p already carries the text colours set above, so setting it again keeps
            // them.
            p.setColor(QPalette::Window, QColor(*s.background));
            p.setColor(QPalette::Base, QColor(*s.background));
            w->setPalette(p);
            w->setAutoFillBackground(true);
        }
        if (s.align) {
            if (auto* l = qobject_cast<QLabel*>(w)) l->setAlignment(s.align);
            if (auto* e = qobject_cast<QLineEdit*>(w)) e->setAlignment(s.align);
        }
        if (s.flags & kBorder) {
            // QLabel and QPlainTextEdit both derive from QFrame, so either kind gets the plain
            // box, replacing the sunken panel make_widget gave a multi-line box.
            if (auto* frame = qobject_cast<QFrame*>(w))
                frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        }
        if (s.flags & kHidden) w->setVisible(false);
    }
}

QColor frame_line_colour(const QWidget* control) {
    // Taken from the application palette for the control's class, not from the control's own
    // palette, so the row's text colour never changes the border.
    return QApplication::palette(control).color(QPalette::WindowText);
}

QString shown_value(const Text& value) {
    // Whole characters only, so the cut never leaves half of one.
    QString shown = value.size() <= kShownValueBytes
                        ? to_qstring(value)
                        : to_qstring(cut_to_whole_characters(value, kShownValueBytes)) + QChar(0x2026);
    shown.replace(QChar(0), QLatin1Char(' '));
    return shown;
}

void set_box_text(QLineEdit* box, const QString& text) {
    box->setText(text);
    // Moving the cursor to 0 scrolls a line edit back to its start after setText leaves it at the
    // end.
    box->setCursorPosition(0);
}

void report_failed_write(QWidget* parent, const QString& what, const StoreResult& result) {
    // Without an error text from the store the fixed fallback follows what; a detail, when
    // present, goes on its own paragraph.
    QString text = what + (result.error.isEmpty() ? QStringLiteral("写入失败") : result.error);
    if (!result.detail.isEmpty()) text += QStringLiteral("\n\n详细原因：") + result.detail;
    message_box(parent, text, kMbIconError, QStringLiteral("友情提示"));
}

void message_box(QWidget* parent, const QString& text, int flags, const QString& title) {
    if (message_hook()) {
        message_hook()(MessageBoxCall{text, title, flags});
        return;
    }
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The mask keeps bits 0x70, where the icon flags live: e.g. 48 (0x30) gives Warning and 0
    // gives no icon.
    switch (flags & 0x70) {
        case kMbIconError:
            icon = QMessageBox::Critical;
            break;
        case kMbIconWarning:
            icon = QMessageBox::Warning;
            break;
        case kMbIconInformation:
            icon = QMessageBox::Information;
            break;
        default:
            break;
    }
    // An empty title is replaced by a single space.
    QMessageBox box(icon, title.isEmpty() ? QStringLiteral(" ") : title, text, QMessageBox::Ok,
                    parent);
    box.exec();
}

void set_message_box_hook(std::function<void(const MessageBoxCall&)> hook) {
    message_hook() = std::move(hook);
}

void run_modal(QDialog* dialog) {
    if (modal_hook()) {
        // The hook is copied, so a later set_modal_hook does not change what this window gets. The
        // timer fires once exec's event loop runs, and is dropped if the dialog is destroyed
        // first.
        auto hook = modal_hook();
        QTimer::singleShot(0, dialog, [dialog, hook] { hook(dialog); });
    }
    dialog->exec();
}

void set_modal_hook(std::function<void(QDialog*)> hook) {
    modal_hook() = std::move(hook);
}
