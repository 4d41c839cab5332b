// Cost of one very long question (1 and 10 MB of text among 100 ordinary ones): the list's
// refill and first drawing, the search keys, and a keystroke. Each should grow with the text's
// length, not with its square.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

#include "quiz_page.h"
#include "quiz_search.h"
#include "report_list.h"
#include "test_window.h"
#include "ui.h"
#include "window_bench_main.h"

namespace {

// A book of 100 short questions and, in the middle, one of `bytes` bytes of Chinese with a
// few Latin letters and line breaks in it.
QString long_question_book(int bytes) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> dirs;
    auto& dir = dirs[bytes];
    if (dir) return dir->path();
    dir = std::make_unique<QTemporaryDir>();
    sqlite3* db = nullptr;
    sqlite3_open((dir->path() + "/qzv.db").toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "BEGIN; CREATE TABLE records(\"编号\" TEXT, \"问题\" TEXT, \"答案\" TEXT);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<100)"
                 " INSERT INTO records SELECT i, '第' || i || '个问题是什么', '答案' || i FROM n;",
                 nullptr, nullptr, nullptr);
    QString text;
    const QString piece = QStringLiteral("中国的首都是北京ABC长城在哪里\n");  // 40 GBK bytes
    while (text.size() * 2 < bytes) text += piece;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO records VALUES('long', ?, '很长的问题')", -1, &st, nullptr);
    const QByteArray u = text.toUtf8();
    sqlite3_bind_text(st, 1, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
    sqlite3_exec(db,
                 "WITH RECURSIVE n(i) AS (SELECT 101 UNION ALL SELECT i+1 FROM n WHERE i<200)"
                 " INSERT INTO records SELECT i, '第' || i || '个问题是什么', '答案' || i FROM n;"
                 "COMMIT",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return dir->path();
}

// Start-up as the player sees it: the list filled and drawn, the keys made.
void BM_StartWithLongQuestion(benchmark::State& state) {
    const QString dir = long_question_book(static_cast<int>(state.range(0)));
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
    TestWindow w(long_question_book(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        QuizSearchCache cache;
        benchmark::DoNotOptimize(cache.search(w.context().store, Text("x")));
    }
}

void BM_KeystrokeWithLongQuestion(benchmark::State& state) {
    TestWindow w(long_question_book(static_cast<int>(state.range(0))));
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
