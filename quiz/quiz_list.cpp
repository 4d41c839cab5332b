// The question list's two routines: the refill from every record and the search.
#include "quiz_list.h"

#include <QLineEdit>
#include <QTimer>

#include "report_fill.h"
#include "report_list.h"
#include "ui.h"

namespace {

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

// The keys live with the list they serve and go with it.
class QuizSearchHolder : public QObject {
  public:
    using QObject::QObject;
    QuizSearchCache cache;
};

}  // namespace

ReportList* quiz_list(const AppContext& ctx) {
    return find_control<ReportList>(ctx.main_window, "超级列表框1");
}

QuizSearchCache& quiz_search_cache(const AppContext& ctx) {
    ReportList* list = quiz_list(ctx);
    for (QObject* child : list->children())
        if (auto* holder = dynamic_cast<QuizSearchHolder*>(child)) return holder->cache;
    return (new QuizSearchHolder(list))->cache;
}

void fill_quiz_list(AppContext& ctx) {
    refill_report_list(
        quiz_list(ctx), ctx.store, kQuizColumns,
        [](int pass, const RecordStore&) { return number_to_text(pass); }, kQuizSubItems);
    // Make the search keys while the player is still reading the list, not at the first
    // keystroke. Only for the quiz file: another page's file may be current by then.
    QTimer::singleShot(0, quiz_list(ctx), [&ctx] {
        const RecordTable* t = ctx.store.current_table();
        if (!t || t->field_index(quiz_fields()[1]) < 0) return;
        quiz_search_cache(ctx).prepare(ctx.store);
    });
}

void search_quiz(AppContext& ctx) {
    const Text s = to_text(find_control<QLineEdit>(ctx.main_window, "查询编辑框")->text());
    QuizSearchCache& cache = quiz_search_cache(ctx);
    std::vector<int> hits = cache.search(ctx.store, s);
    // The list shows the hits straight from the records they were found in; the selection
    // goes and the focus stays where it is: the player is still typing.
    quiz_list(ctx)->show_rows(std::make_shared<QuizRows>(cache.table), std::move(hits));
}

void search_text_changed(AppContext& ctx) {
    search_quiz(ctx);
}
