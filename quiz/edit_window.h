// 增改窗口: the modal window in which a player adds a question or corrects one, and the key
// that a new question gets.
#pragma once

#include <QDateTime>
#include <functional>

#include "shell/app_context.h"

class QDialog;

// Where a new question's key takes its moment and its random part from.
struct QuestionKeySource {
    std::function<QDateTime()> now;                // one reading of the clock
    std::function<int(int low, int high)> random;  // an integer from low to high, both included
};

// The local clock and a generator seeded once from the machine's random device.
QuestionKeySource system_key_source();
// The source save_question uses. Tests put their own in; an empty one brings the system one back.
void set_question_key_source(QuestionKeySource source);

// Year, month, day, hour, minute and second, each from its own reading of the clock and in
// decimal without leading zeros, then a random 1000-9999: 13 to 18 digits. While taken says a
// key is already in use, the random part is drawn again (and after many misses the clock is
// read again, so the loop ends even when every number of one second is used).
Text make_question_key(const QuestionKeySource& source,
                       const std::function<bool(const Text&)>& taken = {});

// Opens 增改窗口 modally, created anew from its layout; returns when it is gone.
void open_edit_window(AppContext& ctx);

// Fills the boxes from the row handed over in the globals when a question is being corrected.
void load_edit_window(AppContext& ctx, QDialog* window);
// 确定: adds the typed question or rewrites the one with edit_id, closes the window and
// refills the list. When the file refuses the write the player is told why and the window
// stays open with what was typed.
void save_question(AppContext& ctx, QDialog* window);
