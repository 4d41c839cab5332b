// Record files on SQLite: one table "records" whose TEXT columns are the fields in order,
// values kept as UTF-8, rowid order as file order. An in-memory copy of the table serves the
// walks; every write goes to the file first and updates the copy only once committed.
#include "record_store.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Generations are unique across files and reopenings, so a cache made from one copy of
// records never matches another.
std::uint64_t next_generation() {
    static std::uint64_t counter = 0;
    return ++counter;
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
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool bind_text(int i, const Text& v) {
        std::string u = text_to_utf8(v);
        return sqlite3_bind_text(st, i, u.data(), static_cast<int>(u.size()), SQLITE_TRANSIENT) ==
               SQLITE_OK;
    }
};

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// One write, all or nothing. BEGIN IMMEDIATE takes the write lock at once, so the one wait
// for another program's lock happens here and the reads inside see what is then written.
class Transaction {
  public:
    explicit Transaction(sqlite3* db) : db_(db) {}
    ~Transaction() {
        if (open_) exec(db_, "ROLLBACK");
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    int begin() {
        const int rc = exec(db_, "BEGIN IMMEDIATE");
        open_ = rc == SQLITE_OK;
        return rc;
    }
    int commit() {
        const int rc = exec(db_, "COMMIT");
        if (rc == SQLITE_OK) open_ = false;
        return rc;
    }

  private:
    sqlite3* db_;
    bool open_ = false;
};

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

std::uint64_t hash_bytes(const void* p, int n) {
    if (!p || n <= 0) return 0;
    return std::hash<std::string_view>{}(
        std::string_view(static_cast<const char*>(p), static_cast<size_t>(n)));
}

// Reads columns first .. first + n - 1 of the statement's row into out, one Text per value
// (what a reader of the field gets; out's texts are reused), and returns the row's fingerprint,
// taken from the stored type and bytes before any conversion.
std::uint64_t read_row(sqlite3_stmt* st, int first, size_t n, std::vector<Text>& out) {
    std::uint64_t h = 0;
    for (size_t i = 0; i < n; ++i) {
        const int c = first + static_cast<int>(i);
        const int type = sqlite3_column_type(st, c);
        h = mix(h, static_cast<std::uint64_t>(type));
        switch (type) {
            case SQLITE_INTEGER:
                h = mix(h, static_cast<std::uint64_t>(sqlite3_column_int64(st, c)));
                break;
            case SQLITE_FLOAT: {
                const double d = sqlite3_column_double(st, c);
                std::uint64_t bits;
                std::memcpy(&bits, &d, sizeof bits);
                h = mix(h, bits);
                break;
            }
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const void* p = sqlite3_column_blob(st, c);
                const int bytes = sqlite3_column_bytes(st, c);
                h = mix(mix(h, static_cast<std::uint64_t>(bytes)), hash_bytes(p, bytes));
                break;
            }
            default:
                break;
        }
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        const int bytes = sqlite3_column_bytes(st, c);
        if (i >= out.size()) out.emplace_back();
        if (p)
            text_from_utf8_into(std::string_view(p, static_cast<size_t>(bytes)), out[i]);
        else
            out[i] = Text();
    }
    out.resize(n);
    return h;
}

StoreResult failure(QString why, QString detail = {}) {
    return StoreResult{false, std::move(why), std::move(detail)};
}

bool is_lock(int code) {
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

// A database without our table is no record file. A code of our own whose primary part is
// SQLite's "not a database", so that it reads as that cause and SQLite never says it.
constexpr int kNoRecordTable = SQLITE_NOTADB | (0x70 << 8);

}  // namespace

QString store_failure_cause(int code) {
    if (code == SQLITE_READONLY_DBMOVED) return QStringLiteral("文件已不存在（被删除或移走了）");
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return QStringLiteral("文件被其他程序占用，请稍后再试");
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return QStringLiteral("文件是只读的，不能写入");
        case SQLITE_FULL:
            return QStringLiteral("磁盘已满");
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return QStringLiteral("不是记录文件，或已损坏");
        case SQLITE_CANTOPEN:
            return QStringLiteral("无法打开文件");
        case SQLITE_IOERR:
            return QStringLiteral("读写文件时出错");
        default:
            return QStringLiteral("写入失败");
    }
}

