// The equipment page's built-in picture lists: for each quality and slot an icon list and a list
// of name pictures, compiled in from the build's generated lists. Widget-free.
#pragma once

#include <QByteArray>
#include <QString>

#include "equipment_items.h"

namespace equipment {

// Resource path of one built-in list, e.g. ":/equipment/gold_weapon_icons.eil".
QString list_path(Quality quality, Slot slot, Kind kind);

// The bytes of one built-in list, a picture list from its "MITL" tag to the end of its mask.
// Each call reads a fresh buffer, so the caller owns what it gets. Empty only when the
// program was linked without the equipment resources.
QByteArray equipment_list(Quality quality, Slot slot, Kind kind);

}  // namespace equipment
