// The "答题器" page: its layout and the handlers bound to its controls.
#include "quiz_page.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "quiz_edit.h"
#include "quiz_list.h"
#include "report_list.h"
#include "settings.h"
#include "ui.h"

namespace {

// clang-format off
const ControlSpec kQuizPage[] = {
    {.name = "标签1", .kind = ControlKind::Label, .left = 246, .top = 21, .width = 216, .height = 44,
     .caption = "Qelvar答题器", .font_px = 29, .colour = kBlack, .flags = kCentred},
    {.name = "超级链接框1", .kind = ControlKind::HyperlinkBox, .left = 584, .top = 22, .width = 200,
     .height = 32, .caption = "★★【android版答题器】下载★★", .address = settings::android_download_address},
    {.name = "标签2", .kind = ControlKind::Label, .left = 594, .top = 49, .width = 191, .height = 32,
     .font_px = 12, .weight = 700, .colour = qRgb(0xFF, 0, 0)},
    // Its ten spaces leave the gap that 标签23 fills. They were laid out for a default face
    // whose space is half a character wide; the default faces here draw it nearer a third, so
    // the gap would be too narrow and the nickname would cover the words after it. The
    // even-width face gives the space its half.
    {.name = "标签8", .kind = ControlKind::Label, .left = 215, .top = 61, .width = 330, .height = 24,
     .caption = "感谢          帮助我们完善答题器题目", .font_px = 16, .colour = kBlack,
     .face = kEvenWidthFace},
    // Fills the gap of 标签8, so the two read as one line of thanks.
    {.name = "标签23", .kind = ControlKind::Label, .left = 250, .top = 61, .width = 73, .height = 24,
     .caption = settings::quiz_contributor, .font_px = 16, .weight = 700,
     .colour = qRgb(0x90, 0, 0xFF)},
    {.name = "查询编辑框", .kind = ControlKind::EditBox, .left = 9, .top = 91, .width = 656,
     .height = 32, .font_px = 16, .colour = kBlack, .flags = kSunken | kTabStop},
    {.name = "查询按钮", .kind = ControlKind::Button, .left = 681, .top = 88, .width = 72, .height = 32,
     .caption = "查询", .flags = kTabStop},
    {.name = "超级列表框1", .kind = ControlKind::ReportList, .left = 8, .top = 127, .width = 745,
     .height = 409, .flags = kTabStop},
    {.name = "add", .kind = ControlKind::ImageButton, .left = 765, .top = 137, .width = 16,
     .height = 16, .picture = ":/buttons/add.jpg"},
    {.name = "update", .kind = ControlKind::ImageButton, .left = 765, .top = 177, .width = 16,
     .height = 16, .picture = ":/buttons/update.jpg"},
    {.name = "del", .kind = ControlKind::ImageButton, .left = 765, .top = 217, .width = 16,
     .height = 16, .picture = ":/buttons/del.jpg"},
    // The program's own version number, read by the version check.
    {.name = "标签_版本号", .kind = ControlKind::Label, .left = 729, .top = 541, .width = 24,
     .height = 24, .caption = "12", .flags = kHidden},
    {.name = "标签3", .kind = ControlKind::Label, .left = 9, .top = 542, .width = 560, .height = 24,
     .caption = "答题器的描述可能存在不准确的情况，欢迎大家纠正，群主力争为大家做一个准确率100%" "的答题工具。", .colour = qRgb(0, 0, 0xFF)},
};
// clang-format on

}  // namespace

void build_quiz_page(QWidget* page, AppContext& ctx) {
    build_controls(page, kQuizPage);
    find_control<QLabel>(page, "标签2")
        ->setText(QStringLiteral("QQ群：%1、%2")
                      .arg(QString::fromUtf8(settings::contact_group_number),
                           QString::fromUtf8(settings::second_group_number)));
    QObject::connect(find_control<QLineEdit>(page, "查询编辑框"), &QLineEdit::textChanged, page,
                     [&ctx] { search_text_changed(ctx); });
    QObject::connect(find_control<QPushButton>(page, "查询按钮"), &QPushButton::clicked, page,
                     [&ctx] { search_quiz(ctx); });
    QObject::connect(find_control<QToolButton>(page, "add"), &QToolButton::clicked, page,
                     [&ctx] { add_question(ctx); });
    QObject::connect(find_control<QToolButton>(page, "update"), &QToolButton::clicked, page,
                     [&ctx] { modify_selected_question(ctx); });
    QObject::connect(find_control<QToolButton>(page, "del"), &QToolButton::clicked, page,
                     [&ctx] { delete_selected_question(ctx); });
    QObject::connect(
        find_control<ReportList>(page, "超级列表框1"), &ReportList::double_clicked, page,
        [&ctx](int x, int y, int button) { modify_double_clicked_question(ctx, x, y, button); });
}
