// The "装备介绍" page: six quality buttons, and for the chosen quality four picture grids of its
// equipment (icons above their names) with the quality's base stats.
#pragma once

#include "app_context.h"

class QWidget;

void build_equipment_page(QWidget* page, AppContext& ctx);

// Click handlers of the six quality buttons: each gives the eight equipment globals their own
// copies of its quality's built-in lists, shows its stats and rebuilds the four grids.
void show_equipment_white(AppContext& ctx);
void show_equipment_green(AppContext& ctx);
void show_equipment_blue(AppContext& ctx);
void show_equipment_purple(AppContext& ctx);
void show_equipment_gold(AppContext& ctx);
void show_equipment_darkgold(AppContext& ctx);

// Shows the four grids and takes every picture out of them.
void reset_equipment_grids(AppContext& ctx);
// Lays out each grid as two rows by eight columns and puts in the pictures of the equipment
// globals: icon i in row 0, name i under it in row 1.
void fill_equipment_grids(AppContext& ctx);