int RecordTable::field_index(const Text& name) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i] == name) return static_cast<int>(i);
    return -1;
}

void RecordTable::put_row(size_t r, bool replace, sqlite3_int64 rowid, std::uint64_t fingerprint,
                          const std::vector<Text>& values) {
    const size_t n = fields.size();
    auto value = [&](size_t i) {
        return i < values.size() ? QByteArrayView(values[i]) : QByteArrayView();
    };
    if (!replace && r == row_count()) {
        for (size_t i = 0; i < n; ++i) {
            const QByteArrayView v = value(i);
            bytes_.append(v.data(), static_cast<size_t>(v.size()));
            bytes_.push_back('\0');
            starts_.push_back(bytes_.size());
        }
        rowids.push_back(rowid);
        fingerprints.push_back(fingerprint);
        return;
    }
    const size_t first = r * n;
    const size_t from = starts_[first];
    const size_t to = replace ? starts_[first + n] : from;
    std::string row;
    std::vector<std::uint64_t> ends(n);
    for (size_t i = 0; i < n; ++i) {
        const QByteArrayView v = value(i);
        row.append(v.data(), static_cast<size_t>(v.size()));
        row.push_back('\0');
        ends[i] = from + row.size();
    }
    bytes_.replace(from, to - from, row);
    const std::uint64_t delta = row.size() - (to - from);  // wraps when the row shrinks
    const auto at = starts_.begin() + static_cast<std::ptrdiff_t>(first + 1);
    if (replace) {
        std::copy(ends.begin(), ends.end(), at);
    } else {
        starts_.insert(at, ends.begin(), ends.end());
        rowids.insert(rowids.begin() + static_cast<std::ptrdiff_t>(r), rowid);
        fingerprints.insert(fingerprints.begin() + static_cast<std::ptrdiff_t>(r), fingerprint);
    }
    for (size_t j = first + n + 1; j < starts_.size(); ++j) starts_[j] += delta;
    rowids[r] = rowid;
    fingerprints[r] = fingerprint;
}

void RecordTable::drop_rows(const std::vector<bool>& drop) {
    const size_t n = fields.size();
    size_t kept = 0, at = 0;
    for (size_t r = 0; r < row_count(); ++r) {
        if (r < drop.size() && drop[r]) continue;
        // Moved down in place; every value read lies at or after where it is written.
        const std::uint64_t from = starts_[r * n], to = starts_[r * n + n];
        if (at != from) std::memmove(bytes_.data() + at, bytes_.data() + from, to - from);
        for (size_t i = 0; i < n; ++i) starts_[kept * n + i] = starts_[r * n + i] - from + at;
        at += to - from;
        rowids[kept] = rowids[r];
        fingerprints[kept] = fingerprints[r];
        ++kept;
    }
    starts_[kept * n] = at;
    starts_.resize(kept * n + 1);
    bytes_.resize(at);
    rowids.resize(kept);
    fingerprints.resize(kept);
}

struct RecordStore::File {
    RecordStore* owner = nullptr;
    QString path;
    sqlite3* db = nullptr;
    // Fields to create the file with when it is missing or empty; none opens it as it is.
    std::vector<Text> fields_if_missing;
    StoreResult unusable;        // why this file cannot be used; ok when it can
    bool retry_on_walk = false;  // the last open failed for a lock only
    // Shared with readers that keep a snapshot (the search and its list); a write copies the
    // rows first when someone still holds them, so a snapshot never changes under its holder.
    std::shared_ptr<RecordTable> table = std::make_shared<RecordTable>();
    std::vector<bool> marked;  // deleted in the file, still in the copy until purged
    std::uint64_t generation = 0;
    sqlite3_int64 data_version = -1;
    // Until when a statement may wait for another program's lock; see allow_wait.
    Clock::time_point deadline{};
    bool waited = false;

