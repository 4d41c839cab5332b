// 增改窗口: its layout, filling it from the selected row, and storing what the player typed.
#include "edit_window.h"

#include <QDialog>
#include <QFontDatabase>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "question_book.h"
#include "quiz_list.h"
#include "ui.h"

namespace {

// clang-format off
const ControlSpec kEditWindow[] = {
    {.name = "标签1", .kind = ControlKind::Label, .left = 96, .top = 16, .width = 176, .height = 24,
     .caption = "增加/修改问题", .font_px = 21, .weight = 400, .colour = kBlack, .flags = kCentred},
    {.name = "问题", .kind = ControlKind::Label, .left = 24, .top = 72, .width = 32, .height = 24,
     .caption = "问题", .colour = kBlack},
    {.name = "编辑框_问题", .kind = ControlKind::MultiLineEdit, .left = 80, .top = 52, .width = 280,
     .height = 64, .colour = kBlack, .flags = kSunken | kTabStop},
    {.name = "答案", .kind = ControlKind::Label, .left = 24, .top = 132, .width = 32, .height = 24,
     .caption = "答案", .colour = kBlack},
    {.name = "编辑框_答案", .kind = ControlKind::EditBox, .left = 80, .top = 128, .width = 280,
     .height = 32, .flags = kTabStop},
    {.name = "按钮1", .kind = ControlKind::Button, .left = 152, .top = 176, .width = 88, .height = 40,
     .caption = "确定", .flags = kTabStop},
};
// clang-format on

// The title is drawn in 微软雅黑 where the machine has it; elsewhere in a simplified-Chinese
// face, so the characters keep their size instead of falling back glyph by glyph.
QString title_face() {
    const QStringList all = QFontDatabase::families();
    for (const char* name : {"微软雅黑", "Microsoft YaHei"})
        if (all.contains(QString::fromUtf8(name))) return QString::fromUtf8(name);
    const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    for (const char* name : {"Noto Sans CJK SC", "Source Han Sans SC", "WenQuanYi Micro Hei"})
        if (chinese.contains(QString::fromUtf8(name))) return QString::fromUtf8(name);
    return chinese.isEmpty() ? QString() : chinese.first();
}

// The Windows edit box this file format comes from gives the line breaks typed into it as
// CR LF. The raw text is taken rather than toPlainText, which would also turn no-break spaces
// into spaces.
Text typed_text(const QString& raw) {
    QString out;
    out.reserve(raw.size());
    for (QChar c : raw) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            out += QStringLiteral("\r\n");
        else
            out += c;
    }
    return to_text(out);
}

