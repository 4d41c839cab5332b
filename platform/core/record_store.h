// Record files: named text fields per record, one SQLite database per file, several files open
// under aliases, one current file with a cursor that walks its records in file order.
#pragma once

#include <sqlite3.h>

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "text.h"

// Outcome of a write. The store never shows anything; the caller decides what the user sees.
struct StoreResult {
    bool ok = true;
    QString error;  // why the write failed, in Chinese, for a message box
};

// The records of one file as they stand after the last write or reload: rows in file order,
// each row's cells in field order, flattened.
struct RecordTable {
    std::vector<Text> fields;
    std::vector<sqlite3_int64> rowids;
    std::vector<Text> cells;  // rowids.size() * fields.size()
    int field_index(const Text& name) const;
    const Text& cell(size_t row, size_t field) const { return cells[row * fields.size() + field]; }
    size_t row_count() const { return rowids.size(); }
};

class RecordStore {
  public:
    RecordStore();
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // path is the run directory followed by a file name that begins with a backslash; the
    // backslashes are turned into the directory separator here. A missing file is created
    // with fields_if_missing when that is given, and otherwise opens as an empty store that
    // is not created. An existing file that is no record file opens empty and is never
    // written. Opening a path already open keeps it open and re-reads what others changed.
    bool open_file(const Text& path, const Text& alias, bool flag,
                   const std::vector<Text>& fields_if_missing = {});
    bool make_current(const Text& path);
    bool close_file(const Text& alias);

    void go_first();
    int record_count() const;
    Text read_field(const Text& name) const;
    void skip_next();

    // Writes act on the current file and are committed before they return.
    StoreResult add_record(const std::vector<Text>& values);
    StoreResult modify_record(const std::vector<Text>& values);
    StoreResult delete_record();
    StoreResult purge_deleted();

    // Fast readers (the search) look at the current file's rows directly. The generation
    // changes whenever those rows change, so caches built from them can tell they are stale.
    const RecordTable* current_table() const;
    // The same rows, kept unchanged for as long as the holder keeps them: later writes work on
    // a copy. Lets a list show a search result without copying its texts.
    std::shared_ptr<const RecordTable> current_snapshot() const;
    std::uint64_t current_generation() const;
    // The file the current file was opened from, in native form; empty when none.
    QString current_native_path() const;
    bool is_open(const Text& alias) const;

    // Watches open, make-current and close calls (tests and diagnostics).
    std::function<void(const char* op, const Text& arg)> trace;

    static QString native_path(const Text& path);

  private:
    struct File;
    void refresh_if_changed(File& f);
    // The current file when it can be written (and, with on_record, the cursor stands on a
    // record); otherwise null, with the reason in why.
    File* file_for_write(bool on_record, StoreResult& why) const;

    std::map<QString, std::unique_ptr<File>> files_;  // by native path
    std::map<Text, QString> aliases_;                 // alias -> native path
    File* current_ = nullptr;
    size_t cursor_ = 0;
};

// Walks the current file from its first record, as every reader does: visit runs once per
// record, in file order, with the cursor on it, until it returns true. The cursor then stays
// on that record, so a write acts on it. Returns whether a visit stopped the walk.
template <class Visit>
bool walk_records(RecordStore& store, Visit&& visit) {
    store.go_first();
    for (int k = store.record_count(); k > 0; --k) {
        if (visit()) return true;
        store.skip_next();
    }
    return false;
}
