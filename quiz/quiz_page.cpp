// The "答题器" page and its two list routines.
#include "quiz/quiz_page.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "platform/report_fill.h"
#include "platform/ui.h"
#include "quiz/quiz_edit.h"
#include "quiz/quiz_search.h"
#include "resources/settings.h"

namespace {

constexpr QRgb kBlack = qRgb(0, 0, 0);

// clang-format off
const ControlSpec kQuizPage[] = {
    {.name = "标签1", .kind = ControlKind::Label, .left = 246, .top = 21, .width = 216, .height = 44,
     .caption = "Qelvar答题器", .font_px = 29, .colour = kBlack, .flags = kCentred},
    {.name = "超级链接框1", .kind = ControlKind::HyperlinkBox, .left = 584, .top = 22, .width = 200,
     .height = 32, .caption = "★★【android版答题器】下载★★", .address = settings::android_download_address},
    {.name = "标签2", .kind = ControlKind::Label, .left = 594, .top = 49, .width = 191, .height = 32,
     .font_px = 12, .weight = 700, .colour = qRgb(0xFF, 0, 0)},
    {.name = "标签8", .kind = ControlKind::Label, .left = 215, .top = 61, .width = 330, .height = 24,
     .caption = "感谢          帮助我们完善答题器题目", .font_px = 16, .colour = kBlack,
     .face = kEvenWidthFace},
    // Fills the gap of 标签8 (ten spaces: five characters wide in its face), so the two read as
    // one line of thanks.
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

const ReportColumn kQuizColumns[] = {{"编号", 50}, {"问题", 360}, {"答案", 180}, {"UID", 0}};
const char* const kQuizSubItems[] = {"问题", "答案", "编号"};

// The four columns of a search hit, read from the records the search looked at.
class QuizRows : public RowSource {
  public:
    // Columns 1, 2 and 3 hold 问题, 答案 and 编号.
    explicit QuizRows(std::shared_ptr<const RecordTable> table) : table_(std::move(table)) {
        field_[1] = table_->field_index(quiz_fields()[1]);
        field_[2] = table_->field_index(quiz_fields()[2]);
        field_[3] = table_->field_index(quiz_fields()[0]);
    }
    Text cell(int record, int column) const override {
        if (column == 0) return number_to_text(record + 1);  // its place in the file
        const int f = column < 4 ? field_[column] : -1;
        return f < 0 ? Text() : table_->cell(static_cast<size_t>(record), static_cast<size_t>(f));
    }

  private:
    std::shared_ptr<const RecordTable> table_;
    int field_[4] = {-1, -1, -1, -1};
};

}  // namespace

ReportList* quiz_list(const AppContext& ctx) {
    return find_control<ReportList>(ctx.main_window, "超级列表框1");
}

void report_failed_write(QWidget* parent, const QString& what, const StoreResult& result) {
    message_box(parent,
                what + (result.error.isEmpty() ? QStringLiteral("写入失败") : result.error),
                kMbIconError, QStringLiteral("友情提示"));
}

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

void fill_quiz_list(AppContext& ctx) {
    refill_report_list(
        quiz_list(ctx), ctx.store, kQuizColumns,
        [](int pass, const RecordStore&) { return number_to_text(pass); }, kQuizSubItems);
    // Make the search keys while the player is still reading the list, not at the first
    // keystroke. Only for the quiz file: another page's file may be current by then.
    QTimer::singleShot(0, ctx.main_window, [&ctx] {
        const RecordTable* t = ctx.store.current_table();
        if (!t || t->field_index(quiz_fields()[1]) < 0) return;
        if (!ctx.quiz_search) ctx.quiz_search = std::make_shared<QuizSearchCache>();
        ctx.quiz_search->prepare(ctx.store);
    });
}

void search_quiz(AppContext& ctx) {
    const Text s = to_text(find_control<QLineEdit>(ctx.main_window, "查询编辑框")->text());
    if (!ctx.quiz_search) ctx.quiz_search = std::make_shared<QuizSearchCache>();
    QuizSearchCache& cache = *ctx.quiz_search;
    std::vector<int> hits = cache.search(ctx.store, s);
    // The list shows the hits straight from the records they were found in; the selection
    // goes and the focus stays where it is: the player is still typing.
    quiz_list(ctx)->show_rows(std::make_shared<QuizRows>(cache.table), std::move(hits));
}

void search_text_changed(AppContext& ctx) {
    search_quiz(ctx);
}