    ~File() { close_db(); }

    void close_db() {
        sqlite3_close(db);
        db = nullptr;
    }

    // The statements from here on share one wait of at most ms for other programs' locks.
    void allow_wait(int ms) {
        deadline = Clock::now() + std::chrono::milliseconds(std::max(ms, 0));
        waited = false;
    }

    static int on_busy(void* arg, int) {
        File* f = static_cast<File*>(arg);
        const auto now = Clock::now();
        if (now >= f->deadline) return 0;
        if (!f->waited) {
            f->waited = true;
            if (f->owner->trace) f->owner->trace("wait", to_text(f->path));
        }
        if (f->owner->stop_waiting && f->owner->stop_waiting()) return 0;
        std::this_thread::sleep_for(
            std::min<Clock::duration>(std::chrono::milliseconds(10), f->deadline - now));
        return 1;
    }

    StoreResult db_failure(int code) const {
        // SQLite's message tells of the last call on the connection, which need not be the
        // one that failed: it is used only when its code is this one.
        QString reason = db && sqlite3_extended_errcode(db) == code
                             ? QString::fromUtf8(sqlite3_errmsg(db))
                             : QString::fromUtf8(sqlite3_errstr(code));
        if (code == kNoRecordTable) reason = QStringLiteral("文件里没有 records 表");
        QString cause = store_failure_cause(code);
        // The table gone from a file we hold open: another program emptied (or truncated) it.
        if ((code & 0xff) == SQLITE_ERROR && db && !has_records_table())
            cause = QStringLiteral("文件已被清空（其他程序清除了里面的记录）");
        return failure(cause, QStringLiteral("%1（%2）").arg(reason, path));
    }
    StoreResult db_failure() const { return db_failure(sqlite3_extended_errcode(db)); }

    RecordTable& writable() {
        if (table.use_count() > 1) table = std::make_shared<RecordTable>(*table);
        return *table;
    }

