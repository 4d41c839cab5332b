// The "答题器" page: its controls, the full refill of the question list and the search as the
// player types.
#pragma once

#include <vector>

#include "quiz/quiz_search.h"
#include "shell/app_context.h"

class ReportList;

void build_quiz_page(QWidget* page, AppContext& ctx);
// The question list 超级列表框1.
ReportList* quiz_list(const AppContext& ctx);
// Tells the player that a question could not be written, and why; what begins the message.
void report_failed_write(QWidget* parent, const QString& what, const StoreResult& result);

void fill_quiz_list(AppContext& ctx);
void search_quiz(AppContext& ctx);
void search_text_changed(AppContext& ctx);
