// Adding, correcting and deleting questions from the "答题器" page. The selected row is handed
// to 增改窗口 through the globals edit_id, edit_question and edit_answer.
#include "quiz_edit.h"

#include <QScrollBar>

#include "edit_window.h"
#include "question_book.h"
#include "quiz_list.h"
#include "report_list.h"
#include "ui.h"

namespace {

// Copies the selected row into the globals; false (and nothing read) when no row is selected.
bool take_selected_row(AppContext& ctx) {
    ReportList* list = quiz_list(ctx);
    const int i = list->current_selection();
    if (i == -1) return false;
    ctx.globals.edit_id = list->cell_text(i, 3);
    ctx.globals.edit_question = list->cell_text(i, 1);
    ctx.globals.edit_answer = list->cell_text(i, 2);
    return true;
}

}  // namespace

void add_question(AppContext& ctx) {
    ctx.globals.edit_id = Text();
    open_edit_window(ctx);
}

void modify_selected_question(AppContext& ctx) {
    if (!take_selected_row(ctx)) {
        message_box(ctx.main_window, QStringLiteral("请选择要修改的问题呢！"), kMbIconInformation,
                    QStringLiteral("友情提示"));
        return;
    }
    open_edit_window(ctx);
}

void modify_double_clicked_question(AppContext& ctx, int, int, int) {
    modify_selected_question(ctx);
}

void delete_selected_question(AppContext& ctx) {
    if (!take_selected_row(ctx)) return;
    const Globals& g = ctx.globals;
    const StoreResult result =
        delete_question_record(ctx.store, g.edit_id, g.edit_question, g.edit_answer);
    ctx.globals.edit_id = Text();
    if (!result.ok) {
        report_failed_write(ctx.main_window, QStringLiteral("问题没有删除："), result);
    }
    // Rebuilt either way, so the list shows what the file holds. Nothing is left selected: a
    // quick second click (a double-click on del) must not delete a question the player never
    // picked. The list stays where the player was reading it.
    ReportList* list = quiz_list(ctx);
    const int scrolled = list->verticalScrollBar()->value();
    fill_quiz_list(ctx);
    list->set_current_selection(-1);
    list->verticalScrollBar()->setValue(scrolled);
}
