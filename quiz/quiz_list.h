// The question list 超级列表框1: its full refill from the quiz file and the search as the
// player types, with the search keys the page keeps between keystrokes.
#pragma once

#include "app_context.h"
#include "quiz_search.h"

class ReportList;
class QWidget;

// Books of up to this many questions have their search keys made at once, in less than a
// frame; bigger ones have them made on another thread while the player reads the list, and
// searches read the records directly until they are ready.
inline constexpr int kKeysMadeAtOnce = 10000;

// The question list of the window.
ReportList* quiz_list(const AppContext& ctx);
// The search keys kept by the "答题器" page; made on first use.
QuizSearchCache& quiz_search_cache(const AppContext& ctx);
// Whether the search keys of the current file are ready.
bool quiz_keys_ready(AppContext& ctx);
// Up to how many questions the keys are made at once rather than on another thread (tests).
void set_keys_made_at_once(const AppContext& ctx, int questions);

void fill_quiz_list(AppContext& ctx);
void search_quiz(AppContext& ctx);
void search_text_changed(AppContext& ctx);
