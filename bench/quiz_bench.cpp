// Speed of the question list on books of 1,000, 10,000 and 100,000 questions, as the player
// feels it: each keystroke typed into the real page, its search, the list update and the paint
// of the visible rows; the first keystroke after start-up; the peak memory; and the straight
// walk that the fast search must agree with.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>

#include "generated_books.h"
#include "quiz_list.h"
#include "quiz_page.h"
#include "quiz_search.h"
#include "report_list.h"
#include "test_window.h"
#include "timings.h"
#include "ui.h"
#include "window_bench_main.h"

namespace {

// What a player types, letter by letter: initials, full pinyin, Chinese (one committed
// character at a time, as an input method delivers them; 是 and 的 are in most questions),
// Latin, single letters that most questions hold, and backspaces, one by one down to the empty
// box. Each entry is the box's text after one keystroke; an empty entry after a longer text is
// the box cleared in one go.
const char* const kForward[] = {
    "z",       "zh",       "zho",    "zhon", "zhong", "zhongg", "zhonggu", "zhongguo", "zhonggu",
    "",        "d",        "dn",     "dna",  "",      "的",     "的一",    "的一是",   "",
    "是",      "是什",     "是什么", "",     "q",     "qx",     "qxz",     "qxzj",     "",
    "s",       "sh",       "shi",    "shij", "shiji", "",       "a",       "",         "e",
    "",        "i",        "",       "x",    "xu",    "xue",    "xues",    "xuesh",    "xueshe",
    "xueshen", "xuesheng", "",       "中",   "中国",  "",       "cpu",     "",         "l",
    "li",      "lia",      "lian",   "lia",  "li",    "l",      "",        "n",
};

// The keystroke typed right after start-up: none of the sequence's, so its first pass finds
// none of its lists drawn.
const char* const kFirstKey = "m";

// Texts pasted into the empty box, each in one keystroke: a paragraph from a chat (Chinese
// with Latin words and numbers), a run of one digit and a run of one letter, whose single
// characters most questions' keys hold.
constexpr int kPastedCharacters = 10000;
std::vector<QString> pasted_texts() {
    return {pasted_paragraph(kPastedCharacters), QString(kPastedCharacters, u'1'),
            QString(kPastedCharacters, u'a')};
}

// A backspace-heavy sequence, which remembered results answer.
const char* const kBackspaces[] = {
    "的",  "的一", "的一是", "的一", "的",  "",   "d",   "de", "dey", "de", "d",   "",
    "z",   "zh",   "zhi",    "zhid", "zhi", "zh", "z",   "",   "q",   "qx", "qxz", "qxzj",
    "qxz", "qx",   "q",      "",     "n",   "",   "DNA", "DN", "D",   "",
};

// One window per book size for the cases that do not measure start-up.
std::map<int, std::unique_ptr<MainWindow>> windows;

// Whether the list still draws glyphs ahead; a list that draws none ahead has nothing to wait
// for.
template <typename List>
bool preparing_glyphs(const List* list) {
    if constexpr (requires { list->preparing_glyphs(); })
        return list->preparing_glyphs();
    else
        return false;
}

// Waits as the player reading the list does, until the program has nothing left to do after
// start-up: the search keys made and the list's glyphs drawn ahead.
void wait_until_settled(MainWindow& w) {
    QTimer tick;
    tick.start(5);
    while (!quiz_keys_ready(w.context()) || preparing_glyphs(quiz_list(w.context())))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

MainWindow& window_for(int n) {
    auto& w = windows[n];
    if (!w) {
        w = std::make_unique<TestWindow>(question_book_dir(n));
        w->show();
        QCoreApplication::processEvents();
        wait_until_settled(*w);
    }
    return *w;
}

long status_kib(const char* field) {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const qsizetype skip = static_cast<qsizetype>(strlen(field));
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(skip).trimmed().split(' ').first().toLong();
    return 0;
}

// The peak so far starts again from what is resident now (Linux: "5" to clear_refs).
void reset_peak_memory() {
    QFile f("/proc/self/clear_refs");
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

void send_key(QWidget* w, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// One keystroke that turns the box's text into `after`: a character typed, a backspace, or
// (for the empty text after a longer one) everything selected and deleted.
void keystroke(QLineEdit* box, const QString& after) {
    const QString before = box->text();
    if (after.isEmpty() && before.size() > 1) {
        box->selectAll();
        send_key(box, Qt::Key_Backspace, {});
    } else if (after.size() < before.size()) {
        send_key(box, Qt::Key_Backspace, {});
    } else {
        send_key(box, Qt::Key_unknown, after.mid(before.size()));
    }
}

// A keystroke as the player waits for it: the key, the list painted, and whatever else the
// keystroke left to do (the search box's own paint). Returns its milliseconds.
double answer_keystroke(ReportList* list, const std::function<void()>& key) {
    QElapsedTimer t;
    t.start();
    key();
    list->viewport()->repaint();
    QCoreApplication::processEvents();
    return ms_since(t);
}

double answer_keystroke(QLineEdit* box, ReportList* list, const QString& after) {
    return answer_keystroke(list, [&] { keystroke(box, after); });
}

// Types the sequence on a window started afresh: first a keystroke right after start-up,
// then, once the player has read the list, a cold pass (the first drawing of what it shows)
// and whole passes after it, with the remembered results forgotten before each. With paste,
// every pass ends with the long texts pasted into the empty box one after the other.
template <size_t N>
void type_sequence(benchmark::State& state, const char* const (&sequence)[N], bool paste) {
    const int n = static_cast<int>(state.range(0));
    const QString dir = question_book_dir(n);
    const std::vector<QString> pasted = pasted_texts();
    // Only this window lives while the peak is measured.
    windows.clear();
    malloc_trim(0);
    reset_peak_memory();

    // Start-up as the program does it (the book read, the list filled, the window shown),
    // then a keystroke at once.
    QElapsedTimer since_start;
    since_start.start();
    TestWindow w(dir);
    w.show();
    QCoreApplication::processEvents();
    auto* box = find_control<QLineEdit>(&w, "查询编辑框");
    ReportList* list = quiz_list(w.context());
    box->setFocus();
    answer_keystroke(box, list, QString::fromUtf8(kFirstKey));
    const double first_key_ms = ms_since(since_start);

    wait_until_settled(w);
    const double settled_ms = ms_since(since_start);
    answer_keystroke(box, list, QString());
    if (list->number_of_items() != n) state.SkipWithError("the cleared box did not list the book");

    // One pass: its keystrokes go to keys, each paste to the pastes of its text.
    std::vector<std::vector<double>> pastes(pasted.size());
    auto pass = [&](std::vector<double>& keys) {
        quiz_search_cache(w.context()).forget_results();
        for (const char* k : sequence) {
            const QString after = QString::fromUtf8(k);
            keys.push_back(answer_keystroke(box, list, after));
            if (box->text() != after) state.SkipWithError("the box did not take the keystroke");
        }
        answer_keystroke(box, list, QString());
        for (size_t i = 0; paste && i < pasted.size(); ++i) {
            QGuiApplication::clipboard()->setText(pasted[i]);
            pastes[i].push_back(answer_keystroke(list, [&] {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
                QApplication::sendEvent(box, &press);
            }));
            if (box->text() != pasted[i]) state.SkipWithError("the box did not take the paste");
            // Emptied at once, which also forgets the box's undo steps: one for each character
            // typed, pasted or deleted (some 30 bytes each), which would pile up over the passes.
            answer_keystroke(list, [&] { box->setText(QString()); });
        }
    };
    std::vector<double> cold, ms;
    pass(cold);
    for (auto _ : state) pass(ms);
    state.counters["cold_median_ms"] = median(cold);
    state.counters["cold_worst_ms"] = worst(cold);
    state.counters["median_ms"] = median(ms);
    state.counters["worst_ms"] = worst(ms);
    // The text whose pastes are slowest, the median of its passes.
    double paste_ms = 0;
    for (const std::vector<double>& p : pastes) paste_ms = std::max(paste_ms, median(p));
    if (paste) state.counters["paste_ms"] = paste_ms;
    state.counters["first_key_ms"] = first_key_ms;
    state.counters["settled_ms"] = settled_ms;
    state.counters["peak_rss_MiB"] = static_cast<double>(status_kib("VmHWM:")) / 1024.0;
    const auto& keys = quiz_search_cache(w.context()).keys();
    state.counters["keys_MiB"] = keys ? static_cast<double>(keys->memory_bytes()) / 1048576.0 : 0;
}

void BM_TypeForward(benchmark::State& state) {
    type_sequence(state, kForward, true);
}

void BM_TypeBackspaces(benchmark::State& state) {
    type_sequence(state, kBackspaces, false);
}

// The straight walk (keys made afresh for every test) over the forward sequence, beside the
// fast search alone and the direct reading that answers while the keys are being made.
void BM_StraightWalkRatio(benchmark::State& state) {
    MainWindow& w = window_for(static_cast<int>(state.range(0)));
    RecordStore& store = w.context().store;
    QuizSearchCache& cache = quiz_search_cache(w.context());
    double straight = 0, fast = 0, direct = 0, fast_worst = 0;
    for (auto _ : state) {
        cache.forget_results();
        for (const char* k : kForward) {
            const Text s = gbk(k);
            QElapsedTimer t;
            t.start();
            const std::vector<int> hits = search_records_straight(store, s);
            straight += static_cast<double>(t.nsecsElapsed());
            t.restart();
            const SearchHits found = cache.search(store, s);
            const double one = static_cast<double>(t.nsecsElapsed());
            fast += one;
            fast_worst = std::max(fast_worst, one);
            t.restart();
            const std::vector<int> read = search_table_directly(store.current_table(), s);
            direct += static_cast<double>(t.nsecsElapsed());
            if (*found != hits || read != hits)
                state.SkipWithError("a search differs from the straight walk");
        }
    }
    const double keys = static_cast<double>(state.iterations() * std::size(kForward));
    state.counters["straight_ms_per_key"] = straight / 1e6 / keys;
    state.counters["search_ms_per_key"] = fast / 1e6 / keys;
    state.counters["search_worst_ms"] = fast_worst / 1e6;
    state.counters["direct_ms_per_key"] = direct / 1e6 / keys;
    state.counters["ratio"] = fast > 0 ? straight / fast : 0;
}

void BM_FillQuizList(benchmark::State& state) {
    MainWindow& w = window_for(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        fill_quiz_list(w.context());
        state.PauseTiming();
        wait_until_settled(w);
        state.ResumeTiming();
    }
}

// Making every search key of the book and its index, as the background thread does.
void BM_BuildKeys(benchmark::State& state) {
    MainWindow& w = window_for(static_cast<int>(state.range(0)));
    RecordStore& store = w.context().store;
    std::shared_ptr<const SearchKeys> keys;
    for (auto _ : state) {
        keys.reset();
        keys = SearchKeys::make(store.current_snapshot(), store.current_generation());
    }
    state.counters["keys_MiB"] = static_cast<double>(keys->memory_bytes()) / 1048576.0;
}

// Painting the visible rows of the list when every row is new to it.
void BM_PaintNewRows(benchmark::State& state) {
    MainWindow& w = window_for(static_cast<int>(state.range(0)));
    ReportList* list = quiz_list(w.context());
    int i = 0;
    for (auto _ : state) {
        list->scrollTo(list->model()->index((i++ * 50) % list->number_of_items(), 0),
                       QAbstractItemView::PositionAtTop);
        list->viewport()->repaint();
    }
}

// The biggest book first: its first keystroke is then the first of the process, as it is the
// first of the program, with the faces and the window made from nothing.
BENCHMARK(BM_TypeForward)
    ->Arg(100000)
    ->Arg(10000)
    ->Arg(1000)
    ->Arg(0)
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeBackspaces)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StraightWalkRatio)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillQuizList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildKeys)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintNewRows)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks(argc, argv, [] { windows.clear(); });
}
