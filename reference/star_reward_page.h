// The "星级奖励说明" page: the rewards for collected stars and the thanks to the players who
// supplied them.
#pragma once

#include <QWidget>

#include "app_context.h"

void build_star_reward_page(QWidget* page);

// Rebuilds 超级列表框_星星 from every record of the current record file, which must be the
// star-reward file.
void fill_star_reward_list(AppContext& ctx);
