// The "装备介绍" page: its layout, the six quality handlers and the filling of its four grids.
#include "equipment_page.h"

#include <QLabel>
#include <QPushButton>

#include "equipment_lists.h"
#include "picture_list.h"
#include "picture_pairs.h"
#include "picture_table.h"
#include "ui.h"

namespace {

using equipment::Kind;
using equipment::Quality;
using equipment::Slot;

constexpr QRgb kStatBlue = qRgb(0, 0, 0xFF);
// The grids' columns are as wide as an icon row is high; the fill's width formula counts on it.
constexpr int kColumnWidth = 82;
// Two rows by eight columns whatever the lists hold: an icon row and the name row under it.
constexpr PicturePairShape kGridShape = {.rows = 2,
                                         .columns = 8,
                                         .column_width = kColumnWidth,
                                         .top_row_height = 82,
                                         .fixed_height = 0,
                                         .width_addend = 6};

// clang-format off
const ControlSpec kEquipmentPage[] = {
    {.name = "按钮_白色装备", .kind = ControlKind::Button, .left = 8, .top = 32, .width = 96,
     .height = 35, .caption = "白色装备", .flags = kTabStop},
    {.name = "按钮_绿色装备", .kind = ControlKind::Button, .left = 112, .top = 32, .width = 96,
     .height = 35, .caption = "绿色装备", .flags = kTabStop},
    // One pixel lower than its neighbours, as its layout row gives.
    {.name = "按钮_蓝色装备", .kind = ControlKind::Button, .left = 216, .top = 33, .width = 96,
     .height = 35, .caption = "蓝色装备", .flags = kTabStop},
    {.name = "按钮_紫色装备", .kind = ControlKind::Button, .left = 320, .top = 32, .width = 96,
     .height = 35, .caption = "紫色装备", .flags = kTabStop},
    {.name = "按钮_金色装备", .kind = ControlKind::Button, .left = 432, .top = 32, .width = 96,
     .height = 35, .caption = "金色装备", .flags = kTabStop},
    {.name = "按钮_暗金装备", .kind = ControlKind::Button, .left = 536, .top = 32, .width = 96,
     .height = 35, .caption = "暗金装备", .flags = kTabStop},
    // Each stat label comes after its row label, so it is drawn over the row label's lower part.
    {.name = "标签9", .kind = ControlKind::Label, .left = 33, .top = 74, .width = 56, .height = 48,
     .caption = "武器", .font_px = 21, .weight = 700, .colour = kBlack},
    {.name = "人物_武器表格", .kind = ControlKind::PictureTable, .left = 101, .top = 74, .width = 532,
     .height = 120, .flags = kTabStop, .column_width = kColumnWidth},
    {.name = "标签_攻击", .kind = ControlKind::Label, .left = 9, .top = 112, .width = 80, .height = 24,
     .caption = "攻击：", .font_px = 12, .weight = 700, .colour = kStatBlue, .flags = kCentred},
    {.name = "标签10", .kind = ControlKind::Label, .left = 33, .top = 197, .width = 56, .height = 48,
     .caption = "衣服", .font_px = 21, .weight = 700, .colour = kBlack},
    {.name = "人物_衣服表格", .kind = ControlKind::PictureTable, .left = 101, .top = 197, .width = 532,
     .height = 120, .flags = kTabStop, .column_width = kColumnWidth},
    {.name = "标签_防御", .kind = ControlKind::Label, .left = 9, .top = 235, .width = 80, .height = 24,
     .caption = "防御：", .font_px = 12, .weight = 700, .colour = kStatBlue, .flags = kCentred},
    {.name = "标签11", .kind = ControlKind::Label, .left = 33, .top = 320, .width = 56, .height = 48,
     .caption = "项链", .font_px = 21, .weight = 700, .colour = kBlack},
    // This grid and the shoes grid stand one pixel further left than the other two.
    {.name = "人物_项链表格", .kind = ControlKind::PictureTable, .left = 100, .top = 320, .width = 532,
     .height = 120, .flags = kTabStop, .column_width = kColumnWidth},
    {.name = "标签_生命", .kind = ControlKind::Label, .left = 9, .top = 360, .width = 80, .height = 24,
     .caption = "生命：", .font_px = 12, .weight = 700, .colour = kStatBlue, .flags = kCentred},
    {.name = "标签12", .kind = ControlKind::Label, .left = 33, .top = 444, .width = 56, .height = 48,
     .caption = "鞋子", .font_px = 21, .weight = 700, .colour = kBlack},
    {.name = "人物_鞋子表格", .kind = ControlKind::PictureTable, .left = 100, .top = 444, .width = 532,
     .height = 120, .flags = kTabStop, .column_width = kColumnWidth},
    {.name = "标签_速度", .kind = ControlKind::Label, .left = 9, .top = 481, .width = 80, .height = 24,
     .caption = "速度：", .font_px = 12, .weight = 700, .colour = kStatBlue, .flags = kCentred},
};
// clang-format on

// A quality's button and its four stat captions, in the order 标签_攻击, 标签_防御, 标签_生命,
// 标签_速度. Rows stand in the order of equipment::Quality.
struct QualityRow {
    Quality quality;
    const char* button;
    void (*handler)(AppContext&);
    const char* stats[4];
};

// clang-format off
constexpr QualityRow kQualityRows[] = {
    {Quality::white, "按钮_白色装备", show_equipment_white,
     {"攻击：160", "防御：160", "生命：666", "速度：160"}},
    {Quality::green, "按钮_绿色装备", show_equipment_green,
     {"攻击：320", "防御：320", "生命：1332", "速度：320"}},
    {Quality::blue, "按钮_蓝色装备", show_equipment_blue,
     {"攻击：480", "防御：480", "生命：1992", "速度：480"}},
    {Quality::purple, "按钮_紫色装备", show_equipment_purple,
     {"攻击：640", "防御：640", "生命：2658", "速度：640"}},
    {Quality::gold, "按钮_金色装备", show_equipment_gold,
     {"攻击：800", "防御：800", "生命：3324", "速度：800"}},
    {Quality::darkgold, "按钮_暗金装备", show_equipment_darkgold,
     {"攻击：1000", "防御：1000", "生命：4000", "速度：1000"}},
};
// clang-format on

constexpr bool rows_follow_quality_order() {
    for (int i = 0; i < equipment::kQualityCount; ++i)
        if (kQualityRows[i].quality != equipment::kQualities[i]) return false;
    return true;
}
static_assert(rows_follow_quality_order(), "kQualityRows is indexed by Quality");

const char* const kStatLabels[] = {"标签_攻击", "标签_防御", "标签_生命", "标签_速度"};

// The eight globals in the order a quality handler writes them, with the list each takes.
struct ListGlobal {
    PictureList Globals::*global;
    Slot slot;
    Kind kind;
};

const ListGlobal kListGlobals[] = {
    {&Globals::weapon_icons, Slot::weapon, Kind::icons},
    {&Globals::necklace_icons, Slot::necklace, Kind::icons},
    {&Globals::shoe_icons, Slot::shoes, Kind::icons},
    {&Globals::clothes_icons, Slot::clothes, Kind::icons},
    {&Globals::weapon_name_pictures, Slot::weapon, Kind::names},
    {&Globals::necklace_name_pictures, Slot::necklace, Kind::names},
    {&Globals::shoe_name_pictures, Slot::shoes, Kind::names},
    {&Globals::clothes_name_pictures, Slot::clothes, Kind::names},
};

// The grids in the order they are reset and filled, each with the globals it shows.
struct GridSlot {
    const char* grid;
    PictureList Globals::*icons;
    PictureList Globals::*names;
};

const GridSlot kGridSlots[] = {
    {"人物_武器表格", &Globals::weapon_icons, &Globals::weapon_name_pictures},
    {"人物_衣服表格", &Globals::clothes_icons, &Globals::clothes_name_pictures},
    {"人物_鞋子表格", &Globals::shoe_icons, &Globals::shoe_name_pictures},
    {"人物_项链表格", &Globals::necklace_icons, &Globals::necklace_name_pictures},
};

PictureTable* grid_named(const AppContext& ctx, const char* name) {
    return find_control<PictureTable>(ctx.main_window, name);
}

void show_equipment(AppContext& ctx, Quality quality) {
    const QualityRow& row = kQualityRows[int(quality)];
    reset_equipment_grids(ctx);
    for (const ListGlobal& g : kListGlobals) {
        // A fresh buffer of its own for every global; the assignment releases the old list.
        ctx.globals.*g.global = equipment::equipment_list(quality, g.slot, g.kind);
    }
    for (int i = 0; i < 4; ++i)
        find_control<QLabel>(ctx.main_window, kStatLabels[i])
            ->setText(QString::fromUtf8(row.stats[i]));
    fill_equipment_grids(ctx);
}

}  // namespace

