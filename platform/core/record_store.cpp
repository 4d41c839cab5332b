// Record files on SQLite: one table "records" whose TEXT columns are the fields in order,
// values kept as UTF-8, rowid order as file order. An in-memory copy of the table serves the
// walks; every write goes to the file first and updates the copy only once committed.
#include "record_store.h"

#include <QFileInfo>
#include <algorithm>

namespace {

constexpr int kBusyWaitMs = 3000;  // a second copy of the program waits this long for the lock

// Generations are unique across files and reopenings, so a cache made from one copy of
// records never matches another.
std::uint64_t next_generation() {
    static std::uint64_t counter = 0;
    return ++counter;
}

QString sqlite_message(sqlite3* db) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("无法打开文件");
}

std::string quote_ident(const Text& name) {
    std::string s = "\"";
    for (char c : text_to_utf8(name)) {
        if (c == '"') s += '"';
        s += c;
    }
    return s + "\"";
}

struct Statement {
    sqlite3_stmt* st = nullptr;
    Statement(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) st = nullptr;
    }
    ~Statement() { sqlite3_finalize(st); }
    bool bind_text(int i, const Text& v) {
        std::string u = text_to_utf8(v);
        return sqlite3_bind_text(st, i, u.data(), static_cast<int>(u.size()), SQLITE_TRANSIENT) ==
               SQLITE_OK;
    }
    // Binds one value per field from parameter 1 on, a missing value as the empty text, and
    // returns the values bound.
    std::vector<Text> bind_row(const std::vector<Text>& values, size_t n) {
        std::vector<Text> row(n);
        for (size_t i = 0; i < n && i < values.size(); ++i) row[i] = values[i];
        for (size_t i = 0; i < n; ++i) bind_text(static_cast<int>(i) + 1, row[i]);
        return row;
    }
};

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

Text column_text(sqlite3_stmt* st, int i) {
    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    int n = sqlite3_column_bytes(st, i);
    return p ? text_from_utf8(std::string_view(p, static_cast<size_t>(n))) : Text();
}

}  // namespace

int RecordTable::field_index(const Text& name) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i] == name) return static_cast<int>(i);
    return -1;
}

struct RecordStore::File {
    QString path;
    sqlite3* db = nullptr;
    QString unusable;  // why this file cannot be written; empty when it can
    // Shared with readers that keep a snapshot (the search and its list); a write copies the
    // rows first when someone still holds them, so a snapshot never changes under its holder.
    std::shared_ptr<RecordTable> table = std::make_shared<RecordTable>();
    std::vector<bool> marked;  // deleted in the file, still in the copy until purged
    std::uint64_t generation = 0;
    sqlite3_int64 data_version = -1;

    ~File() { sqlite3_close(db); }

    RecordTable& writable() {
        if (table.use_count() > 1) table = std::make_shared<RecordTable>(*table);
        return *table;
    }

    sqlite3_int64 read_data_version() {
        Statement s(db, "PRAGMA data_version");
        if (s.st && sqlite3_step(s.st) == SQLITE_ROW) return sqlite3_column_int64(s.st, 0);
        return -1;
    }

    bool load() {
        RecordTable t;
        {
            Statement info(db, "PRAGMA table_info(records)");
            if (!info.st) return false;
            while (sqlite3_step(info.st) == SQLITE_ROW) t.fields.push_back(column_text(info.st, 1));
        }
        if (t.fields.empty()) return false;
        Statement rows(db, "SELECT rowid, * FROM records ORDER BY rowid");
        if (!rows.st) return false;
        int rc;
        while ((rc = sqlite3_step(rows.st)) == SQLITE_ROW) {
            t.rowids.push_back(sqlite3_column_int64(rows.st, 0));
            for (size_t i = 0; i < t.fields.size(); ++i)
                t.cells.push_back(column_text(rows.st, static_cast<int>(i) + 1));
        }
        if (rc != SQLITE_DONE) return false;
        table = std::make_shared<RecordTable>(std::move(t));
        marked.assign(table->row_count(), false);
        generation = next_generation();
        data_version = read_data_version();
        return true;
    }

    bool create(const std::vector<Text>& fields) {
        std::string sql = "CREATE TABLE records(";
        for (size_t i = 0; i < fields.size(); ++i)
            sql += (i ? ", " : "") + quote_ident(fields[i]) + " TEXT NOT NULL DEFAULT ''";
        sql += ")";
        return exec(db, sql.c_str());
    }

