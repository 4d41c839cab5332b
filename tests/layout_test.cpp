// Layout tables: every field of a row reaches the control it makes, and no two controls of
// 主窗口 share a name (controls are found by name, so a repeated one would bind the wrong
// control without a word).
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "picture_table.h"
#include "report_list.h"
#include "test_window.h"
#include "ui.h"

namespace {

// clang-format off
const ControlSpec kEveryField[] = {
    {.name = "组", .kind = ControlKind::GroupBox, .left = 5, .top = 6, .width = 300, .height = 200},
    {.name = "标签", .kind = ControlKind::Label, .left = 1, .top = 2, .width = 30, .height = 40,
     .caption = "说明", .parent = "组", .font_px = 13, .weight = 700, .colour = qRgb(1, 2, 3),
     .flags = kWrap | kBorder, .face = "Noto Sans Mono CJK SC", .background = qRgb(4, 5, 6),
     .align = Qt::AlignRight | Qt::AlignVCenter},
    {.name = "居中", .kind = ControlKind::Label, .left = 0, .top = 0, .width = 9, .height = 9,
     .caption = "中", .flags = kCentred | kHidden},
    {.name = "只读", .kind = ControlKind::EditBox, .left = 7, .top = 8, .width = 50, .height = 20,
     .flags = kReadOnly | kTabStop, .align = Qt::AlignHCenter | Qt::AlignVCenter},
    {.name = "不停", .kind = ControlKind::EditBox, .left = 60, .top = 8, .width = 50, .height = 20,
     .flags = kReadOnly},
    {.name = "多行", .kind = ControlKind::MultiLineEdit, .left = 7, .top = 30, .width = 50,
     .height = 40, .flags = kReadOnly},
    {.name = "图钮", .kind = ControlKind::PictureButton, .left = 9, .top = 80, .width = 35,
     .height = 35, .caption = "按钮", .picture = ":/buttons/add.jpg"},
    {.name = "图片钮", .kind = ControlKind::ImageButton, .left = 50, .top = 80, .width = 16,
     .height = 16, .picture = ":/buttons/del.jpg"},
    {.name = "链接", .kind = ControlKind::HyperlinkBox, .left = 60, .top = 90, .width = 100,
     .height = 20, .caption = "下载", .address = "http://127.0.0.1/x?a=1&b=2"},
    {.name = "表格", .kind = ControlKind::PictureTable, .left = 3, .top = 65, .width = 249,
     .height = 67, .flags = kHidden | kTabStop, .column_width = 72},
    {.name = "列表", .kind = ControlKind::ReportList, .left = 1, .top = 1, .width = 10, .height = 10},
};
// clang-format on

TEST(Layout, EveryFieldOfARowIsApplied) {
    QWidget page;
    build_controls(&page, kEveryField);

    auto* group = find_control<QGroupBox>(&page, "组");
    auto* label = find_control<QLabel>(&page, "标签");
    ASSERT_TRUE(group && label);
    EXPECT_EQ(label->parentWidget(), group);
    EXPECT_EQ(label->geometry(), QRect(1, 2, 30, 40));
    EXPECT_EQ(label->text(), QStringLiteral("说明"));
    EXPECT_EQ(label->font().pixelSize(), 13);
    EXPECT_EQ(label->font().weight(), QFont::Bold);
    EXPECT_EQ(label->font().family(), QStringLiteral("Noto Sans Mono CJK SC"));
    EXPECT_EQ(label->palette().color(QPalette::WindowText).rgb(), qRgb(1, 2, 3));
    EXPECT_EQ(label->palette().color(QPalette::Window).rgb(), qRgb(4, 5, 6));
    EXPECT_TRUE(label->autoFillBackground());
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(label->frameShape(), QFrame::Box);
    EXPECT_EQ(label->alignment(), Qt::AlignRight | Qt::AlignVCenter);

    auto* centred = find_control<QLabel>(&page, "居中");
    EXPECT_EQ(centred->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(centred->isHidden());
    EXPECT_FALSE(centred->autoFillBackground()) << "no background given: the default stays";

    auto* edit = find_control<QLineEdit>(&page, "只读");
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(edit->focusPolicy(), Qt::StrongFocus);
    const Qt::FocusPolicy no_tab_stop = find_control<QLineEdit>(&page, "不停")->focusPolicy();
    EXPECT_FALSE(no_tab_stop & Qt::TabFocus) << "no tab stop: Tab passes it by";
    EXPECT_TRUE(no_tab_stop & Qt::ClickFocus) << "a click still puts the caret in it";
    EXPECT_TRUE(find_control<QPlainTextEdit>(&page, "多行")->isReadOnly());

    auto* picture_button = find_control<QPushButton>(&page, "图钮");
    ASSERT_NE(picture_button, nullptr);
    EXPECT_EQ(picture_button->text(), QStringLiteral("按钮"));
    EXPECT_FALSE(picture_button->icon().isNull());
    EXPECT_FALSE(find_control<QToolButton>(&page, "图片钮")->icon().isNull());
    EXPECT_TRUE(find_control<QLabel>(&page, "链接")->text().contains("a=1&amp;b=2"));

    auto* grid = find_control<PictureTable>(&page, "表格");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->geometry(), QRect(3, 65, 249, 67));
    EXPECT_EQ(grid->column_width(), 72);
    EXPECT_TRUE(grid->isHidden());
    EXPECT_NE(find_control<ReportList>(&page, "列表"), nullptr);
}

// A wrapping strip reads down the page: a line ends before the character that would pass the
// width, the one space at each break is dropped and the others keep their room, so a run of
// spaces leaves a gap (where another label stands).
TEST(Layout, WrappedExtLabelKeepsItsSpaces) {
    // clang-format off
    const ControlSpec strip[] = {
        {.name = "条", .kind = ControlKind::ExtLabel, .left = 0, .top = 0, .width = 24,
         .height = 328, .caption = "感谢                            帮助", .font_px = 16,
         .flags = kWrap, .face = kEvenWidthFace},
        {.name = "卡", .kind = ControlKind::ExtLabel, .left = 0, .top = 0, .width = 24,
         .height = 328, .caption = "感谢   帮\r\n助", .font_px = 16, .face = kEvenWidthFace},
    };
    // clang-format on
    QWidget page;
    build_controls(&page, strip);
    auto* label = find_control<ExtLabel>(&page, "条");
    // Half-width spaces are 8 pixels wide in this face: three to a line, and one dropped at
    // every break.
    const QStringList expected = {"感",  "谢 ", "   ", "   ", "   ", "   ",
                                  "   ", "   ", "  ",  "帮",  "助"};
    EXPECT_EQ(label->lines(), expected);
    EXPECT_EQ(label->line_step(), 17);
    EXPECT_EQ(find_control<ExtLabel>(&page, "卡")->lines(), QStringList({"感谢   帮", "助"}))
        << "without wrapping only the line breaks count";
}

TEST(Layout, EveryControlNameUnderTheMainWindowIsUnique) {
    QTemporaryDir dir;
    TestWindow w(dir.path());
    QMap<QString, int> seen;
    for (QWidget* c : w.findChildren<QWidget*>()) {
        const QString name = c->objectName();
        // Qt names the inner parts of its widgets itself ("qt_scrollarea_viewport", ...).
        if (name.isEmpty() || name.startsWith(QStringLiteral("qt_"))) continue;
        ++seen[name];
    }
    EXPECT_GT(seen.size(), 20);
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
}

TEST(Layout, TabStopsAreExactlyTheRowsThatSaySo) {
    QTemporaryDir dir;
    TestWindow w(dir.path());
    w.show();
    // Every widget of 主窗口 that Tab can reach, the inner parts of Qt's widgets included
    // (hidden ones aside: the tab bar's scroll buttons, while all tabs fit).
    QStringList reached;
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (!(c->focusPolicy() & Qt::TabFocus) || c->isHidden()) continue;
        reached << (c->objectName().isEmpty() ? QString::fromUtf8(c->metaObject()->className())
                                              : c->objectName());
    }
    reached.sort();
    // The quiz and star pages' four; columns 2 to 6 of the formation table and the eleven
    // formation buttons; the grade buttons (the character grid is hidden until a grade is
    // picked); the quality buttons and the four equipment grids.
    QStringList expected = {"查询按钮",      "查询编辑框",    "超级列表框1",   "超级列表框_星星",
                            "人物_武器表格", "人物_衣服表格", "人物_鞋子表格", "人物_项链表格"};
    for (int row = 1; row <= 9; ++row)
        for (int column = 2; column <= 6; ++column)
            expected << QStringLiteral("编辑框%1_%2").arg(row).arg(column);
    for (const char* b :
         {"八卦血龙阵", "迷魂阵",     "冥龙锁天阵",   "迷神十八幻阵", "菩提静心阵", "腾蛇九天环阵",
          "刑天大阵",   "雪龙飞天阵", "血盘封天大阵", "阴阳二气阵",   "阵法九卷",   "一星人物",
          "二星人物",   "三星人物",   "四星人物",     "五星人物",     "超五星人物", "白色装备",
          "绿色装备",   "蓝色装备",   "紫色装备",     "金色装备",     "暗金装备"})
        expected << QStringLiteral("按钮_") + QString::fromUtf8(b);
    expected.sort();
    EXPECT_EQ(reached.join(' ').toStdString(), expected.join(' ').toStdString());
    // Those that are no tab stop still take the focus from a click where their kind does.
    EXPECT_TRUE(find_control<QLabel>(&w, "超级链接框1")->focusPolicy() & Qt::ClickFocus);
    EXPECT_EQ(find_control<QToolButton>(&w, "add")->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(w.tabs()->bar()->focusPolicy(), Qt::NoFocus);
}

// Turning to a page gives the focus to the page's first tab stop that is no read-only box, or
// to nothing, and back to the control that held it when the player left the page: no box
// shows a focus frame before the player touches it, and no key goes to a control of a page no
// longer shown.
TEST(Layout, ATurnedToPageFocusesItsFirstTabStopButNoReadOnlyBox) {
    QTemporaryDir dir;
    TestWindow w(dir.path());
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const struct {
        int page;
        const char* focus;  // null: nothing has the focus
        const char* click;  // a control the player then clicks, or null
    } cases[] = {
        {1, "按钮_八卦血龙阵", "编辑框3_4"},
        {2, "按钮_超五星人物", nullptr},
        {3, "按钮_白色装备", nullptr},
        {4, "超级列表框_星星", nullptr},
        {5, nullptr, nullptr},
        {0, "超级列表框1", "查询编辑框"},  // the list, as start-up left it
        {1, "编辑框3_4", nullptr},         // where the player left it
        {0, "查询编辑框", nullptr},
    };
    QTabBar* bar = w.tabs()->bar();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(c.page).center());
        ASSERT_EQ(w.tabs()->current_index(), c.page);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(focus, w.focusWidget());
        EXPECT_EQ(focus ? focus->objectName().toStdString() : std::string("(nothing)"),
                  c.focus ? c.focus : "(nothing)");
        if (c.click) QTest::mouseClick(find_control<QWidget>(&w, c.click), Qt::LeftButton);
    }
}

// 标签23's nickname stands in the gap that the ten spaces of 标签8 leave, and must not cover
// the words after it.
TEST(Layout, ThanksLineNicknameFitsTheGap) {
    QTemporaryDir dir;
    TestWindow w(dir.path());
    auto* thanks = find_control<QLabel>(&w, "标签8");
    auto* nickname = find_control<QLabel>(&w, "标签23");
    const int gap_end =
        thanks->x() +
        QFontMetrics(thanks->font()).horizontalAdvance(QStringLiteral("感谢          "));
    const int nickname_end =
        nickname->x() + QFontMetrics(nickname->font()).horizontalAdvance(nickname->text());
    EXPECT_GE(gap_end, nickname_end);
    EXPECT_EQ(thanks->font().pixelSize(), 16);
}

}  // namespace