void build_equipment_page(QWidget* page, AppContext& ctx) {
    build_controls(page, kEquipmentPage);
    for (const QualityRow& row : kQualityRows) {
        QObject::connect(find_control<QPushButton>(page, row.button), &QPushButton::clicked, page,
                         [&ctx, handler = row.handler] { handler(ctx); });
    }
}

void show_equipment_white(AppContext& ctx) {
    show_equipment(ctx, Quality::white);
}
void show_equipment_green(AppContext& ctx) {
    show_equipment(ctx, Quality::green);
}
void show_equipment_blue(AppContext& ctx) {
    show_equipment(ctx, Quality::blue);
}
void show_equipment_purple(AppContext& ctx) {
    show_equipment(ctx, Quality::purple);
}
void show_equipment_gold(AppContext& ctx) {
    show_equipment(ctx, Quality::gold);
}
void show_equipment_darkgold(AppContext& ctx) {
    show_equipment(ctx, Quality::darkgold);
}

void reset_equipment_grids(AppContext& ctx) {
    for (const GridSlot& s : kGridSlots) grid_named(ctx, s.grid)->setVisible(true);
    for (const GridSlot& s : kGridSlots) grid_named(ctx, s.grid)->clear_grid();
}

void fill_equipment_grids(AppContext& ctx) {
    for (const GridSlot& s : kGridSlots) {
        fill_picture_pairs(grid_named(ctx, s.grid), kGridShape, ctx.globals.*s.icons,
                           ctx.globals.*s.names);
    }
}
