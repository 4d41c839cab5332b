// Rebuilding a report list from the current record file.
#include "report_fill.h"

namespace {

// Every column goes, the last first, and the given ones come back in order.
void rebuild_columns(ReportList* list, std::span<const ReportColumn> columns) {
    const int n = list->column_count();
    for (int i = 0; i < n; ++i) list->delete_column(list->column_count() - 1);
    for (const ReportColumn& c : columns) list->insert_column(gbk(c.title), c.width);
}

}  // namespace

void refill_report_list(ReportList* list, RecordStore& store, std::span<const ReportColumn> columns,
                        const ItemTextFn& item_text, std::span<const char* const> sub_item_fields) {
    rebuild_columns(list, columns);

    std::vector<Text> fields;
    for (const char* f : sub_item_fields) fields.push_back(gbk(f));

    // One view reset for the whole refill instead of one signal per row.
    list->begin_bulk();
    list->delete_all_items();
    store.go_first();
    const int count = store.record_count();
    for (int j = 1; j <= count; ++j) {
        list->add_item(item_text(j, store));
        for (size_t c = 0; c < fields.size(); ++c)
            list->set_item_text(list->number_of_items() - 1, static_cast<int>(c) + 1,
                                store.read_field(fields[c]));
        store.skip_next();
    }
    list->end_bulk();
    list->set_current_selection(list->number_of_items() - 1);
    list->set_focus();
}

void refill_report_list(ReportList* list, std::span<const ReportColumn> columns,
                        std::shared_ptr<const RowSource> rows, int count) {
    rebuild_columns(list, columns);
    auto keys = std::make_shared<std::vector<int>>(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) (*keys)[static_cast<size_t>(i)] = i;
    list->show_rows(std::move(rows), std::move(keys));
    // The rows a search shows later are drawn from glyphs drawn while the player reads.
    list->prepare_glyphs();
    list->set_current_selection(list->number_of_items() - 1);
    list->set_focus();
}
