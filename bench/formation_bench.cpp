// Speed of a pick on the "阵法" page when a formation's values are very long: level 1 holds
// 10 MB in each of its six shown fields (experience, four effects, description), levels 2 to 9
// 1 MB each. The pick alone, and the pick with the page painted after it.
#include <benchmark/benchmark.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "fixtures.h"
#include "test_window.h"
#include "ui.h"
#include "window_bench_main.h"

namespace {

constexpr int kFormationPage = 1;
constexpr qsizetype kLongBytes = 10 * 1024 * 1024;
constexpr qsizetype kLevelBytes = 1024 * 1024;

std::unique_ptr<QTemporaryDir> run_dir;
std::unique_ptr<TestWindow> window;

void make_run_dir() {
    run_dir = std::make_unique<QTemporaryDir>();
    std::vector<std::vector<Text>> rows;
    for (int level = 1; level <= 9; ++level) {
        const qsizetype n = level == 1 ? kLongBytes : kLevelBytes;
        rows.push_back({gbk("八卦血龙阵"), number_to_text(level), long_value("经验", n),
                        long_value("攻击加成", n), long_value("暴击加成", n),
                        long_value("暴击伤害", n), long_value("吸血加成", n),
                        long_value("以八卦引血龙之力", n)});
    }
    write_record_file(
        run_dir->path(), gbk("\\lzysf.edb"),
        gbk_texts({"名称", "等级", "经验", "属性一", "属性二", "属性三", "属性四", "阵法介绍"}),
        rows);
}

TestWindow& formation_window() {
    if (!window) {
        make_run_dir();
        window = std::make_unique<TestWindow>(run_dir->path());
        window->show();
        window->tabs()->set_current_index(kFormationPage);
    }
    return *window;
}

void BM_PickLongValues(benchmark::State& state) {
    TestWindow& w = formation_window();
    auto* button = find_control<QPushButton>(&w, "按钮_八卦血龙阵");
    for (auto _ : state) button->click();
    if (find_control<QLineEdit>(&w, "编辑框1_2")->text().isEmpty())
        state.SkipWithError("the level table was not filled");
}

// The pick and a paint of the whole page after it.
void BM_PickLongValuesPainted(benchmark::State& state) {
    TestWindow& w = formation_window();
    auto* button = find_control<QPushButton>(&w, "按钮_八卦血龙阵");
    QWidget* page = w.tabs()->page(kFormationPage);
    for (auto _ : state) {
        button->click();
        benchmark::DoNotOptimize(page->grab());
    }
}

BENCHMARK(BM_PickLongValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickLongValuesPainted)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks(argc, argv, [] {
        window.reset();
        run_dir.reset();
    });
}
