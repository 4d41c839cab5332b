// The "阵法" page: eleven formation buttons and the nine-level table of the picked formation,
// read from the current record file (the formation file while this page is shown).
#pragma once

#include "app_context.h"

class QWidget;

void build_formation_page(QWidget* page, AppContext& ctx);

// Shows the formation whose records' "名称" contain name: the name label first, then every
// taken record of level "1" … "9" fills its row of the level table. Nothing is cleared, so
// rows no record fills keep what they showed.
void show_formation(AppContext& ctx, const Text& name);

// The click handlers of the eleven formation buttons, top to bottom.
void pick_formation_1(AppContext& ctx);
void pick_formation_2(AppContext& ctx);
void pick_formation_3(AppContext& ctx);
void pick_formation_4(AppContext& ctx);
void pick_formation_5(AppContext& ctx);
void pick_formation_6(AppContext& ctx);
void pick_formation_7(AppContext& ctx);
void pick_formation_8(AppContext& ctx);
void pick_formation_9(AppContext& ctx);
void pick_formation_10(AppContext& ctx);
void pick_formation_11(AppContext& ctx);
