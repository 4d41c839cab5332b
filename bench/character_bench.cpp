// Speed of the "人物介绍" page on the real window: a grade click on the largest grid (three
// picture-list files read, 8 × 9 cells filled), the same with the grid painted, a pick in
// the grid with a character file of 5,000 records (photo, skills and attributes shown), and a
// pick of a character whose skill record holds 10 MB in its name, description and attribute.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "character_page.h"
#include "file_bytes.h"
#include "fixtures.h"
#include "picture_list.h"
#include "picture_table.h"
#include "test_window.h"
#include "ui.h"
#include "window_bench_main.h"

namespace {

constexpr int kRecords = 5000;
constexpr int kCharactersPerGrade = 36;

constexpr qsizetype kLongBytes = 10 * 1024 * 1024;

std::unique_ptr<QTemporaryDir> run_dir;
std::unique_ptr<TestWindow> window;
std::unique_ptr<QTemporaryDir> long_run_dir;
std::unique_ptr<TestWindow> long_window;

std::vector<QImage> drawn(int count, QSize size, int hue) {
    std::vector<QImage> out;
    for (int i = 0; i < count; ++i) {
        QImage image(size, QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y,
                               QColor::fromHsv((hue + i * 9 + x) % 360, 120 + y % 100, 230).rgb());
        out.push_back(image);
    }
    return out;
}

// Three-star pictures for the largest grid, and a character file of 5,000 skill records
// spread over the six grades, with names and descriptions of a real game's length.
void write_three_star_pictures(const QString& run) {
    const QString source = run + "/source/star_3_";
    write_file_bytes(source + "head.eil",
                     make_picture_list(drawn(kCharactersPerGrade, {72, 72}, 0)));
    write_file_bytes(source + "name.eil",
                     make_picture_list(drawn(kCharactersPerGrade, {64, 24}, 90)));
    write_file_bytes(source + "photo.eil",
                     make_picture_list(drawn(kCharactersPerGrade, {180, 180}, 180)));
}

void make_run_dir() {
    run_dir = std::make_unique<QTemporaryDir>();
    write_three_star_pictures(run_dir->path());

    const char* const grades[] = {"一星", "二星", "三星", "四星", "五星", "超五星"};
    std::vector<std::vector<Text>> rows;
    rows.reserve(kRecords);
    for (int k = 0; k < kRecords; ++k) {
        const int skill = k % 6 + 1;
        const int character = k / 6 % 140 + 1;
        const char* grade = grades[k / 6 / 140 % 6];
        rows.push_back({gbk(grade), number_to_text(character), number_to_text(skill),
                        gbk("烈焰斩") + number_to_text(k),
                        gbk("对单体敌人造成150%物理伤害，并有30%几率使其灼烧两回合"),
                        number_to_text(1000 + k)});
    }
    write_record_file(
        run_dir->path(), gbk("\\lrysw.edb"),
        gbk_texts({"星别", "对应图像", "技能编号", "技能名称", "技能介绍", "角色属性"}), rows);
}

// Three-star character 12 with six skills; skill 1 holds 10 MB in three fields.
void make_long_run_dir() {
    long_run_dir = std::make_unique<QTemporaryDir>();
    write_three_star_pictures(long_run_dir->path());
    std::vector<std::vector<Text>> rows;
    for (int skill = 1; skill <= 6; ++skill) {
        const bool long_one = skill == 1;
        rows.push_back({gbk("三星"), gbk("12"), number_to_text(skill),
                        long_one ? long_value("烈焰斩", kLongBytes) : gbk("寒冰箭"),
                        long_one ? long_value("对单体敌人造成伤害", kLongBytes) : gbk("冻结目标"),
                        long_one ? long_value("12800", kLongBytes) : gbk("2700")});
    }
    write_record_file(
        long_run_dir->path(), gbk("\\lrysw.edb"),
        gbk_texts({"星别", "对应图像", "技能编号", "技能名称", "技能介绍", "角色属性"}), rows);
}

std::unique_ptr<TestWindow> open_character_page(const QString& run) {
    auto w = std::make_unique<TestWindow>(run);
    w->show();
    QTabBar* bar = w->tabs()->bar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    return w;
}

TestWindow& the_window() {
    if (!window) {
        make_run_dir();
        window = open_character_page(run_dir->path());
    }
    return *window;
}

TestWindow& the_long_window() {
    if (!long_window) {
        make_long_run_dir();
        long_window = open_character_page(long_run_dir->path());
        find_control<QPushButton>(long_window.get(), "按钮_三星人物")->click();
    }
    return *long_window;
}

void BM_GradeClick(benchmark::State& state) {
    TestWindow& w = the_window();
    auto* button = find_control<QPushButton>(&w, "按钮_三星人物");
    for (auto _ : state) button->click();
    if (find_control<PictureTable>(&w, "人物_高级表格")->cell_picture(7, 8).isNull())
        state.SkipWithError("the grid was not filled");
}

// The click and the grid's first paint after it.
void BM_GradeClickPainted(benchmark::State& state) {
    TestWindow& w = the_window();
    auto* button = find_control<QPushButton>(&w, "按钮_三星人物");
    auto* grid = find_control<PictureTable>(&w, "人物_高级表格");
    for (auto _ : state) {
        button->click();
        benchmark::DoNotOptimize(grid->grab());
    }
}

void BM_PickOn5000Records(benchmark::State& state) {
    TestWindow& w = the_window();
    find_control<QPushButton>(&w, "按钮_三星人物")->click();
    auto* grid = find_control<PictureTable>(&w, "人物_高级表格");
    const QPoint at = grid->cell_rect(3, 2).center();
    for (auto _ : state) QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    if (find_control<QWidget>(&w, "标签_技能6名称")->isHidden())
        state.SkipWithError("the picked character's skills are not shown");
    state.counters["records"] = w.context().store.record_count();
}

// Character 12 stands at row 2, column 2 (its head) of the three-star grid.
void BM_PickLongValues(benchmark::State& state) {
    TestWindow& w = the_long_window();
    auto* grid = find_control<PictureTable>(&w, "人物_高级表格");
    const QPoint at = grid->cell_rect(2, 2).center();
    for (auto _ : state) QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    if (find_control<QWidget>(&w, "标签_技能1名称")->isHidden())
        state.SkipWithError("the long skill is not shown");
}

// The same pick, and a paint of the whole page after it.
void BM_PickLongValuesPainted(benchmark::State& state) {
    TestWindow& w = the_long_window();
    auto* grid = find_control<PictureTable>(&w, "人物_高级表格");
    QWidget* page = w.tabs()->page(2);
    const QPoint at = grid->cell_rect(2, 2).center();
    for (auto _ : state) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        benchmark::DoNotOptimize(page->grab());
    }
}

BENCHMARK(BM_GradeClick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GradeClickPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickOn5000Records)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickLongValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickLongValuesPainted)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks(argc, argv, [] {
        window.reset();
        run_dir.reset();
        long_window.reset();
        long_run_dir.reset();
    });
}
