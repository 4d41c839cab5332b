// The page file table and the handler that selects a page's record file when it is shown.
#include "page_switch.h"

#include <algorithm>
#include <iterator>

#include "quiz_page.h"
#include "star_reward_page.h"
#include "ui.h"

namespace {

struct PageFile {
    int page;
    const char* file_name;  // begins with a backslash, appended to the run directory
    const char* alias;
    // Fields to create the file with when it is missing; null opens a missing file empty.
    const std::vector<Text>& (*fields_if_missing)();
    void (*after_selected)(AppContext&);
};

// Pages 3 ("装备介绍") and 5 ("关于") have no file: showing them keeps the current one.
const PageFile kPageFiles[] = {
    // The same file and alias as at start-up; a player who deleted the file gets an empty
    // quiz file back, so a question added afterwards is kept.
    {0, "\\qzv.db", "答题数据库", quiz_fields, nullptr},
    {1, "\\lzysf.edb", "阵法数据库", nullptr, nullptr},
    {2, "\\lrysw.edb", "人物数据库", nullptr, nullptr},
    {4, "\\lxysx.edb", "星星奖励数据库", nullptr, fill_star_reward_list},
};

}  // namespace

void switch_page(AppContext& ctx) {
    auto* tabs = find_control<TabControl>(ctx.main_window, "选择夹1");
    if (!tabs) return;
    const int p = tabs->current_index();
    const auto row = std::find_if(std::begin(kPageFiles), std::end(kPageFiles),
                                  [p](const PageFile& f) { return f.page == p; });
    if (row == std::end(kPageFiles)) return;

    // Opened on every visit, also when already open: the store then re-reads what changed.
    ctx.store.open_file(ctx.data_path(row->file_name), gbk(row->alias), false,
                        row->fields_if_missing ? row->fields_if_missing() : std::vector<Text>{});
    ctx.store.make_current(ctx.data_path(row->file_name));
    if (row->after_selected) row->after_selected(ctx);
}
