// The start-up version check: the number on the version page against the program's own.
#pragma once

#include "app_context.h"

// Fetches the version page once and tells the player when a newer version exists; the page's
// number 999 shows the message twice and then asks the program to end with exit code 0, after
// which the caller's start-up must stop. Reports no failure of its own: a page that cannot be
// had or holds no number shows nothing.
void check_version(AppContext& ctx);