    void open(const std::vector<Text>& fields_if_missing) {
        QFileInfo fi(path);
        const bool exists = fi.exists();
        if (!exists && fields_if_missing.empty()) {
            unusable = QStringLiteral("文件不存在：%1").arg(path);
            return;
        }
        QByteArray p = path.toUtf8();
        int flags = SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE);
        if (sqlite3_open_v2(p.constData(), &db, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
            // A file we may read but not write still shows its records.
            if (exists &&
                sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
                unusable = QStringLiteral("无法打开文件：%1").arg(path);
                sqlite3_close(db);
                db = nullptr;
                return;
            }
        }
        if (!db) {
            unusable = QStringLiteral("无法创建文件：%1").arg(path);
            return;
        }
        sqlite3_busy_timeout(db, kBusyWaitMs);
        sqlite3_extended_result_codes(db, 1);
        // Nothing is written to a file until it has shown itself to be a record file (or
        // to be new or empty), so a foreign file is never touched.
        if (exists && fi.size() > 0) {
            if (!load()) {
                unusable = QStringLiteral("不是可读的记录文件：%1").arg(path);
                sqlite3_close(db);
                db = nullptr;
                return;
            }
        } else if (fields_if_missing.empty() || !create(fields_if_missing) || !load()) {
            unusable = QStringLiteral("无法创建记录文件：%1（%2）").arg(path, sqlite_message(db));
            sqlite3_close(db);
            db = nullptr;
            return;
        }
        exec(db, "PRAGMA synchronous=FULL");
    }
};

RecordStore::RecordStore() = default;
RecordStore::~RecordStore() = default;

