// The "答题器" page: its controls and the handlers bound to them. The list routines are in
// quiz_list.h, the editing handlers in quiz_edit.h.
#pragma once

#include "app_context.h"
#include "quiz_list.h"

class QWidget;

void build_quiz_page(QWidget* page, AppContext& ctx);