    // The path no longer names the file that is open: deleted, renamed or replaced.
    bool moved() const {
        int has_moved = 0;
        return db &&
               sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &has_moved) == SQLITE_OK &&
               has_moved != 0;
    }

    bool has_records_table() const {
        Statement s(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='records'");
        return s.st && sqlite3_step(s.st) == SQLITE_ROW && sqlite3_column_int(s.st, 0) > 0;
    }

    sqlite3_int64 read_data_version() {
        Statement s(db, "PRAGMA data_version");
        if (s.st && sqlite3_step(s.st) == SQLITE_ROW) return sqlite3_column_int64(s.st, 0);
        return -1;
    }

    // Reads the whole table into a new copy; SQLITE_OK, or why it could not.
    int load() {
        // One read transaction, so the fields, the rows and the version belong together.
        int rc = exec(db, "BEGIN");
        if (rc != SQLITE_OK) return rc;
        rc = read_all();
        if (rc == SQLITE_OK) data_version = read_data_version();
        exec(db, rc == SQLITE_OK ? "COMMIT" : "ROLLBACK");
        return rc;
    }

    int read_all() {
        RecordTable t;
        {
            Statement info(db, "PRAGMA table_info(records)");
            if (!info.st) return sqlite3_extended_errcode(db);
            int rc;
            while ((rc = sqlite3_step(info.st)) == SQLITE_ROW) {
                const char* name = reinterpret_cast<const char*>(sqlite3_column_text(info.st, 1));
                t.fields.push_back(name ? text_from_utf8(name) : Text());
            }
            if (rc != SQLITE_DONE) return rc;
        }
        if (t.fields.empty()) return kNoRecordTable;
        // Room for the values at once: the file holds them all, so its size is enough.
        t.reserve_bytes(static_cast<size_t>(std::max<sqlite3_int64>(file_bytes(), 0)));
        Statement rows(db, "SELECT rowid, * FROM records ORDER BY rowid");
        if (!rows.st) return sqlite3_extended_errcode(db);
        int rc;
        std::vector<Text> values;
        while ((rc = sqlite3_step(rows.st)) == SQLITE_ROW) {
            const std::uint64_t fingerprint = read_row(rows.st, 1, t.fields.size(), values);
            t.put_row(t.row_count(), false, sqlite3_column_int64(rows.st, 0), fingerprint, values);
        }
        if (rc != SQLITE_DONE) return rc;
        table = std::make_shared<RecordTable>(std::move(t));
        marked.assign(table->row_count(), false);
        generation = next_generation();
        return SQLITE_OK;
    }

    // The size of the database in bytes, or -1.
    sqlite3_int64 file_bytes() {
        Statement count(db, "PRAGMA page_count"), size(db, "PRAGMA page_size");
        if (!count.st || !size.st || sqlite3_step(count.st) != SQLITE_ROW ||
            sqlite3_step(size.st) != SQLITE_ROW)
            return -1;
        return sqlite3_column_int64(count.st, 0) * sqlite3_column_int64(size.st, 0);
    }

    // The record with this rowid as the file holds it now; found says whether there is one.
    int fetch_row(sqlite3_int64 rowid, std::vector<Text>& cells, std::uint64_t& fingerprint,
                  bool& found) {
        Statement s(db, "SELECT * FROM records WHERE rowid=?");
        if (!s.st) return sqlite3_extended_errcode(db);
        sqlite3_bind_int64(s.st, 1, rowid);
        const int rc = sqlite3_step(s.st);
        found = rc == SQLITE_ROW;
        if (rc == SQLITE_DONE) return SQLITE_OK;
        if (rc != SQLITE_ROW) return rc;
        // The columns as this query sees them; a table changed by another program since the
        // copy was read has other fields, and then the copy is read again anyway.
        fingerprint = read_row(s.st, 0, static_cast<size_t>(sqlite3_column_count(s.st)), cells);
        return SQLITE_OK;
    }

    // Puts a row just written into the copy, or drops the copy when it no longer matches the
    // file (another program changed the fields), so the next walk reads it again.
    void keep_row(sqlite3_int64 rowid, const std::vector<Text>& cells, std::uint64_t fingerprint) {
        if (cells.size() != table->fields.size()) {
            data_version = -1;
            return;
        }
        RecordTable& t = writable();
        const auto at = std::lower_bound(t.rowids.begin(), t.rowids.end(), rowid);
        const size_t r = static_cast<size_t>(at - t.rowids.begin());
        const bool replace = at != t.rowids.end() && *at == rowid;
        t.put_row(r, replace, rowid, fingerprint, cells);
        if (!replace) marked.insert(marked.begin() + static_cast<std::ptrdiff_t>(r), false);
        generation = next_generation();
    }

    // Appends the rows in one transaction, each with a value for every one of fields (a
    // value missing at the end of a row is empty; the file's other fields keep their
    // defaults), and keeps them in the copy once committed.
    StoreResult insert(const std::vector<Text>& fields,
                       const std::vector<std::vector<Text>>& rows) {
        std::string names, marks;
        for (const Text& field : fields) {
            names += (names.empty() ? "" : ",") + quote_ident(field);
            marks += marks.empty() ? "?" : ",?";
        }
        const std::string sql = fields.empty()
                                    ? std::string("INSERT INTO records DEFAULT VALUES")
                                    : "INSERT INTO records(" + names + ") VALUES(" + marks + ")";
        Transaction tx(db);
        if (tx.begin() != SQLITE_OK) return db_failure();
        struct Written {
            sqlite3_int64 rowid = 0;
            std::vector<Text> cells;
            std::uint64_t fingerprint = 0;
        };
        std::vector<Written> written;
        {
            Statement s(db, sql);
            if (!s.st) return db_failure();
            for (const std::vector<Text>& row : rows) {
                for (size_t i = 0; i < fields.size(); ++i)
                    s.bind_text(static_cast<int>(i) + 1, i < row.size() ? row[i] : Text());
                if (sqlite3_step(s.st) != SQLITE_DONE) return db_failure();
                sqlite3_reset(s.st);
                Written& w = written.emplace_back();
                w.rowid = sqlite3_last_insert_rowid(db);
                bool found = false;
                if (fetch_row(w.rowid, w.cells, w.fingerprint, found) != SQLITE_OK)
                    return db_failure();
            }
        }
        if (tx.commit() != SQLITE_OK) return db_failure();
        for (const Written& w : written) keep_row(w.rowid, w.cells, w.fingerprint);
        return {};
    }

    void fail_open(int code) {
        unusable = db_failure(code);
        // SQLite cannot tell why a file would not open; a missing permission is the likely
        // reason, and the one a player can mend.
        if ((code & 0xff) == SQLITE_CANTOPEN) {
            const QFileInfo file(path);
            const QFileInfo folder(file.absolutePath());
            if (!file.exists() && folder.isDir() && !folder.isWritable())
                unusable.error = QStringLiteral("文件夹没有写入权限，不能新建记录文件");
            else if (file.exists() && !file.isReadable())
                unusable.error = QStringLiteral("没有读取文件的权限");
        }
        retry_on_walk = is_lock(code);
        close_db();
    }

    // Opens the file at path afresh; the copy then holds what the file holds, or nothing.
    void open() {
        close_db();
        unusable = {};
        retry_on_walk = false;
        table = std::make_shared<RecordTable>();
        marked.clear();
        generation = next_generation();
        data_version = -1;

        const QFileInfo info(path);
        const bool exists = info.exists();
        if (!exists && fields_if_missing.empty()) {
            unusable = failure(QStringLiteral("文件不存在"), path);
            return;
        }
        // Only a regular file (or a link to one) is opened: SQLite would wait for ever on a FIFO
        // with no writer, write into a device, and a folder is no file. Such a name reads as a
        // file with no records that is never written.
        if (exists && !info.isFile()) {
            unusable = failure(store_failure_cause(kNoRecordTable),
                               QStringLiteral("不是普通文件（%1）").arg(path));
            return;
        }
        const QByteArray p = path.toUtf8();
        // A connection serves the thread of its store alone (readers on other threads get
        // copies of the rows), so SQLite need not lock it for every call.
        int rc = sqlite3_open_v2(
            p.constData(), &db,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (exists ? 0 : SQLITE_OPEN_CREATE),
            nullptr);
        if (rc != SQLITE_OK && exists) {
            // A file we may read but not write still shows its records.
            close_db();
            rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        }
        if (rc != SQLITE_OK) return fail_open(rc);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_handler(db, on_busy, this);

        // Let SQLite read the file before judging it: a journal left by a crash is rolled
        // back by this first read, so a file whose making was cut short reads as the empty
        // database it was. Its size on disk says nothing until then.
        int objects = -1;
        {
            Statement s(db, "SELECT count(*) FROM sqlite_master");
            if (!s.st) return fail_open(sqlite3_extended_errcode(db));
            rc = sqlite3_step(s.st);
            if (rc != SQLITE_ROW) return fail_open(rc);
            objects = sqlite3_column_int(s.st, 0);
        }
        // Nothing is written to a file until it has shown itself to be a record file (or to
        // be new or empty), so a foreign file is never touched.
        if (objects == 0) {
            if (fields_if_missing.empty()) return fail_open(kNoRecordTable);
            std::string sql = "CREATE TABLE records(";
            for (size_t i = 0; i < fields_if_missing.size(); ++i)
                sql += (i ? ", " : "") + quote_ident(fields_if_missing[i]) +
                       " TEXT NOT NULL DEFAULT ''";
            sql += ")";
            rc = exec(db, sql.c_str());
            if (rc != SQLITE_OK) return fail_open(sqlite3_extended_errcode(db));
        }
        rc = load();
        if (rc != SQLITE_OK) return fail_open(rc);
        exec(db, "PRAGMA synchronous=FULL");
    }
};

