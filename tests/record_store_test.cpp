// Record files on temporary directories: walks, writes, persistence and damaged files.
#include "record_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "file_bytes.h"
#include "finishes.h"

namespace {

const std::vector<Text> kFields = {gbk("编号"), gbk("问题"), gbk("答案")};

class RecordStoreTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    Text path() const { return to_text(dir.path()) + gbk("\\qzv.db"); }
    QString native() const { return dir.path() + "/qzv.db"; }

    void open(RecordStore& s) {
        s.open_file(path(), gbk("答题数据库"), false, kFields);
        s.make_current(path());
    }

    static std::vector<std::vector<Text>> walk(RecordStore& s) {
        std::vector<std::vector<Text>> rows;
        s.go_first();
        const int n = s.record_count();
        for (int i = 0; i < n; ++i) {
            rows.push_back(
                {s.read_field(gbk("编号")), s.read_field(gbk("问题")), s.read_field(gbk("答案"))});
            s.skip_next();
        }
        return rows;
    }

    static std::vector<Text> row(const char* id, const char* q, const char* a) {
        return {gbk(id), gbk(q), gbk(a)};
    }
};

TEST_F(RecordStoreTest, WalkAddModifyDeleteAndReopen) {
    {
        RecordStore s;
        open(s);
        EXPECT_TRUE(QFile::exists(native())) << "a missing quiz file is created on first open";
        EXPECT_TRUE(walk(s).empty());
        for (const char* id : {"1", "2", "3"}) ASSERT_TRUE(s.add_record(row(id, "q", "a")).ok);
        // Modify the second record in place.
        s.go_first();
        s.skip_next();
        ASSERT_TRUE(s.modify_record(row("2", "问题二", "答案二")).ok);
        // Delete the first and purge.
        s.go_first();
        ASSERT_TRUE(s.delete_record().ok);
        ASSERT_TRUE(s.purge_deleted().ok);
        EXPECT_EQ(walk(s), (std::vector<std::vector<Text>>{row("2", "问题二", "答案二"),
                                                           row("3", "q", "a")}));
        // Opening again under the same alias keeps the file usable for writes.
        open(s);
        ASSERT_TRUE(s.add_record(row("4", "", "")).ok);
        EXPECT_EQ(walk(s).size(), 3u);
        EXPECT_TRUE(s.close_file(gbk("答题数据库")));
        EXPECT_FALSE(s.close_file(gbk("阵法数据库"))) << "closing an alias never opened is a no-op";
    }
    RecordStore again;
    open(again);
    EXPECT_EQ(walk(again), (std::vector<std::vector<Text>>{row("2", "问题二", "答案二"),
                                                           row("3", "q", "a"), row("4", "", "")}));
}

// Many records in one write: kept in order, a short row padded with empty values, and in the
// file for the next reader.
TEST_F(RecordStoreTest, ManyRecordsInOneWrite) {
    {
        RecordStore s;
        open(s);
        ASSERT_TRUE(s.add_record(row("1", "q", "a")).ok);
        ASSERT_TRUE(s.add_records({row("2", "问二", "答二"), {gbk("3")}, row("4", "", "x")}).ok);
        EXPECT_EQ(walk(s).size(), 4u);
    }
    RecordStore again;
    open(again);
    EXPECT_EQ(walk(again),
              (std::vector<std::vector<Text>>{row("1", "q", "a"), row("2", "问二", "答二"),
                                              row("3", "", ""), row("4", "", "x")}));
}

TEST_F(RecordStoreTest, ValuesAreStoredExactly) {
    const std::vector<Text> tricky = {
        gbk("1'; DROP TABLE records; --"),
        gbk("他说\"你好\"; 'x'\r\n第二行\t"),
        Text("  trailing space  "),
    };
    {
        RecordStore s;
        open(s);
        ASSERT_TRUE(s.add_record(tricky).ok);
    }
    RecordStore s;
    open(s);
    ASSERT_EQ(walk(s).size(), 1u);
    EXPECT_EQ(walk(s)[0], tricky);
}