// The question box shows a stored text with each of its line breaks (CR LF, LF or a lone CR)
// as one paragraph break, which says nothing of the form it had. So the box's text is taken
// apart against the stored text: what the player left as it was keeps its stored bytes, and
// only what was typed takes the CR LF form.
Text box_value(const Text& stored, const QString& shown, const QString& now) {
    if (now == shown) return stored;
    const QString s = to_qstring(stored);
    // at[i]: where the stored text's part for the box's character i begins.
    std::vector<qsizetype> at;
    at.reserve(static_cast<size_t>(s.size()) + 1);
    QString expected;
    expected.reserve(s.size());
    for (qsizetype i = 0; i < s.size();) {
        at.push_back(i);
        const QChar c = s[i];
        const bool crlf = c == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n';
        // The characters QTextDocument starts a new paragraph at.
        const bool paragraph = crlf || c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator ||
                               c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1;
        expected += paragraph ? QChar(QChar::ParagraphSeparator) : c;
        i += crlf ? 2 : 1;
    }
    at.push_back(s.size());
    // A stored text the box did not show as expected, or that is no clean GBK, is taken as the
    // box shows it.
    if (expected != shown || to_text(s) != stored) return typed_text(now);

    const qsizetype most = std::min(shown.size(), now.size());
    qsizetype head = 0;
    while (head < most && shown[head] == now[head]) ++head;
    if (head > 0 && shown[head - 1].isHighSurrogate()) --head;
    qsizetype tail = 0;
    while (tail < most - head && shown[shown.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    if (tail > 0 && shown[shown.size() - tail].isLowSurrogate()) --tail;
    return to_text(s.left(at[static_cast<size_t>(head)])) +
           typed_text(now.mid(head, now.size() - head - tail)) +
           to_text(s.mid(at[static_cast<size_t>(shown.size() - tail)]));
}

QPlainTextEdit* question_box(QDialog* w) {
    return find_control<QPlainTextEdit>(w, "编辑框_问题");
}
QLineEdit* answer_box(QDialog* w) {
    return find_control<QLineEdit>(w, "编辑框_答案");
}

// What one opening of the window started from: the texts handed over, the boxes as they showed
// them, and the version of the question being corrected.
class EditSession : public QObject {
  public:
    using QObject::QObject;
    Text stored_question, stored_answer;
    QString shown_question, shown_answer;
    QuestionVersion base;

    Text question(QDialog* w) const {
        return box_value(stored_question, shown_question, question_box(w)->document()->toRawText());
    }
    Text answer(QDialog* w) const {
        const QString now = answer_box(w)->text();
        return now == shown_answer ? stored_answer : to_text(now);
    }
    bool question_changed(QDialog* w) const {
        return question_box(w)->document()->toRawText() != shown_question;
    }
    bool answer_changed(QDialog* w) const { return answer_box(w)->text() != shown_answer; }
};

EditSession* session_of(QDialog* w) {
    return kept_child<EditSession>(w);
}

}  // namespace

void open_edit_window(AppContext& ctx) {
    auto window = std::make_unique<QDialog>(ctx.main_window);
    window->setObjectName(QStringLiteral("增改窗口"));
    window->setWindowTitle(QStringLiteral("增改窗口"));
    window->setWindowIcon(QIcon(QStringLiteral(":/icon.ico")));
    build_controls(window.get(), kEditWindow);
    if (auto* title = find_control<QLabel>(window.get(), "标签1")) {
        QFont f = title->font();
        const QString face = title_face();
        if (!face.isEmpty()) f.setFamily(face);
        title->setFont(f);
    }
    // Placed after the controls so the window keeps the layout's size and not a size hint. Its
    // controls stand at fixed places, so it is never resized or maximized; being modal, it is
    // not minimized either (that would hide 主窗口 with it).
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setFixedSize(391, 265);
    window->setGeometry(50, 50, 391, 265);
    QDialog* w = window.get();
    QObject::connect(find_control<QPushButton>(w, "按钮1"), &QPushButton::clicked, w,
                     [&ctx, w] { save_question(ctx, w); });
    load_edit_window(ctx, w);
    run_modal(w);
}

void load_edit_window(AppContext& ctx, QDialog* window) {
    EditSession* session = session_of(window);
    if (ctx.globals.edit_id.isEmpty()) return;
    const Globals& g = ctx.globals;
    question_box(window)->setPlainText(to_qstring(g.edit_question));
    set_box_text(answer_box(window), to_qstring(g.edit_answer));
    session->stored_question = g.edit_question;
    session->stored_answer = g.edit_answer;
    session->shown_question = question_box(window)->document()->toRawText();
    session->shown_answer = answer_box(window)->text();
    // The version this correction replaces, and no other.
    session->base = find_question_version(ctx.store, g.edit_id, g.edit_question, g.edit_answer);
}

void save_question(AppContext& ctx, QDialog* window) {
    EditSession* session = session_of(window);
    const Text question = session->question(window);
    const Text answer = session->answer(window);
    StoreResult result;
    if (ctx.globals.edit_id.isEmpty()) {
        result = add_question_record(ctx.store, ctx.services.question_keys, question, answer);
    } else {
        QuestionChanges changes;
        if (session->question_changed(window)) changes.question = question;
        if (session->answer_changed(window)) changes.answer = answer;
        const Correction c = modify_question_record(ctx.store, session->base, changes);
        switch (c.outcome) {
            case Correction::Outcome::gone:
                // The question left the book while it was being corrected (another copy of
                // the program deleted it). Dropping the correction would lose what was typed:
                // keep the window and offer to save it as a new question instead. The list
                // stops showing the question at once.
                ctx.globals.edit_id = Text();
                fill_quiz_list(ctx);
                message_box(window,
                            QStringLiteral("要修改的问题已不在题库中，可能已被删除。"
                                           "再按“确定”会把它作为新问题保存。"),
                            kMbIconWarning, QStringLiteral("友情提示"));
                return;
            case Correction::Outcome::changed:
                // Someone else corrected it meanwhile. The list now shows their version; the
                // player decides: 确定 again writes what was typed over it, closing the
                // window keeps theirs.
                session->base = QuestionVersion{.found = true, .as_shown = true, .record = c.now};
                fill_quiz_list(ctx);
                message_box(
                    window,
                    QStringLiteral("要修改的问题在你修改期间已被改动（列表里是现在的内容）。"
                                   "再按“确定”会用你输入的内容覆盖它，"
                                   "关闭窗口则保留现在的内容。"),
                    kMbIconWarning, QStringLiteral("友情提示"));
                return;
            case Correction::Outcome::failed:
            case Correction::Outcome::saved:
                result = c.result;
                break;
        }
    }
    if (!result.ok) {
        // What was typed stays in the window, so the player can try again or copy it out.
        report_failed_write(window, QStringLiteral("问题没有保存："), result);
        return;
    }
    ctx.globals.edit_id = Text();
    window->done(QDialog::Accepted);
    fill_quiz_list(ctx);
}
