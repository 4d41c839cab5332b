// Speed of the question list on books of 1,000, 10,000 and 100,000 questions: the refill, each
// keystroke's search on the real page (list update included), and the straight walk that the
// cached search must agree with.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <algorithm>
#include <map>

#include "generated_books.h"
#include "quiz_page.h"
#include "quiz_search.h"
#include "test_window.h"
#include "ui.h"

namespace {

// What a player types: Chinese text, initials, full pinyin, a text that matches nothing, one
// that matches nearly everything, and backspaces. Each entry is the box's text after a key.
const char* const kKeystrokes[] = {
    "的",  "的一", "的一是", "的一", "的",  "",   "d",   "de", "dey", "de", "d",   "",
    "z",   "zh",   "zhi",    "zhid", "zhi", "zh", "z",   "",   "q",   "qx", "qxz", "qxzj",
    "qxz", "qx",   "q",      "",     "n",   "",   "DNA", "DN", "D",   "",
};

// One window per book size, closed before the application goes.
std::map<int, std::unique_ptr<MainWindow>> windows;

MainWindow& window_for(int n) {
    auto& w = windows[n];
    if (!w) {
        w = std::make_unique<TestWindow>(question_book_dir(n));
        w->show();
    }
    return *w;
}

long resident_kib() {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

void BM_FillQuizList(benchmark::State& state) {
    MainWindow& w = window_for(static_cast<int>(state.range(0)));
    for (auto _ : state) fill_quiz_list(w.context());
    state.counters["rss_MiB"] = static_cast<double>(resident_kib()) / 1024.0;
}

// One pass types the whole sequence; the counters give the median and worst keystroke.
void BM_SearchKeystrokes(benchmark::State& state) {
    MainWindow& w = window_for(static_cast<int>(state.range(0)));
    auto* box = find_control<QLineEdit>(&w, "查询编辑框");
    box->setText("x");  // makes the keys once, as the first keystroke of the evening does
    std::vector<double> ms;
    for (auto _ : state) {
        // Start each pass without the remembered results of the last one.
        quiz_search_cache(w.context()).history.clear();
        for (const char* k : kKeystrokes) {
            QElapsedTimer t;
            t.start();
            box->setText(QString::fromUtf8(k));
            ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
    state.counters["rss_MiB"] = static_cast<double>(resident_kib()) / 1024.0;
}

void BM_BuildKeys(benchmark::State& state) {
    MainWindow& w = window_for(static_cast<int>(state.range(0)));
    RecordStore& store = w.context().store;
    for (auto _ : state) {
        QuizSearchCache cache;
        benchmark::DoNotOptimize(cache.search(store, Text("x")));
    }
}

// Keeping the keys current after the player adds a question to a big book.
void BM_KeysAfterAdd(benchmark::State& state) {
    MainWindow& w = window_for(static_cast<int>(state.range(0)));
    RecordStore& store = w.context().store;
    QuizSearchCache cache;
    cache.prepare(store);
    for (auto _ : state) {
        state.PauseTiming();
        store.add_record({Text("1"), gbk("新加的问题"), gbk("答案")});
        state.ResumeTiming();
        cache.prepare(store);
        state.PauseTiming();
        // Take it out again, so the book stays as generated.
        store.go_first();
        for (int i = store.record_count(); i > 1; --i) store.skip_next();
        store.delete_record();
        store.purge_deleted();
        cache.prepare(store);
        state.ResumeTiming();
    }
}

// The straight walk (keys made afresh for every test) over the same keystrokes, and its
// ratio to the cached search.
void BM_StraightWalkRatio(benchmark::State& state) {
    MainWindow& w = window_for(static_cast<int>(state.range(0)));
    RecordStore& store = w.context().store;
    QuizSearchCache cache;
    cache.search(store, Text("x"));
    double straight = 0, cached = 0;
    for (auto _ : state) {
        cache.history.clear();
        for (const char* k : kKeystrokes) {
            const Text s = gbk(k);
            QElapsedTimer t;
            t.start();
            auto hits = search_records_straight(store, s);
            straight += static_cast<double>(t.nsecsElapsed());
            t.restart();
            const auto& fast = cache.search(store, s);
            cached += static_cast<double>(t.nsecsElapsed());
            if (fast != hits) state.SkipWithError("cached search differs from the straight walk");
        }
    }
    state.counters["straight_ms_per_key"] =
        straight / 1e6 / static_cast<double>(state.iterations() * std::size(kKeystrokes));
    state.counters["ratio"] = cached > 0 ? straight / cached : 0;
}

BENCHMARK(BM_FillQuizList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystrokes)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildKeys)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeysAfterAdd)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StraightWalkRatio)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    windows.clear();
    return 0;
}
