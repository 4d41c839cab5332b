// The "星级奖励说明" page and the refill of its star list.
#include "star_reward_page.h"

#include "report_fill.h"
#include "report_list.h"
#include "settings.h"
#include "ui.h"

namespace {

// clang-format off
const ControlSpec kStarRewardPage[] = {
    {.name = "超级列表框_星星", .kind = ControlKind::ReportList, .left = 8, .top = 48, .width = 641,
     .height = 352, .flags = kTabStop},
    // Narrower than one character plus a gap, so the text runs down as a column.
    {.name = "标签22", .kind = ControlKind::Label, .left = 665, .top = 48, .width = 32, .height = 352,
     .caption = "欢迎大家补充完善", .font_px = 20, .weight = 700, .colour = kBlack, .flags = kWrap},
    {.name = "标签17", .kind = ControlKind::Label, .left = 8, .top = 416, .width = 32, .height = 32,
     .caption = "感谢", .colour = kBlack},
    {.name = "标签18", .kind = ControlKind::Label, .left = 81, .top = 424, .width = 208, .height = 80,
     .caption = settings::star_reward_contributors, .font_px = 20, .weight = 700,
     .colour = qRgb(0x80, 0, 0), .flags = kWrap},
    // 标签20 and 标签21 share their corner, as their layout rows give: their texts overlap.
    {.name = "标签20", .kind = ControlKind::Label, .left = 472, .top = 480, .width = 144,
     .height = 24, .caption = "补充信息请加QQ群", .colour = kBlack},
    {.name = "标签21", .kind = ControlKind::Label, .left = 472, .top = 480, .width = 185,
     .height = 80, .font_px = 20, .weight = 700, .colour = qRgb(0xFF, 0, 0xFF)},
    {.name = "标签19", .kind = ControlKind::Label, .left = 249, .top = 504, .width = 144,
     .height = 24, .caption = "帮助完善星星奖励信息", .colour = kBlack},
};
// clang-format on

const ReportColumn kStarColumns[] = {{"星星个数", 150}, {"奖励物品", 150}};
const char* const kStarSubItems[] = {"奖励物品"};

}  // namespace

void build_star_reward_page(QWidget* page) {
    build_controls(page, kStarRewardPage);
    find_control<QLabel>(page, "标签21")
        ->setText(QStringLiteral("QQ群：") + QString::fromUtf8(settings::contact_group_number));
}

void fill_star_reward_list(AppContext& ctx) {
    refill_report_list(
        find_control<ReportList>(ctx.main_window, "超级列表框_星星"), ctx.store, kStarColumns,
        [](int, const RecordStore& store) { return store.read_field(gbk("星星个数")) + gbk("星"); },
        kStarSubItems);
}
