// The built-in equipment: six qualities, four slots and the items of each, in the order in which
// their pictures stand in the picture lists. Read by the list generator and by the program.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace equipment {

// In the order of the page's quality buttons.
enum class Quality { white, green, blue, purple, gold, darkgold };
// In the order of the page's list globals: weapon, necklace, shoes, clothes.
enum class Slot { weapon, necklace, shoes, clothes };
// Every slot of every quality has two lists: item icons, and name pictures under them.
enum class Kind { icons, names };

inline constexpr int kQualityCount = 6;
inline constexpr int kSlotCount = 4;
// No slot holds more items than a grid row has columns to spare.
inline constexpr int kMaxItems = 7;

inline constexpr Quality kQualities[kQualityCount] = {Quality::white, Quality::green,
                                                      Quality::blue,  Quality::purple,
                                                      Quality::gold,  Quality::darkgold};
inline constexpr Slot kSlots[kSlotCount] = {Slot::weapon, Slot::necklace, Slot::shoes,
                                            Slot::clothes};
inline constexpr Kind kKinds[2] = {Kind::icons, Kind::names};

// The words that make up a list's file name, "gold_weapon_icons.eil".
inline constexpr std::string_view kQualityKeys[kQualityCount] = {"white",  "green", "blue",
                                                                 "purple", "gold",  "darkgold"};
inline constexpr std::string_view kSlotKeys[kSlotCount] = {"weapon", "necklace", "shoes",
                                                           "clothes"};
inline constexpr std::string_view kKindKeys[2] = {"icons", "names"};

inline constexpr std::string_view key(Quality q) {
    return kQualityKeys[int(q)];
}
inline constexpr std::string_view key(Slot s) {
    return kSlotKeys[int(s)];
}
inline constexpr std::string_view key(Kind k) {
    return kKindKeys[int(k)];
}

// File name of one list, "gold_weapon_icons.eil"; the build lists the same 48 names.
inline std::string list_file_name(Quality q, Slot s, Kind k) {
    return std::string(key(q)) + '_' + std::string(key(s)) + '_' + std::string(key(k)) + ".eil";
}

// Picture sizes in pixels: icons are square, name pictures one short line.
inline constexpr int kIconSize = 74;
inline constexpr int kNameWidth = 64;
inline constexpr int kNameHeight = 24;

// Item names (UTF-8). They are drawn into the name pictures and never shown as text. Item i of
// a slot is of the same sort in every quality, which is what its icon shows:
//   weapon:   sword, sabre, spear, axe, bow, staff, hammer
//   necklace: pendant, bead chain, jade disc
//   shoes:    shoe, boot, tall boot
//   clothes:  robe, light armour, heavy armour
using ItemNames = std::array<std::string_view, kMaxItems>;
inline constexpr ItemNames kItemNames[kQualityCount][kSlotCount] = {
    // white
    {{"铁剑", "朴刀", "木枪", "柴斧", "猎弓"}, {"铜片坠", "木珠链"}, {"草鞋", "布靴"}, {"布衣"}},
    // green
    {{"青锋剑", "柳叶刀", "红缨枪", "开山斧"},
     {"翠玉坠", "青石链"},
     {"青布鞋", "皮靴"},
     {"青布袍", "皮甲"}},
    // blue
    {{"寒铁剑", "破风刀", "蓝焰枪", "碎岩斧", "追月弓"},
     {"冰晶坠", "碧水链"},
     {"疾风履", "踏云靴", "蓝缎长靴"},
     {"蓝绸袍", "锁子甲", "鱼鳞铠"}},
    // purple
    {{"紫电剑", "幽冥刀", "紫金枪", "裂地斧", "惊雷弓", "紫灵杖"},
     {"紫晶坠", "星辉链", "魂玉佩"},
     {"紫云履", "幻影靴", "流光长靴"},
     {"紫纹袍", "玄铁甲"}},
    // gold
    {{"金龙剑", "烈阳刀", "霸王枪", "破军斧", "射日弓", "金光杖", "震天锤"},
     {"日曜坠", "金凤链", "金镶玉佩"},
     {"金缕履", "追日靴", "腾龙长靴"},
     {"金缕衣", "金丝甲", "龙鳞铠"}},
    // dark gold
    {{"魔龙剑", "噬魂刀", "苍穹枪", "冥王斧", "天罚弓"},
     {"魔魂坠", "永夜链", "暗金玉佩"},
     {"暗影履", "冥行靴", "虚空长靴"},
     {"暗金法袍", "魔纹甲"}},
};

inline constexpr const ItemNames& item_names(Quality q, Slot s) {
    return kItemNames[int(q)][int(s)];
}

// Items of one slot of one quality; the icon list and the name list both hold this many.
inline constexpr int item_count(Quality q, Slot s) {
    int count = 0;
    for (std::string_view name : item_names(q, s)) count += name.empty() ? 0 : 1;
    return count;
}

}  // namespace equipment
