// The "答题器" page's handlers that change the book: add, correct (button or double-click)
// and delete the selected question.
#pragma once

#include "app_context.h"

void add_question(AppContext& ctx);
void modify_selected_question(AppContext& ctx);
// The double-click's position and button are not needed: the selection names the row.
void modify_double_clicked_question(AppContext& ctx, int x, int y, int button);
void delete_selected_question(AppContext& ctx);
