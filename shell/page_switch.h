// Keeps the current record file in step with the page of 选择夹1 that the player sees.
#pragma once

#include "app_context.h"

// Handler of 选择夹1's page change: opens the shown page's record file under its alias and
// makes it current; on the star-reward page it then rebuilds the star list.
void switch_page(AppContext& ctx);
