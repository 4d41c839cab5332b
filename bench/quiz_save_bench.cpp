// Cost of a change to a big question book as the player waits for it: from the click on 确定
// in 增改窗口 (a new question or a correction) or on del, to the list rebuilt and painted.
// Each change is followed by a keystroke that must be answered from the search keys, with the
// changed question among its hits.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>

#include "generated_books.h"
#include "quiz_list.h"
#include "report_list.h"
#include "test_window.h"
#include "timings.h"
#include "ui.h"

namespace {

// Whether the search keys answer the box's next keystroke, and the text is among the hits.
bool keystroke_finds(MainWindow& w, const QString& typed, const Text& question) {
    if (!quiz_keys_ready(w.context())) return false;
    auto* box = find_control<QLineEdit>(&w, "查询编辑框");
    box->setText(typed);
    ReportList* list = quiz_list(w.context());
    bool found = false;
    for (int i = 0; i < list->number_of_items() && !found; ++i)
        found = list->cell_text(i, 1) == question;
    box->clear();
    return found;
}

// Each pass adds a question (it goes last), corrects the answer of the question in the middle
// of the book, and deletes the question after that one, so the book keeps its size.
void BM_SaveQuestion(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // A copy of the generated book, which the passes change.
    QTemporaryDir dir;
    QFile::copy(question_book_dir(n) + "/qzv.db", dir.path() + "/qzv.db");
    TestWindow w(dir.path());
    w.show();
    QCoreApplication::processEvents();
    while (!quiz_keys_ready(w.context()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    ReportList* list = quiz_list(w.context());
    auto painted = [&] {
        list->viewport()->repaint();
        QCoreApplication::processEvents();
    };

    std::vector<double> save, correct, remove;
    int pass = 0;
    // Fills 增改窗口 with the texts when given, then times from 确定 on.
    QElapsedTimer t;
    auto confirm_with = [&](const QString* question, const QString& answer) {
        set_modal_hook([&, question, answer](QDialog* d) {
            if (question) find_control<QPlainTextEdit>(d, "编辑框_问题")->setPlainText(*question);
            find_control<QLineEdit>(d, "编辑框_答案")->setText(answer);
            t.start();
            find_control<QPushButton>(d, "按钮1")->click();
            if (d->isVisible()) d->close();
        });
    };
    auto press = [&](const char* button) { find_control<QToolButton>(&w, button)->click(); };
    bool in_step = true;

    for (auto _ : state) {
        ++pass;
        const QString question = QStringLiteral("基准新增问题%1号").arg(pass);
        confirm_with(&question, QStringLiteral("答案"));
        press("add");
        painted();
        save.push_back(ms_since(t));
        if (list->number_of_items() != n + 1 || list->current_selection() != n)
            state.SkipWithError("the list after the add is not the whole book, last selected");
        in_step = in_step && keystroke_finds(w, question, to_text(question));

        const QString answer = QStringLiteral("改过的答案%1").arg(pass);
        list->set_current_selection(n / 2);
        const Text corrected = list->cell_text(n / 2, 1);
        confirm_with(nullptr, answer);
        press("update");
        painted();
        correct.push_back(ms_since(t));
        if (list->cell_text(n / 2, 2) != to_text(answer))
            state.SkipWithError("the correction is not listed");
        in_step = in_step && keystroke_finds(w, answer, corrected);
        set_modal_hook({});

        list->set_current_selection(n / 2 + 1);
        const Text deleted = list->cell_text(n / 2 + 1, 3);
        t.start();
        press("del");
        painted();
        remove.push_back(ms_since(t));
        if (list->number_of_items() != n || list->cell_text(n / 2 + 1, 3) == deleted)
            state.SkipWithError("the list after the delete is wrong");
        in_step = in_step && quiz_keys_ready(w.context());
    }
    set_modal_hook({});
    state.counters["save_ms"] = median(save);
    state.counters["correct_ms"] = median(correct);
    state.counters["delete_ms"] = median(remove);
    state.counters["save_worst_ms"] = worst(save);
    state.counters["correct_worst_ms"] = worst(correct);
    state.counters["delete_worst_ms"] = worst(remove);
    // 1 when every keystroke after a change was answered from the keys with the question.
    state.counters["keys_in_step"] = in_step ? 1 : 0;
}

BENCHMARK(BM_SaveQuestion)->Arg(100000)->Arg(10000)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace
