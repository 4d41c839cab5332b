// 增改窗口: the modal window in which a player adds a question or corrects one.
#pragma once

#include "app_context.h"

class QDialog;

// Opens 增改窗口 modally, created anew from its layout; returns when it is gone.
void open_edit_window(AppContext& ctx);

// Fills the boxes from the row handed over in the globals when a question is being corrected.
void load_edit_window(AppContext& ctx, QDialog* window);
// 确定: adds the typed question or rewrites the one with edit_id, closes the window and
// refills the list. When the file refuses the write the player is told why and the window
// stays open with what was typed.
void save_question(AppContext& ctx, QDialog* window);
