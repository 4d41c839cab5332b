// The question list's two routines: the refill from every record and the search.
#include "quiz_list.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLineEdit>
#include <QThread>
#include <algorithm>
#include <limits>

#include "report_fill.h"
#include "report_list.h"
#include "ui.h"

namespace {

const ReportColumn kQuizColumns[] = {{"编号", 50}, {"问题", 360}, {"答案", 180}, {"UID", 0}};

// The four columns of a record, read from one copy of the records: its place in the file,
// 问题, 答案 and 编号.
class QuizRows : public RowSource {
  public:
    explicit QuizRows(std::shared_ptr<const RecordTable> table) : table_(std::move(table)) {
        if (!table_) return;
        field_[1] = table_->field_index(quiz_fields()[1]);
        field_[2] = table_->field_index(quiz_fields()[2]);
        field_[3] = table_->field_index(quiz_fields()[0]);
    }
    Text cell(int record, int column) const override {
        return cell_start(record, column, std::numeric_limits<qsizetype>::max());
    }
    Text cell_start(int record, int column, qsizetype bytes) const override {
        if (column == 0) return number_to_text(record + 1);  // its place in the file
        const int f = column > 0 && column < 4 ? field_[column] : -1;
        if (f < 0) return Text();
        const QByteArrayView v = table_->cell(static_cast<size_t>(record), static_cast<size_t>(f));
        return v.first(std::min(v.size(), bytes)).toByteArray();
    }

  private:
    std::shared_ptr<const RecordTable> table_;
    int field_[4] = {-1, -1, -1, -1};
};

// The keys live with the list they serve and go with it. Keys of a big book are made on a
// thread of their own from a copy of the records that nothing changes, begun once the list has
// been painted, and handed back through the event loop; until they are there, a search reads
// the records directly. The thread runs at the window's own priority: at the lowest, a busy
// machine would leave it waiting for seconds while every keystroke reads the whole book.
class QuizSearchHolder : public QObject {
  public:
    using QObject::QObject;
    ~QuizSearchHolder() override { stop_making(); }

    QuizSearchCache cache;
    int made_at_once = kKeysMadeAtOnce;

    // Makes the keys of the current file unless they are at hand, can follow it or are being
    // made already; the caller has just looked at the file (go_first).
    void make_keys(const RecordStore& store) {
        if (cache.current(store)) return;
        const std::uint64_t generation = store.current_generation();
        if (worker_ && making_ == generation) return;
        stop_making();
        // A question saved or deleted (here or by another copy of the program) changes a few
        // records: the keys follow at once, so the next keystroke is answered from them.
        if (cache.follow(store)) return;
        std::shared_ptr<const RecordTable> snapshot = store.current_snapshot();
        if (!snapshot || static_cast<int>(snapshot->row_count()) <= made_at_once) {
            cache.install(SearchKeys::make(snapshot, generation));
            return;
        }
        // The old keys go first: two sets of keys of a big book would take much memory.
        cache.install(nullptr);
        making_ = generation;
        stop_ = false;
        const int job = ++job_;
        worker_ = QThread::create([this, job, snapshot, generation] {
            std::shared_ptr<const SearchKeys> keys = SearchKeys::make(snapshot, generation, &stop_);
            if (keys)
                QMetaObject::invokeMethod(
                    this, [this, job, keys] { keys_made(job, keys); }, Qt::QueuedConnection);
        });
        // They begin once the list has been painted, so that the window's first paint (or the
        // list's after a refill) has the processor to itself: on one core it would otherwise
        // take twice as long. A search before that begins them at once.
        start_pending_ = true;
        auto* list = qobject_cast<QAbstractScrollArea*>(parent());
        if (!list) {
            start_making();
        } else if (!watching_paint_) {
            list->viewport()->installEventFilter(this);
            watching_paint_ = true;
        }
    }

    // Begins making the keys if they wait for the list's paint.
    void start_making() {
        if (!start_pending_) return;
        start_pending_ = false;
        if (worker_) worker_->start(QThread::InheritPriority);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Once the paint is over: the call waits in the event queue.
        if (start_pending_ && event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(
                this, [this] { start_making(); }, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

  private:
    void keys_made(int job, std::shared_ptr<const SearchKeys> keys) {
        if (job != job_) return;  // from a making given up since
        stop_making();
        cache.install(std::move(keys));
    }

    void stop_making() {
        start_pending_ = false;
        stop_ = true;
        if (worker_) {
            worker_->wait();
            delete worker_;
            worker_ = nullptr;
        }
    }

    QThread* worker_ = nullptr;
    bool start_pending_ = false;  // worker_ waits for the list's paint
    bool watching_paint_ = false;
    std::atomic<bool> stop_{false};
    std::uint64_t making_ = 0;  // the generation whose keys worker_ makes
    int job_ = 0;
};

QuizSearchHolder* search_holder(const AppContext& ctx) {
    return kept_child<QuizSearchHolder>(quiz_list(ctx));
}

}  // namespace

ReportList* quiz_list(const AppContext& ctx) {
    return find_control<ReportList>(ctx.main_window, "超级列表框1");
}

QuizSearchCache& quiz_search_cache(const AppContext& ctx) {
    return search_holder(ctx)->cache;
}

bool quiz_keys_ready(AppContext& ctx) {
    return search_holder(ctx)->cache.ready(ctx.store);
}

void set_keys_made_at_once(const AppContext& ctx, int questions) {
    search_holder(ctx)->made_at_once = questions;
}

void fill_quiz_list(AppContext& ctx) {
    // Every record as an item, its texts read from the records when the item is shown.
    ctx.store.go_first();
    refill_report_list(quiz_list(ctx), kQuizColumns,
                       std::make_shared<QuizRows>(ctx.store.current_snapshot()),
                       ctx.store.record_count());
    // The search keys are made while the player is still reading the list, not at the first
    // keystroke. Only for the quiz file: another page's file may be current by then.
    const RecordTable* t = ctx.store.current_table();
    if (t && t->field_index(quiz_fields()[1]) >= 0) search_holder(ctx)->make_keys(ctx.store);
}

void search_quiz(AppContext& ctx) {
    QuizSearchHolder* holder = search_holder(ctx);
    ReportList* list = quiz_list(ctx);
    const std::optional<Text> s =
        to_text_whole(find_control<QLineEdit>(ctx.main_window, "查询编辑框")->text());
    if (!s) {
        // Half of a character beyond U+FFFF: no question holds such a half.
        list->show_rows(std::make_shared<QuizRows>(ctx.store.current_snapshot()), nullptr);
        return;
    }
    ctx.store.go_first();  // takes in what another copy of the program wrote meanwhile
    SearchHits hits = holder->cache.search_if_current(ctx.store, *s);
    std::shared_ptr<const RecordTable> table;
    if (hits) {
        table = holder->cache.table();
    } else {
        holder->make_keys(ctx.store);
        hits = holder->cache.search_if_current(ctx.store, *s);
        table = ctx.store.current_snapshot();
        if (!hits) {  // the keys are still being made, or wait for the list's paint
            hits = std::make_shared<const std::vector<int>>(search_table_directly(table.get(), *s));
            holder->start_making();  // wanted now
        } else {
            table = holder->cache.table();
        }
    }
    // The list shows the hits straight from the records they were found in; the selection
    // goes and the focus stays where it is: the player is still typing.
    list->show_rows(std::make_shared<QuizRows>(std::move(table)), std::move(hits));
}

void search_text_changed(AppContext& ctx) {
    search_quiz(ctx);
}