QString RecordStore::native_path(const Text& path) {
    QString p = to_qstring(path);
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

bool RecordStore::open_file(const Text& path, const Text& alias, bool,
                            const std::vector<Text>& fields_if_missing) {
    if (trace) trace("open", alias);
    QString native = native_path(path);
    auto it = files_.find(native);
    if (it == files_.end()) {
        auto f = std::make_unique<File>();
        f->path = native;
        f->open(fields_if_missing);
        it = files_.emplace(native, std::move(f)).first;
    } else if (!it->second->db) {
        // Not usable last time: look again, the file may have been put in place since.
        it->second->unusable.clear();
        it->second->open(fields_if_missing);
        if (current_ == it->second.get()) cursor_ = 0;
    } else {
        refresh_if_changed(*it->second);
    }
    aliases_[alias] = native;
    return it->second->db != nullptr;
}

bool RecordStore::make_current(const Text& path) {
    if (trace) trace("current", path);
    auto it = files_.find(native_path(path));
    if (it == files_.end()) return false;
    current_ = it->second.get();
    cursor_ = 0;
    return true;
}

bool RecordStore::close_file(const Text& alias) {
    if (trace) trace("close", alias);
    auto a = aliases_.find(alias);
    if (a == aliases_.end()) return false;
    QString native = a->second;
    aliases_.erase(a);
    for (const auto& [other, p] : aliases_)
        if (p == native) return true;  // still open under another alias
    auto it = files_.find(native);
    if (it != files_.end()) {
        if (current_ == it->second.get()) current_ = nullptr;
        files_.erase(it);
    }
    return true;
}

bool RecordStore::is_open(const Text& alias) const {
    return aliases_.count(alias) != 0;
}

void RecordStore::refresh_if_changed(File& f) {
    // data_version moves only when another connection committed; our own writes keep the
    // copy current themselves.
    if (!f.db) return;
    if (f.read_data_version() != f.data_version) f.load();
}

void RecordStore::go_first() {
    cursor_ = 0;
    if (current_) refresh_if_changed(*current_);
}

int RecordStore::record_count() const {
    return current_ ? static_cast<int>(current_->table->row_count()) : 0;
}

Text RecordStore::read_field(const Text& name) const {
    if (!current_ || cursor_ >= current_->table->row_count()) return Text();
    int i = current_->table->field_index(name);
    return i < 0 ? Text() : current_->table->cell(cursor_, static_cast<size_t>(i));
}

void RecordStore::skip_next() {
    if (current_ && cursor_ < current_->table->row_count()) ++cursor_;
}

namespace {
StoreResult failure(QString why) {
    return StoreResult{false, std::move(why)};
}
}  // namespace

RecordStore::File* RecordStore::file_for_write(bool on_record, StoreResult& why) const {
    File* f = current_;
    if (!f)
        why = failure(QStringLiteral("没有打开的记录文件"));
    else if (!f->db)
        why = failure(f->unusable);
    else if (on_record && cursor_ >= f->table->row_count())
        why = failure(QStringLiteral("没有当前记录"));
    else
        return f;
    return nullptr;
}

StoreResult RecordStore::add_record(const std::vector<Text>& values) {
    StoreResult why;
    File* f = file_for_write(false, why);
    if (!f) return why;
    const size_t n = f->table->fields.size();
    std::string sql = "INSERT INTO records VALUES(";
    for (size_t i = 0; i < n; ++i) sql += i ? ",?" : "?";
    sql += ")";
    Statement s(f->db, sql);
    if (!s.st) return failure(sqlite_message(f->db));
    std::vector<Text> row = s.bind_row(values, n);
    if (sqlite3_step(s.st) != SQLITE_DONE) return failure(sqlite_message(f->db));
    RecordTable& t = f->writable();
    t.rowids.push_back(sqlite3_last_insert_rowid(f->db));
    for (auto& v : row) t.cells.push_back(std::move(v));
    f->marked.push_back(false);
    f->generation = next_generation();
    return {};
}

StoreResult RecordStore::modify_record(const std::vector<Text>& values) {
    StoreResult why;
    File* f = file_for_write(true, why);
    if (!f) return why;
    const size_t n = f->table->fields.size();
    std::string sql = "UPDATE records SET ";
    for (size_t i = 0; i < n; ++i) sql += (i ? ", " : "") + quote_ident(f->table->fields[i]) + "=?";
    sql += " WHERE rowid=?";
    Statement s(f->db, sql);
    if (!s.st) return failure(sqlite_message(f->db));
    std::vector<Text> row = s.bind_row(values, n);
    sqlite3_bind_int64(s.st, static_cast<int>(n) + 1, f->table->rowids[cursor_]);
    if (sqlite3_step(s.st) != SQLITE_DONE) return failure(sqlite_message(f->db));
    if (sqlite3_changes(f->db) != 1) return failure(QStringLiteral("这条记录已不在文件中"));
    RecordTable& t = f->writable();
    for (size_t i = 0; i < n; ++i) t.cells[cursor_ * n + i] = std::move(row[i]);
    f->generation = next_generation();
    return {};
}

StoreResult RecordStore::delete_record() {
    StoreResult why;
    File* f = file_for_write(true, why);
    if (!f) return why;
    Statement s(f->db, "DELETE FROM records WHERE rowid=?");
    if (!s.st) return failure(sqlite_message(f->db));
    sqlite3_bind_int64(s.st, 1, f->table->rowids[cursor_]);
    if (sqlite3_step(s.st) != SQLITE_DONE) return failure(sqlite_message(f->db));
    // The record is gone from the file; the copy drops it at purge_deleted, so the walk
    // that deleted it keeps its place meanwhile.
    f->marked[cursor_] = true;
    return {};
}

StoreResult RecordStore::purge_deleted() {
    File* f = current_;
    if (!f) return failure(QStringLiteral("没有打开的记录文件"));
    if (std::find(f->marked.begin(), f->marked.end(), true) == f->marked.end()) return {};
    RecordTable& t = f->writable();
    const size_t n = t.fields.size();
    size_t out = 0;
    for (size_t r = 0; r < t.row_count(); ++r) {
        if (f->marked[r]) continue;
        if (out != r) {
            t.rowids[out] = t.rowids[r];
            for (size_t i = 0; i < n; ++i) t.cells[out * n + i] = std::move(t.cells[r * n + i]);
        }
        ++out;
    }
    t.rowids.resize(out);
    t.cells.resize(out * n);
    f->marked.assign(out, false);
    f->generation = next_generation();
    if (cursor_ > out) cursor_ = out;
    return {};
}

const RecordTable* RecordStore::current_table() const {
    return current_ ? current_->table.get() : nullptr;
}

std::shared_ptr<const RecordTable> RecordStore::current_snapshot() const {
    return current_ ? current_->table : nullptr;
}

std::uint64_t RecordStore::current_generation() const {
    return current_ ? current_->generation : 0;
}

QString RecordStore::current_native_path() const {
    return current_ ? current_->path : QString();
}