RecordStore::RecordStore() = default;
RecordStore::~RecordStore() = default;

QString RecordStore::native_path(const Text& path) {
    QString p = to_qstring(path);
    const qsizetype i = p.lastIndexOf(QLatin1Char('\\'));
    if (i >= 0) p[i] = QLatin1Char('/');
    return p;
}

bool RecordStore::open_file(const Text& path, const Text& alias, bool,
                            const std::vector<Text>& fields_if_missing) {
    if (trace) trace("open", alias);
    QString native = native_path(path);
    auto it = files_.find(native);
    if (it == files_.end()) {
        auto f = std::make_unique<File>();
        f->owner = this;
        f->path = native;
        f->fields_if_missing = fields_if_missing;
        f->allow_wait(lock_wait_ms_);
        f->open();
        it = files_.emplace(native, std::move(f)).first;
    } else {
        if (!fields_if_missing.empty()) it->second->fields_if_missing = fields_if_missing;
        refresh_if_changed(*it->second, lock_wait_ms_);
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

void RecordStore::refresh_if_changed(File& f, int wait_ms) {
    f.allow_wait(wait_ms);
    if (!f.db ? (wait_ms > 0 || f.retry_on_walk) : f.moved()) {
        // Not usable last time, or deleted meanwhile: look again. A quiz file comes back
        // empty with its fields, so the next question typed is kept.
        f.open();
        if (current_ == &f) cursor_ = 0;
        return;
    }
    if (!f.db) return;
    // data_version moves only when another connection committed; our own writes keep the
    // copy current themselves. A file locked now is walked as last read.
    const sqlite3_int64 v = f.read_data_version();
    if (v >= 0 && v != f.data_version) f.load();
}

void RecordStore::go_first() {
    cursor_ = 0;
    if (current_) refresh_if_changed(*current_, 0);
}

int RecordStore::record_count() const {
    return current_ ? static_cast<int>(current_->table->row_count()) : 0;
}

Text RecordStore::read_field(const Text& name) const {
    if (!current_ || cursor_ >= current_->table->row_count()) return Text();
    int i = current_->table->field_index(name);
    return i < 0 ? Text() : current_->table->cell_text(cursor_, static_cast<size_t>(i));
}

void RecordStore::skip_next() {
    if (current_ && cursor_ < current_->table->row_count()) ++cursor_;
}

RecordStore::File* RecordStore::file_for_write(bool on_record, StoreResult& why) {
    File* f = current_;
    if (!f) {
        why = failure(QStringLiteral("没有打开的记录文件"));
        return nullptr;
    }
    // One wait for the whole write, the opening again included.
    f->allow_wait(lock_wait_ms_);
    if (!f->db || f->moved()) {
        f->open();
        cursor_ = 0;
        if (!f->db) {
            why = f->unusable;
            return nullptr;
        }
        if (on_record) {
            // The walk stood on a record of the file that was there before.
            why = failure(QStringLiteral("这条记录已不在文件中"));
            why.conflict = StoreResult::Conflict::gone;
            return nullptr;
        }
    }
    if (on_record && cursor_ >= f->table->row_count()) {
        why = failure(QStringLiteral("没有当前记录"));
        return nullptr;
    }
    return f;
}

namespace {

StoreResult missing_field(const Text& field, const RecordTable& t, const QString& path) {
    QStringList have;
    for (const Text& f : t.fields) have << to_qstring(f);
    return failure(
        QStringLiteral("记录文件里没有“%1”字段").arg(to_qstring(field)),
        QStringLiteral("文件的字段：%1（%2）").arg(have.join(QStringLiteral("、")), path));
}

}  // namespace

StoreResult RecordStore::add_record(const std::vector<Text>& values) {
    return add_records({values});
}

StoreResult RecordStore::add_records(const std::vector<std::vector<Text>>& rows) {
    StoreResult why;
    File* f = file_for_write(false, why);
    if (!f) return why;
    return f->insert(f->table->fields, rows);
}

StoreResult RecordStore::add_named_record(const std::vector<FieldValue>& values) {
    StoreResult why;
    File* f = file_for_write(false, why);
    if (!f) return why;
    std::vector<Text> fields, row;
    for (const FieldValue& v : values) {
        if (f->table->field_index(v.field) < 0) return missing_field(v.field, *f->table, f->path);
        fields.push_back(v.field);
        row.push_back(v.value);
    }
    return f->insert(fields, {row});
}

StoreResult RecordStore::modify_record(const std::vector<Text>& values) {
    StoreResult why;
    File* f = file_for_write(true, why);
    if (!f) return why;
    const RecordTable& t = *f->table;
    std::vector<FieldValue> named;
    for (size_t i = 0; i < t.fields.size(); ++i)
        named.push_back({t.fields[i], i < values.size() ? values[i] : Text()});
    // Replaces every value, whatever the record holds now.
    RecordVersion now;
    RecordVersion base{t.rowids[cursor_], t.fingerprints[cursor_]};
    StoreResult r = modify_fields(base, named, &now);
    if (r.conflict == StoreResult::Conflict::changed) r = modify_fields(now, named);
    return r;
}

std::optional<RecordVersion> RecordStore::record_version() const {
    if (!current_ || cursor_ >= current_->table->row_count()) return std::nullopt;
    return RecordVersion{current_->table->rowids[cursor_], current_->table->fingerprints[cursor_]};
}

StoreResult RecordStore::modify_fields(const RecordVersion& base,
                                       const std::vector<FieldValue>& values,
                                       RecordVersion* current) {
    StoreResult why;
    File* f = file_for_write(false, why);
    if (!f) return why;
    std::string sql = "UPDATE records SET ";
    for (size_t i = 0; i < values.size(); ++i) {
        if (f->table->field_index(values[i].field) < 0)
            return missing_field(values[i].field, *f->table, f->path);
        sql += (i ? ", " : "") + quote_ident(values[i].field) + "=?";
    }
    sql += " WHERE rowid=?";

    Transaction tx(f->db);
    if (tx.begin() != SQLITE_OK) return f->db_failure();
    std::vector<Text> cells;
    std::uint64_t fingerprint = 0;
    bool found = false;
    if (f->fetch_row(base.row, cells, fingerprint, found) != SQLITE_OK) return f->db_failure();
    if (!found || fingerprint != base.fingerprint) {
        // Another program deleted or changed the record since: nothing is written, and the
        // copy is read again at the next walk.
        f->data_version = -1;
        StoreResult r = failure(found ? QStringLiteral("这条记录已被其他程序修改")
                                      : QStringLiteral("这条记录已不在文件中"));
        r.conflict = found ? StoreResult::Conflict::changed : StoreResult::Conflict::gone;
        if (current) *current = RecordVersion{base.row, fingerprint};
        return r;
    }
    if (!values.empty()) {
        Statement s(f->db, sql);
        if (!s.st) return f->db_failure();
        for (size_t i = 0; i < values.size(); ++i)
            s.bind_text(static_cast<int>(i) + 1, values[i].value);
        sqlite3_bind_int64(s.st, static_cast<int>(values.size()) + 1, base.row);
        if (sqlite3_step(s.st) != SQLITE_DONE) return f->db_failure();
        if (f->fetch_row(base.row, cells, fingerprint, found) != SQLITE_OK) return f->db_failure();
    }
    if (tx.commit() != SQLITE_OK) return f->db_failure();
    if (current) *current = RecordVersion{base.row, fingerprint};
    f->keep_row(base.row, cells, fingerprint);
    return {};
}

StoreResult RecordStore::delete_record() {
    StoreResult why;
    File* f = file_for_write(true, why);
    if (!f) return why;
    Statement s(f->db, "DELETE FROM records WHERE rowid=?");
    if (!s.st) return f->db_failure();
    sqlite3_bind_int64(s.st, 1, f->table->rowids[cursor_]);
    if (sqlite3_step(s.st) != SQLITE_DONE) return f->db_failure();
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
    t.drop_rows(f->marked);
    const size_t out = t.row_count();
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
