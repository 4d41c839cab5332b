// 主窗口 and its "关于" page, start-up (init_main_window), exit (close_databases, free_globals)
// and the program entry.
#include "main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <array>

#include "character_page.h"
#include "equipment_page.h"
#include "formation_page.h"
#include "http_fetch.h"
#include "page_switch.h"
#include "qt_texts.h"
#include "quiz_page.h"
#include "settings.h"
#include "star_reward_page.h"
#include "termination.h"
#include "ui.h"
#include "version_check.h"

namespace {

constexpr const char* kPageCaptions[] = {"答题器",   "阵法",         "人物介绍",
                                         "装备介绍", "星级奖励说明", "关于"};

constexpr QRgb kThanksViolet = qRgb(88, 48, 224);

constexpr QSize kWindowSize(800, 600);

// clang-format off
const ControlSpec kAboutPage[] = {
    {.name = "分组框2", .kind = ControlKind::GroupBox, .left = 9, .top = 48, .width = 200,
     .height = 240},
    {.name = "标签14", .kind = ControlKind::Label, .left = 8, .top = 16, .width = 40, .height = 16,
     .caption = "感谢", .parent = "分组框2"},
    {.name = "标签15", .kind = ControlKind::Label, .left = 32, .top = 42, .width = 80, .height = 24,
     .caption = settings::thanked_names, .parent = "分组框2", .font_px = 16, .weight = 700,
     .colour = kThanksViolet},
    {.name = "标签16", .kind = ControlKind::Label, .left = 56, .top = 75, .width = 128, .height = 32,
     .caption = "帮忙完善答题器题目", .parent = "分组框2"},
    {.name = "标签_阵法名称1", .kind = ControlKind::ExtLabel, .left = 272, .top = 136, .width = 256,
     .height = 192, .font_px = 16, .weight = 700, .face = kEvenWidthFace},
};
// clang-format on

constexpr int kCardWidth = 28;  // bytes per line, stars included
constexpr int kCardInner = kCardWidth - 4;

Text card_line(const Text& item, int spaces_before) {
    Text inner = cut_to_whole_characters(item, kCardInner);
    int before = std::min(spaces_before, kCardInner - static_cast<int>(inner.size()));
    inner = Text(before, ' ') + inner;
    inner += Text(kCardInner - inner.size(), ' ');
    return gbk("★") + inner + gbk("★");
}

}  // namespace

Text about_card_text() {
    const Text stars = gbk("★★★★★★★★★★★★★★");
    std::array<Text, 11> lines;
    lines[0] = lines[10] = stars;
    for (int i = 1; i < 10; ++i) lines[i] = card_line(Text(), 0);
    lines[2] = card_line(gbk("作者：") + gbk(settings::author_name), 4);
    lines[5] = card_line(gbk("Q Q：") + gbk(settings::author_contact), 5);
    lines[7] = card_line(gbk("Qelvar辅助工具QQ群"), 3);
    lines[9] = card_line(gbk(settings::contact_group_number), 7);
    Text card;
    for (size_t i = 0; i < lines.size(); ++i) card += (i ? Text("\r\n") : Text()) + lines[i];
    return card;
}

MainWindow::MainWindow(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    ctx_.main_window = this;
    setObjectName(QStringLiteral("主窗口"));
    setWindowTitle(QStringLiteral("Qelvar辅助工具V2.1.0"));
    setWindowIcon(QIcon(QStringLiteral(":/icon.ico")));
    // The pages' controls stand at fixed places: the window keeps the layout's size, cannot be
    // maximized, and opens at its stored place moved as far as it must to lie on the screen.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kWindowSize);
    const QScreen* on = screen();
    setGeometry(place_on_screen(QRect(QPoint(50, 50), kWindowSize),
                                on ? on->availableGeometry() : QRect()));
    {
        QFont f = font();
        f.setFamilies({f.family(), QStringLiteral("Noto Sans CJK SC")});
        setFont(f);
    }

    auto* tabs = new TabControl(this);
    tabs->setObjectName(QStringLiteral("选择夹1"));
    tabs->setGeometry(-1, 0, 800, 600);
    // No tab stop: neither the control nor its tab bar takes the keyboard focus.
    tabs->setFocusPolicy(Qt::NoFocus);
    tabs->bar()->setFocusPolicy(Qt::NoFocus);
    for (const char* caption : kPageCaptions) tabs->add_page(QString::fromUtf8(caption));

    build_quiz_page(tabs->page(0), ctx_);
    build_formation_page(tabs->page(1), ctx_);
    build_character_page(tabs->page(2), ctx_);
    build_equipment_page(tabs->page(3), ctx_);
    build_star_reward_page(tabs->page(4));
    QWidget* about = tabs->page(5);
    build_controls(about, kAboutPage);
    find_control<QLabel>(about, "标签_阵法名称1")->setText(to_qstring(about_card_text()));

    tabs->set_current_index(0);
    connect(tabs, &TabControl::current_changed, this, [this] { switch_page(ctx_); });
}

