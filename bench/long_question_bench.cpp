// Cost of one very long question (1 and 10 MB of text among 200 ordinary ones): the list's
// refill and first drawing, the search keys, and a keystroke. Each should grow with the text's
// length, not with its square.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>

#include "generated_books.h"
#include "quiz_page.h"
#include "quiz_search.h"
#include "report_list.h"
#include "test_window.h"
#include "ui.h"
#include "window_bench_main.h"

namespace {

// Start-up as the player sees it: the list filled and drawn, the keys made.
void BM_StartWithLongQuestion(benchmark::State& state) {
    const QString dir = long_question_book_dir(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TestWindow w(dir);
        w.show();
        QImage image(w.size(), QImage::Format_RGB32);
        w.render(&image);
        // The long question scrolled into view and drawn.
        ReportList* list = find_control<ReportList>(&w, "超级列表框1");
        list->scrollTo(list->model()->index(100, 1));
        w.render(&image);
        QCoreApplication::processEvents();  // the keys are made here
    }
}

void BM_KeysOfLongQuestion(benchmark::State& state) {
    TestWindow w(long_question_book_dir(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        QuizSearchCache cache;
        benchmark::DoNotOptimize(cache.search(w.context().store, Text("x")));
    }
}

void BM_KeystrokeWithLongQuestion(benchmark::State& state) {
    TestWindow w(long_question_book_dir(static_cast<int>(state.range(0))));
    w.show();
    auto* box = find_control<QLineEdit>(&w, "查询编辑框");
    box->setText("x");
    // 泄 is the second byte of 中 and the first of 国: found in every 中国 of the long
    // question, but never where a character starts.
    const char* keys[] = {"z", "zg", "zgd", "中国", "长城在", "bei", "ABC", "泄"};
    QImage image(w.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        quiz_search_cache(w.context()).forget_results();
        for (const char* k : keys) {
            box->setText(QString::fromUtf8(k));
            w.render(&image);
        }
    }
}

BENCHMARK(BM_StartWithLongQuestion)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeysOfLongQuestion)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeWithLongQuestion)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks(argc, argv);
}
