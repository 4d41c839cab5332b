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

// The Windows edit box this file format comes from gives its line breaks as CR LF. The raw
// text is taken rather than toPlainText, which would also turn no-break spaces into spaces.
Text multi_line_text(const QPlainTextEdit* box) {
    QString raw = box->document()->toRawText();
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

QPlainTextEdit* question_box(QDialog* w) {
    return find_control<QPlainTextEdit>(w, "编辑框_问题");
}
QLineEdit* answer_box(QDialog* w) {
    return find_control<QLineEdit>(w, "编辑框_答案");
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
    // Placed after the controls so the window keeps the layout's size and not a size hint.
    window->setGeometry(50, 50, 391, 265);
    QDialog* w = window.get();
    QObject::connect(find_control<QPushButton>(w, "按钮1"), &QPushButton::clicked, w,
                     [&ctx, w] { save_question(ctx, w); });
    load_edit_window(ctx, w);
    run_modal(w);
}

void load_edit_window(AppContext& ctx, QDialog* window) {
    if (ctx.globals.edit_id.isEmpty()) return;
    question_box(window)->setPlainText(to_qstring(ctx.globals.edit_question));
    answer_box(window)->setText(to_qstring(ctx.globals.edit_answer));
}

void save_question(AppContext& ctx, QDialog* window) {
    const Text question = multi_line_text(question_box(window));
    const Text answer = to_text(answer_box(window)->text());
    StoreResult result;
    if (ctx.globals.edit_id.isEmpty()) {
        result = add_question_record(ctx.store, ctx.services.question_keys, question, answer);
    } else {
        const Correction c =
            modify_question_record(ctx.store, ctx.globals.edit_id, question, answer);
        if (!c.found) {
            // The question left the book while it was being corrected (another copy of the
            // program deleted it). Dropping the correction would lose what was typed: keep the
            // window and offer to save it as a new question instead.
            ctx.globals.edit_id = Text();
            message_box(window,
                        QStringLiteral("要修改的问题已不在题库中，可能已被删除。"
                                       "再按“确定”会把它作为新问题保存。"),
                        kMbIconWarning, QStringLiteral("友情提示"));
            return;
        }
        result = c.result;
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
