// The "人物介绍" page: the characters of one star grade as a picture grid (heads above names,
// nine across) and the photo, skills and attributes of the character picked in it.
#pragma once

#include <QWidget>

#include "app_context.h"

void build_character_page(QWidget* page, AppContext& ctx);

// Click handlers of the six grade buttons, from one star to 超五星: each clears the grid, puts
// its grade text in current_star_grade and runs the filler with its number.
void show_star_grade_1(AppContext& ctx);
void show_star_grade_2(AppContext& ctx);
void show_star_grade_3(AppContext& ctx);
void show_star_grade_4(AppContext& ctx);
void show_star_grade_5(AppContext& ctx);
void show_star_grade_6(AppContext& ctx);

// Each reads its grade's head, name and photo lists from the source folder into the globals
// (a missing or unreadable file as an empty list), then shows the grid and lays it out anew
// with head and name rows.
void fill_star_grid_1(AppContext& ctx);
void fill_star_grid_2(AppContext& ctx);
void fill_star_grid_3(AppContext& ctx);
void fill_star_grid_4(AppContext& ctx);
void fill_star_grid_5(AppContext& ctx);
void fill_star_grid_6(AppContext& ctx);

// Hides the photo and the six skill rows; their contents and the attribute labels stay.
void hide_character_detail(AppContext& ctx);
// Handler of the grid's cell event: the picked character's photo, and the skills and
// attributes of its records in the current record file (the character file).
void show_character_detail(AppContext& ctx);
