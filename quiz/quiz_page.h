// The "答题器" page: its controls, the full refill of the question list and the search as the
// player types.
#pragma once

#include <vector>

#include "quiz/quiz_search.h"
#include "shell/app_context.h"

void build_quiz_page(QWidget* page, AppContext& ctx);

void fill_quiz_list(AppContext& ctx);
void search_quiz(AppContext& ctx);
void search_text_changed(AppContext& ctx);