TEST_F(RecordStoreTest, DamagedFileIsNeverWritten) {
    const QByteArray junk = QByteArray("this is no record file\n").repeated(300);
    ASSERT_TRUE(write_file_bytes(native(), junk));
    RecordStore s;
    open(s);
    EXPECT_EQ(s.record_count(), 0);
    StoreResult r = s.add_record(row("1", "q", "a"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(read_file_bytes(native()), junk);
}

TEST_F(RecordStoreTest, MissingReferenceFileIsNotCreated) {
    RecordStore s;
    const Text p = to_text(dir.path()) + gbk("\\lzysf.edb");
    s.open_file(p, gbk("阵法数据库"), false);
    s.make_current(p);
    EXPECT_EQ(s.record_count(), 0);
    EXPECT_FALSE(s.add_record({gbk("x")}).ok);
    EXPECT_FALSE(QFile::exists(dir.path() + "/lzysf.edb"));
}

TEST_F(RecordStoreTest, SecondConnectionWritesWhileFirstWalks) {
    RecordStore first, second;
    open(first);
    open(second);
    ASSERT_TRUE(first.add_record(row("1", "q1", "a1")).ok);
    ASSERT_TRUE(first.add_record(row("2", "q2", "a2")).ok);

    first.go_first();
    const int n = first.record_count();
    std::vector<Text> seen;
    for (int i = 0; i < n; ++i) {
        // The other copy writes in the middle of the walk; the walk goes on undisturbed.
        ASSERT_TRUE(second.add_record(row("9", "q9", "a9")).ok);
        seen.push_back(first.read_field(gbk("编号")));
        first.skip_next();
    }
    EXPECT_EQ(seen, (std::vector<Text>{Text("1"), Text("2")}));
    // The next walk sees what the other copy wrote.
    EXPECT_EQ(walk(first).size(), 4u);
}

TEST_F(RecordStoreTest, ReadOnlyFileShowsRecordsButRefusesWrites) {
    {
        RecordStore s;
        open(s);
        ASSERT_TRUE(s.add_record(row("1", "q", "a")).ok);
    }
    QFile::setPermissions(native(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray before = read_file_bytes(native());
    RecordStore s;
    open(s);
    EXPECT_EQ(walk(s).size(), 1u);
    if (QFileInfo(native()).isWritable()) GTEST_SKIP() << "running as a user who may write anyway";
    EXPECT_FALSE(s.add_record(row("2", "q", "a")).ok);
    EXPECT_EQ(read_file_bytes(native()), before);
}

// Another program's connection to a record file, holding a lock while the test wants it.
class OtherProgram {
  public:
    explicit OtherProgram(const QString& path) { sqlite3_open(path.toUtf8().constData(), &db_); }
    ~OtherProgram() { sqlite3_close(db_); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;
    int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

  private:
    sqlite3* db_ = nullptr;
};

TEST(StoreFailure, CommonCausesInChinese) {
    const struct {
        int code;
        const char* says;
    } cases[] = {
        {SQLITE_BUSY, "被其他程序占用"},           {SQLITE_BUSY_SNAPSHOT, "被其他程序占用"},
        {SQLITE_LOCKED, "被其他程序占用"},         {SQLITE_READONLY, "只读"},
        {SQLITE_READONLY_ROLLBACK, "只读"},        {SQLITE_FULL, "磁盘已满"},
        {SQLITE_NOTADB, "不是记录文件"},           {SQLITE_CORRUPT, "不是记录文件"},
        {SQLITE_READONLY_DBMOVED, "文件已不存在"},
    };
    for (const auto& c : cases) {
        const QString cause = store_failure_cause(c.code);
        EXPECT_TRUE(cause.contains(QString::fromUtf8(c.says)))
            << c.code << " " << cause.toStdString();
        for (QChar ch : cause) EXPECT_FALSE(ch.isLetter() && ch.unicode() < 0x80) << c.code;
    }
}

// What a write says when the file cannot take it: the cause in the player's words, and SQLite's
// own reason (never "not an error") as the detail. A name that is no regular file reads as a
// missing file, is never written, and never blocks the open (a FIFO would, for ever).
TEST_F(RecordStoreTest, FailedWritesNameTheirCause) {
    struct CauseCase {
        const char* name;
        std::function<void(const QString& file)> lay_out;    // before the program opens the file
        std::function<void(const QString& file)> meanwhile;  // while the program has it open
        const char* says;
    };
    const auto make_fifo = [](const QString& f) { ASSERT_EQ(mkfifo(f.toUtf8(), 0600), 0); };
    const CauseCase cases[] = {
        {"a folder where the quiz file belongs", [](const QString& f) { QDir().mkpath(f); },
         nullptr, "不是记录文件"},
        {"a link to /dev/null where the quiz file belongs",
         [](const QString& f) { ASSERT_TRUE(QFile::link("/dev/null", f)); }, nullptr,
         "不是记录文件"},
        {"a database without the records table",
         [](const QString& f) { OtherProgram(f).exec("CREATE TABLE notes(x TEXT)"); }, nullptr,
         "不是记录文件"},
        {"the file emptied while the program runs", nullptr,
         [](const QString& f) { ASSERT_TRUE(QFile::resize(f, 0)); }, "已被清空"},
        // Last: an open that blocks leaves the case on a thread that never returns.
        {"a FIFO where the quiz file belongs", make_fifo, nullptr, "不是记录文件"},
    };
    for (const CauseCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir run_dir;
        const QString file = run_dir.path() + "/qzv.db";
        const Text path = to_text(run_dir.path()) + gbk("\\qzv.db");
        if (c.lay_out) c.lay_out(file);
        auto s = std::make_shared<RecordStore>();
        auto walked = std::make_shared<int>(-1);
        ASSERT_TRUE(finishes([s, path, walked] {
            s->open_file(path, gbk("答题数据库"), false, kFields);
            s->make_current(path);
            s->go_first();
            *walked = s->record_count();
        })) << "the open blocked";
        if (c.meanwhile) {
            ASSERT_TRUE(s->add_record(row("1", "q", "a")).ok);
            c.meanwhile(file);
        }
        auto r = std::make_shared<StoreResult>();
        ASSERT_TRUE(finishes([s, r] { *r = s->add_record(row("2", "q2", "a2")); }))
            << "the write blocked";
        EXPECT_FALSE(r->ok);
        EXPECT_TRUE(r->error.contains(QString::fromUtf8(c.says))) << r->error.toStdString();
        EXPECT_FALSE(r->detail.contains("not an error")) << r->detail.toStdString();
        if (c.lay_out) {
            EXPECT_EQ(*walked, 0) << "read as a file with no records";
        }
    }
}

// A run directory the program may not write, before the quiz file exists: the write names the
// missing permission. Run as a user without rights, in a child process when the test runs as
// root (who may write anywhere).
TEST_F(RecordStoreTest, RunDirectoryWithoutWritePermission) {
    const QString run_dir = dir.path() + "/run";
    ASSERT_TRUE(QDir().mkpath(run_dir));
    ASSERT_EQ(chmod(dir.path().toUtf8(), 0755), 0);
    ASSERT_EQ(chmod(run_dir.toUtf8(), 0555), 0);
    const Text path = to_text(run_dir) + gbk("\\qzv.db");
    const auto try_write = [&path] {
        RecordStore s;
        s.open_file(path, gbk("答题数据库"), false, kFields);
        s.make_current(path);
        return s.add_record(row("1", "q", "a"));
    };
    QString error, detail;
    if (geteuid() != 0) {
        const StoreResult r = try_write();
        error = r.error;
        detail = r.detail;
    } else {
        int pipe_fds[2];
        ASSERT_EQ(pipe(pipe_fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipe_fds[0]);
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
            const StoreResult r = try_write();
            const QByteArray said = (r.error + '\n' + r.detail).toUtf8();
            const bool written = write(pipe_fds[1], said.constData(), said.size()) == said.size();
            _exit(written ? 0 : 3);
        }
        close(pipe_fds[1]);
        QByteArray said;
        char buffer[512];
        for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
        close(pipe_fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        const QStringList parts = QString::fromUtf8(said).split('\n');
        ASSERT_EQ(parts.size(), 2);
        error = parts[0];
        detail = parts[1];
    }
    EXPECT_TRUE(error.contains(QStringLiteral("没有写入权限"))) << error.toStdString();
    EXPECT_FALSE(detail.contains("not an error")) << detail.toStdString();
    EXPECT_FALSE(QFile::exists(run_dir + "/qzv.db"));
}

// A crash while a new file was being made leaves its first pages and a journal behind; SQLite
// rolls that back to the empty file it was, which is then made anew.
TEST_F(RecordStoreTest, FileWhoseMakingWasCutShortIsMadeAgain) {
    QTemporaryDir making;
    const QString half = making.path() + "/qzv.db";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(half.toUtf8().constData(), &db), SQLITE_OK);
        // A small page cache makes SQLite write pages into the file before the commit.
        sqlite3_exec(db, "PRAGMA cache_size=10", nullptr, nullptr, nullptr);
        ASSERT_EQ(
            sqlite3_exec(db,
                         "BEGIN; CREATE TABLE records(\"编号\" TEXT, \"问题\" TEXT, \"答案\" TEXT);"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<500)"
                         " INSERT INTO records SELECT i, randomblob(1000), 'a' FROM n;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        // What the disk holds at this moment is what a kill leaves.
        for (const char* suffix : {"", "-journal"})
            ASSERT_TRUE(QFile::copy(half + suffix, native() + suffix)) << suffix;
        sqlite3_close(db);
    }
    ASSERT_GT(QFileInfo(native()).size(), 0);
    RecordStore s;
    open(s);
    EXPECT_TRUE(walk(s).empty());
    const StoreResult r = s.add_record(row("1", "q", "a"));
    EXPECT_TRUE(r.ok) << r.error.toStdString() << " " << r.detail.toStdString();
    RecordStore again;
    open(again);
    EXPECT_EQ(walk(again), (std::vector<std::vector<Text>>{row("1", "q", "a")}));
}

// A file another program holds at start-up: the open waits once, the write says why it cannot
// be done, and once the lock is gone the next write opens the file and is kept.
TEST_F(RecordStoreTest, FileLockedAtStartUpIsOpenedByTheNextWrite) {
    {
        RecordStore s;
        open(s);
        ASSERT_TRUE(s.add_record(row("1", "q", "a")).ok);
    }
    auto other = std::make_unique<OtherProgram>(native());
    ASSERT_EQ(other->exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    RecordStore s;
    int waits = 0;
    s.trace = [&](const char* op, const Text&) { waits += std::string(op) == "wait"; };
    s.set_lock_wait_ms(100);
    open(s);
    EXPECT_EQ(waits, 1) << "the open waits for the lock";
    EXPECT_EQ(s.record_count(), 0);
    StoreResult r = s.add_record(row("2", "q2", "a2"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("被其他程序占用"))) << r.error.toStdString();
    EXPECT_TRUE(r.detail.contains(QStringLiteral("locked"))) << r.detail.toStdString();
    EXPECT_EQ(waits, 2);

    other.reset();
    r = s.add_record(row("2", "q2", "a2"));
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(walk(s), (std::vector<std::vector<Text>>{row("1", "q", "a"), row("2", "q2", "a2")}));
}

// A lock let go while the open waits: the file opens as if nothing happened. The other program
// lets go only once the open has begun to wait, so an open that does not wait fails.
TEST_F(RecordStoreTest, OpenWaitsForABriefLock) {
    {
        RecordStore s;
        open(s);
        ASSERT_TRUE(s.add_record(row("1", "q", "a")).ok);
    }
    std::atomic<bool> locked = false, waiting = false, opened = false;
    std::thread holder([&] {
        OtherProgram other(native());
        other.exec("BEGIN EXCLUSIVE");
        locked = true;
        while (!waiting && !opened) std::this_thread::yield();
    });
    while (!locked) std::this_thread::yield();
    RecordStore s;
    s.trace = [&](const char* op, const Text&) {
        if (std::string(op) == "wait") waiting = true;
    };
    const bool ok = s.open_file(path(), gbk("答题数据库"), false, kFields);
    opened = true;
    holder.join();
    EXPECT_TRUE(waiting) << "the open waited for the lock";
    EXPECT_TRUE(ok) << "and opened the file once it was let go";
    s.make_current(path());
    EXPECT_EQ(walk(s).size(), 1u);
    EXPECT_TRUE(s.add_record(row("2", "q", "a")).ok);
}

// A wait for a lock ends as soon as the store is asked to stop waiting (the program is to end),
// long before its time is up: the open gives up as if the time had passed.
TEST_F(RecordStoreTest, WaitForALockEndsWhenAskedToStop) {
    {
        RecordStore s;
        open(s);
        ASSERT_TRUE(s.add_record(row("1", "q", "a")).ok);
    }
    OtherProgram other(native());
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    auto s = std::make_shared<RecordStore>();
    s->set_lock_wait_ms(60000);
    auto asked = std::make_shared<std::atomic<int>>(0);
    s->stop_waiting = [asked] { return ++*asked > 0; };
    auto ok = std::make_shared<bool>(true);
    const Text p = path();
    EXPECT_TRUE(finishes([s, p, ok] { *ok = s->open_file(p, gbk("答题数据库"), false, kFields); }))
        << "the open waited on";
    EXPECT_FALSE(*ok);
    EXPECT_EQ(*asked, 1) << "asked once, and stopped";
}

// The walk does not wait for a lock: it shows the records as last read.
TEST_F(RecordStoreTest, WalkUnderALockShowsTheLastReadRecords) {
    RecordStore s;
    open(s);
    ASSERT_TRUE(s.add_record(row("1", "q", "a")).ok);
    int waits = 0;
    s.trace = [&](const char* op, const Text&) { waits += std::string(op) == "wait"; };
    OtherProgram other(native());
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    EXPECT_EQ(walk(s).size(), 1u);
    EXPECT_EQ(waits, 0);
}

// The file deleted (or replaced) while open: the next walk or write opens the path again.
TEST_F(RecordStoreTest, DeletedFileIsMadeAgain) {
    for (bool by_write : {false, true}) {
        SCOPED_TRACE(by_write ? "write" : "walk");
        QFile::remove(native());
        RecordStore s;
        open(s);
        ASSERT_TRUE(s.add_record(row("1", "q", "a")).ok);
        ASSERT_TRUE(QFile::remove(native()));
        if (!by_write) {
            EXPECT_TRUE(walk(s).empty()) << "the walk shows what the file holds";
        }
        const StoreResult r = s.add_record(row("2", "q2", "a2"));
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        RecordStore again;
        open(again);
        EXPECT_EQ(walk(again), (std::vector<std::vector<Text>>{row("2", "q2", "a2")}));
    }
}

// Only the file name's own backslash is turned into a separator: the run directory may hold
// backslashes of its own.
TEST_F(RecordStoreTest, BackslashInTheRunDirectory) {
    const QString run_dir = dir.path() + "/a\\b";
    ASSERT_TRUE(QDir().mkpath(run_dir));
    const Text p = to_text(run_dir) + gbk("\\qzv.db");
    EXPECT_EQ(RecordStore::native_path(p), run_dir + "/qzv.db");
    RecordStore s;
    s.open_file(p, gbk("答题数据库"), false, kFields);
    s.make_current(p);
    EXPECT_TRUE(s.add_record(row("1", "q", "a")).ok);
    EXPECT_TRUE(QFile::exists(run_dir + "/qzv.db"));
}

// Writes by name: each value reaches its own field whatever the file's order, a field the
// file lacks refuses the write, and the fields not written keep their values.
TEST_F(RecordStoreTest, NamedWritesAndGuardedCorrections) {
    const std::vector<Text> fields = {gbk("答案"), gbk("备注"), gbk("编号"), gbk("问题")};
    RecordStore s;
    s.open_file(path(), gbk("x"), false, fields);
    s.make_current(path());
    ASSERT_TRUE(s.add_named_record(
                     {{gbk("编号"), Text("1")}, {gbk("问题"), Text("q")}, {gbk("答案"), Text("a")}})
                    .ok);
    StoreResult r = s.add_named_record({{gbk("编号"), Text("2")}, {gbk("出处"), Text("x")}});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("出处"))) << r.error.toStdString();
    s.go_first();
    ASSERT_EQ(s.record_count(), 1);
    EXPECT_EQ(s.read_field(gbk("答案")), Text("a"));
    EXPECT_EQ(s.read_field(gbk("备注")), Text());

    // Another program fills in the note; a version taken before that no longer matches.
    const RecordVersion before = *s.record_version();
    {
        OtherProgram other(native());
        ASSERT_EQ(other.exec("UPDATE records SET \"备注\"='n'"), SQLITE_OK);
    }
    RecordVersion now;
    r = s.modify_fields(before, {{gbk("问题"), Text("q2")}}, &now);
    EXPECT_EQ(r.conflict, StoreResult::Conflict::changed);
    EXPECT_NE(now.fingerprint, before.fingerprint);
    r = s.modify_fields(now, {{gbk("问题"), Text("q2")}});
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    s.go_first();
    EXPECT_EQ(s.read_field(gbk("问题")), Text("q2"));
    EXPECT_EQ(s.read_field(gbk("备注")), Text("n"));
    EXPECT_EQ(s.read_field(gbk("答案")), Text("a"));

    // Gone meanwhile.
    const RecordVersion last = *s.record_version();
    ASSERT_TRUE(s.delete_record().ok);
    ASSERT_TRUE(s.purge_deleted().ok);
    EXPECT_EQ(s.modify_fields(last, {{gbk("问题"), Text("q3")}}).conflict,
              StoreResult::Conflict::gone);
}

}  // namespace

// The table that holds a file's rows in memory, driven by random puts, replacements and drops
// against a plain vector of rows: values of every length (empty, with NULs, long) in the
// first, middle and last rows, growing and shrinking.
TEST(RecordTableTest, RowOperationsMatchAPlainModel) {
    RecordTable t;
    t.fields = kFields;
    std::vector<std::vector<Text>> model;
    std::vector<sqlite3_int64> ids;
    std::mt19937 rng(7);
    auto value = [&] {
        Text v(static_cast<qsizetype>(rng() % 3 == 0 ? rng() % 300 : rng() % 6), 'x');
        for (char& c : v) c = static_cast<char>(rng() % 4 == 0 ? 0 : 'a' + rng() % 26);
        return v;
    };
    sqlite3_int64 next_id = 1;
    for (int step = 0; step < 600; ++step) {
        const size_t rows = model.size();
        const unsigned what = rng() % 10;
        if (what < 5 || rows == 0) {
            const size_t r = rows == 0 ? 0 : rng() % (rows + 1);
            std::vector<Text> row = {value(), value(), value()};
            t.put_row(r, false, next_id, 100 + static_cast<std::uint64_t>(next_id), row);
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(r), row);
            ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(r), next_id++);
        } else if (what < 8) {
            const size_t r = rng() % rows;
            std::vector<Text> row = {value(), value(), value()};
            t.put_row(r, true, ids[r], 7, row);
            model[r] = row;
        } else {
            std::vector<bool> drop(rows);
            for (size_t r = 0; r < rows; ++r) drop[r] = rng() % 3 == 0;
            t.drop_rows(drop);
            for (size_t r = rows; r-- > 0;)
                if (drop[r]) {
                    model.erase(model.begin() + static_cast<std::ptrdiff_t>(r));
                    ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(r));
                }
        }
        ASSERT_EQ(t.row_count(), model.size()) << "step " << step;
        ASSERT_EQ(t.rowids, ids) << "step " << step;
        for (size_t r = 0; r < model.size(); ++r)
            for (size_t f = 0; f < 3; ++f) {
                ASSERT_EQ(t.cell_text(r, f), model[r][f]) << "step " << step << " row " << r;
                ASSERT_EQ(t.cell(r, f).data()[t.cell(r, f).size()], '\0') << "ends with a NUL";
            }
    }
}
