// The "答题器" page: its controls, the full refill of the question list and the search as the
// player types.
#pragma once

#include <vector>

#include "shell/app_context.h"

// The quiz record file's fields, in field order.
const std::vector<Text>& quiz_fields();

void build_quiz_page(QWidget* page, AppContext& ctx);

void fill_quiz_list(AppContext& ctx);
void search_quiz(AppContext& ctx);
void search_text_changed(AppContext& ctx);
