// Record files: named text fields per record, one SQLite database per file, several files open
// under aliases, one current file with a cursor that walks its records in file order. A store
// is used from one thread; other threads read the rows through snapshots.
#pragma once

#include <sqlite3.h>

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "text.h"

// Outcome of a write. The store never shows anything; the caller decides what the user sees.
struct StoreResult {
    bool ok = true;
    QString error;   // why the write failed, in Chinese words a player understands
    QString detail;  // the file and SQLite's own reason, for the curious; may be empty
    // A guarded correction (modify_fields) that found its record gone from the file, or
    // changed since the version it started from.
    enum class Conflict { none, gone, changed } conflict = Conflict::none;
};

// The cause of a failed record operation in Chinese, from SQLite's (extended) result code.
QString store_failure_cause(int sqlite_code);

// One stored version of a record: its row and a fingerprint of every value it holds, types
// and bytes included, so that any change made to it since (by whatever program) shows.
struct RecordVersion {
    std::int64_t row = 0;
    std::uint64_t fingerprint = 0;
};

// A value for the field of that name.
struct FieldValue {
    Text field;
    Text value;
};

// The records of one file as they stand after the last write or reload: rows in file order,
// each row's values in field order. The values' bytes lie end to end in one block, each
// followed by a NUL, so a book of 100,000 questions costs little more than its bytes.
class RecordTable {
  public:
    std::vector<Text> fields;
    std::vector<sqlite3_int64> rowids;
    std::vector<std::uint64_t> fingerprints;  // one per row, see RecordVersion

    int field_index(const Text& name) const;
    size_t row_count() const { return rowids.size(); }
    // The bytes of a value, followed by a NUL; valid until the table changes or goes.
    QByteArrayView cell(size_t row, size_t field) const {
        const size_t i = row * fields.size() + field;
        return QByteArrayView(bytes_.data() + starts_[i],
                              static_cast<qsizetype>(starts_[i + 1] - starts_[i] - 1));
    }
    // A value as a text of its own, which the holder may keep.
    Text cell_text(size_t row, size_t field) const { return cell(row, field).toByteArray(); }

    // Puts a row of values (one per field) at row r: in place of row r when replace,
    // otherwise as a new row before it (r == row_count() appends).
    void put_row(size_t r, bool replace, sqlite3_int64 rowid, std::uint64_t fingerprint,
                 const std::vector<Text>& values);
    // Drops the rows marked in drop (one flag per row), keeping the others in order.
    void drop_rows(const std::vector<bool>& drop);
    // Room for this many more bytes of values, asked for at once; untouched room costs no
    // memory.
    void reserve_bytes(size_t bytes) { bytes_.reserve(bytes_.size() + bytes); }

  private:
    std::string bytes_;
    std::vector<std::uint64_t> starts_ = {0};  // where each value starts, then the end
};

class RecordStore {
  public:
    RecordStore();
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // path is the run directory followed by a file name that begins with a backslash; that
    // backslash, the last of the path, is turned into the directory separator here, and the
    // run directory is taken as it stands (a backslash is a legal character in a folder name).
    // A missing file is created with fields_if_missing when that is given, and otherwise opens
    // as an empty store that is not created. An existing file is first read by SQLite, which
    // rolls back what a crash left half done, and judged after: an empty one is created like a
    // missing one, one that is no record file opens empty and is never written. Opening a path
    // already open keeps it open, re-reads what others changed, and opens it again when the
    // path no longer names the open file (deleted or replaced meanwhile).
    bool open_file(const Text& path, const Text& alias, bool flag,
                   const std::vector<Text>& fields_if_missing = {});
    bool make_current(const Text& path);
    bool close_file(const Text& alias);

    // go_first also takes in what other programs wrote, never waiting for their locks (a
    // locked file is walked as last read), and opens the file again when it was deleted.
    void go_first();
    int record_count() const;
    Text read_field(const Text& name) const;
    void skip_next();

    // Writes act on the current file and are committed before they return. A write that
    // meets another program's lock waits for it once, at most lock_wait_ms. A write first
    // opens the file again when the last open failed or the file was deleted meanwhile.
    // add_record and modify_record take one value per field in the file's field order.
    StoreResult add_record(const std::vector<Text>& values);
    // The same for many records in one transaction: all are written, or none.
    StoreResult add_records(const std::vector<std::vector<Text>>& rows);
    StoreResult modify_record(const std::vector<Text>& values);
    StoreResult delete_record();
    StoreResult purge_deleted();
    // Appends a record from values by field name; fields not named keep their defaults. A
    // field the file does not have refuses the whole write.
    StoreResult add_named_record(const std::vector<FieldValue>& values);
    // The stored version of the record the cursor stands on, as last read; none past the end.
    std::optional<RecordVersion> record_version() const;
    // Writes the named fields of the record base names, only if the file still holds it
    // exactly as base saw it; the record's other fields keep their stored values and types.
    // Compared and written in one transaction. A record gone or changed meanwhile is reported
    // through the result's conflict, with nothing written; current then tells the version
    // the file holds now.
    StoreResult modify_fields(const RecordVersion& base, const std::vector<FieldValue>& values,
                              RecordVersion* current = nullptr);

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

    // How long a write or an open waits for another program's lock before it gives up.
    void set_lock_wait_ms(int ms) { lock_wait_ms_ = ms; }
    int lock_wait_ms() const { return lock_wait_ms_; }
    // Asked while an open or a write waits for another program's lock; true ends the wait at
    // once, as if its time were up (the program is asked to end, say). None waits it out.
    std::function<bool()> stop_waiting;

    // Watches open, make-current and close calls, and each wait for a lock ("wait", with the
    // file's path) (tests and diagnostics).
    std::function<void(const char* op, const Text& arg)> trace;

    static QString native_path(const Text& path);

  private:
    struct File;
    void refresh_if_changed(File& f, int wait_ms);
    // The current file when it can be written (and, with on_record, the cursor stands on a
    // record); otherwise null, with the reason in why.
    File* file_for_write(bool on_record, StoreResult& why);

    std::map<QString, std::unique_ptr<File>> files_;  // by native path
    std::map<Text, QString> aliases_;                 // alias -> native path
    File* current_ = nullptr;
    size_t cursor_ = 0;
    int lock_wait_ms_ = 3000;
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
