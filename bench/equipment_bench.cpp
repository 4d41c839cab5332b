// Speed of a quality click on the "装备介绍" page: the eight list copies, the four grids
// cleared, laid out and filled, and the page painted, for each of the six qualities. One
// 60 Hz frame (16.7 ms) is the budget.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>

#include "picture_table.h"
#include "test_window.h"
#include "ui.h"
#include "window_bench_main.h"

namespace {

const char* const kButtons[] = {"按钮_白色装备", "按钮_绿色装备", "按钮_蓝色装备",
                                "按钮_紫色装备", "按钮_金色装备", "按钮_暗金装备"};
constexpr int kEquipmentPage = 3;

const char* const kGrids[] = {"人物_武器表格", "人物_衣服表格", "人物_鞋子表格", "人物_项链表格"};

// Counts the paints of the grids, so the figure is known to include them.
class PaintCounter : public QObject {
  public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

std::unique_ptr<QTemporaryDir> run_dir;
std::unique_ptr<TestWindow> window;

TestWindow& equipment_window() {
    if (!window) {
        run_dir = std::make_unique<QTemporaryDir>();
        window = std::make_unique<TestWindow>(run_dir->path());
        window->show();
        window->tabs()->set_current_index(kEquipmentPage);
        // Paints reach only a window the platform has exposed.
        while (!window->windowHandle()->isExposed()) QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    return *window;
}

// The click on one quality's button, then a paint of the whole page as the next frame draws
// it. Another quality is shown before each click, so every click replaces what was there.
void BM_QualityClick(benchmark::State& state) {
    TestWindow& w = equipment_window();
    QWidget* page = w.tabs()->page(kEquipmentPage);
    const auto quality = static_cast<size_t>(state.range(0));
    auto* button = find_control<QPushButton>(page, kButtons[quality]);
    auto* other = find_control<QPushButton>(page, kButtons[(quality + 1) % std::size(kButtons)]);
    PaintCounter counter;
    for (const char* name : kGrids)
        find_control<PictureTable>(page, name)->viewport()->installEventFilter(&counter);
    int timed_paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        other->click();
        page->repaint();
        const int before = counter.paints;
        state.ResumeTiming();
        button->click();
        page->repaint();
        timed_paints += counter.paints - before;
    }
    for (const char* name : kGrids)
        find_control<PictureTable>(page, name)->viewport()->removeEventFilter(&counter);
    state.counters["grid_paints"] =
        static_cast<double>(timed_paints) / static_cast<double>(state.iterations());
    state.SetLabel(kButtons[quality]);
}

BENCHMARK(BM_QualityClick)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks(argc, argv, [] {
        window.reset();
        run_dir.reset();
    });
}