// The context outlives the window; it must not keep pointing at it.
MainWindow::~MainWindow() {
    if (ctx_.main_window == this) ctx_.main_window = nullptr;
}

TabControl* MainWindow::tabs() const {
    return findChild<TabControl*>(QStringLiteral("选择夹1"));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!closed_) {
        closed_ = true;
        close_databases(ctx_);
    }
    event->accept();
}

QRect place_on_screen(const QRect& window, const QRect& available) {
    if (available.isEmpty()) return window;
    QRect placed = window;
    if (placed.right() > available.right()) placed.moveRight(available.right());
    if (placed.bottom() > available.bottom()) placed.moveBottom(available.bottom());
    if (placed.left() < available.left()) placed.moveLeft(available.left());
    if (placed.top() < available.top()) placed.moveTop(available.top());
    return placed;
}

void startup_noop() {}

bool start_up_ending(AppContext& ctx) {
    deliver_termination_request();
    return ctx.ending();
}

void init_main_window(AppContext& ctx) {
    if (start_up_ending(ctx)) return;
    // A missing quiz file is created empty, so the first question a player adds is kept.
    ctx.store.open_file(ctx.data_path("\\qzv.db"), gbk("答题数据库"), false, quiz_fields());
    ctx.store.make_current(ctx.data_path("\\qzv.db"));
    fill_quiz_list(ctx);
    if (start_up_ending(ctx)) return;
    check_version(ctx);
    if (start_up_ending(ctx)) return;
    hide_character_detail(ctx);
}

void close_databases(AppContext& ctx) {
    for (const char* alias : {"答题数据库", "阵法数据库", "人物数据库", "星星奖励数据库"})
        ctx.store.close_file(gbk(alias));
}

std::vector<std::string> free_globals(Globals& g) {
    std::vector<std::string> released;
    auto release = [&](Text& t, const char* name) {
        if (t.isNull()) return;  // never written, or emptied to nothing
        t = Text();
        released.emplace_back(name);
    };
    release(g.current_star_grade, "current_star_grade");
    release(g.star_head_pictures, "star_head_pictures");
    release(g.star_name_pictures, "star_name_pictures");
    release(g.star_photo_pictures, "star_photo_pictures");
    release(g.weapon_icons, "weapon_icons");
    release(g.necklace_icons, "necklace_icons");
    release(g.shoe_icons, "shoe_icons");
    release(g.clothes_icons, "clothes_icons");
    release(g.weapon_name_pictures, "weapon_name_pictures");
    release(g.necklace_name_pictures, "necklace_name_pictures");
    release(g.shoe_name_pictures, "shoe_name_pictures");
    release(g.clothes_name_pictures, "clothes_name_pictures");
    release(g.edit_id, "edit_id");
    release(g.edit_question, "edit_question");
    release(g.edit_answer, "edit_answer");
    return released;
}

Services system_services() {
    Services services;
    // A termination request stops the fetch at once: start-up waits for nothing after it.
    services.fetch_page = [](const Text& address) {
        return fetch_url_text(address, FetchOptions{.stop = termination_pending});
    };
    // An end asked for during start-up comes before the message loop runs, where this changes
    // nothing and run_main_window skips the loop; one asked for later leaves the loop, and
    // with it any modal window's loop (a message box shown meanwhile closes).
    services.end_program = [](int code) { QCoreApplication::exit(code); };
    return services;
}

int run_main_window(AppContext& ctx) {
    auto window = std::make_unique<MainWindow>(ctx);
    // A termination request ends the program the ordinary way at any moment: start-up stops
    // at its next step, and the message loop does not run or ends.
    on_termination_request(window.get(), [&ctx, w = window.get()] {
        w->close();
        ctx.end_program(0);
    });
    window->show();
    // Nor does start-up wait out another program's lock on the quiz file after a request.
    ctx.store.stop_waiting = termination_pending;
    init_main_window(ctx);
    ctx.store.stop_waiting = nullptr;
    if (!ctx.ending()) QApplication::exec();
    // The end of the program: the globals go first, then the window.
    free_globals(ctx.globals);
    window.reset();
    return ctx.exit_code.value_or(0);
}

int program_entry(int argc, char** argv) {
    startup_noop();
    catch_termination_requests();
    // The command line is the player's, not Qt's: the application gets only the program name.
    (void)argc;
    int qt_argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    QApplication app(qt_argc, qt_argv);
    install_chinese_qt_texts();

    AppContext ctx;
    ctx.run_dir = QCoreApplication::applicationDirPath();
    ctx.services = system_services();
    return run_main_window(ctx);
}
