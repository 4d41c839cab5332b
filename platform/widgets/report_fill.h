// The one refill procedure of the report lists: every column rebuilt, every record of the
// current record file listed in file order, the last item selected and the list focused.
#pragma once

#include <functional>
#include <span>

#include "record_store.h"
#include "report_list.h"

struct ReportColumn {
    const char* title;  // UTF-8 in the source
    int width;          // pixels; 0 keeps the texts but shows no column
};

// Gives an item's column-0 text from its pass number (from 1) and the store, whose cursor
// stands on that pass's record.
using ItemTextFn = std::function<Text(int pass, const RecordStore& store)>;

// Columns go last first and come back in order; then one item per record, its column-0
// text from item_text and its columns 1, 2, ... from the named fields.
void refill_report_list(ReportList* list, RecordStore& store, std::span<const ReportColumn> columns,
                        const ItemTextFn& item_text, std::span<const char* const> sub_item_fields);

// The same refill for count records whose texts the source gives, record k as item k: a list
// of 100,000 records is refilled without reading or copying a text.
void refill_report_list(ReportList* list, std::span<const ReportColumn> columns,
                        std::shared_ptr<const RowSource> rows, int count);
