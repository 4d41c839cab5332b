// The question list 超级列表框1: its full refill from the quiz file and the search as the
// player types, with the search keys the page keeps between keystrokes.
#pragma once

#include "app_context.h"
#include "quiz_search.h"

class ReportList;
class QWidget;

// The question list of the window.
ReportList* quiz_list(const AppContext& ctx);
// The search keys kept by the "答题器" page; made on first use.
QuizSearchCache& quiz_search_cache(const AppContext& ctx);

void fill_quiz_list(AppContext& ctx);
void search_quiz(AppContext& ctx);
void search_text_changed(AppContext& ctx);
