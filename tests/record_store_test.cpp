// Record files on temporary directories: walks, writes, persistence and damaged files.
#include "record_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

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

    static QByteArray file_bytes(const QString& p) {
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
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
    {
        QFile f(native());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    RecordStore s;
    open(s);
    EXPECT_EQ(s.record_count(), 0);
    StoreResult r = s.add_record(row("1", "q", "a"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(file_bytes(native()), junk);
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
    const QByteArray before = file_bytes(native());
    RecordStore s;
    open(s);
    EXPECT_EQ(walk(s).size(), 1u);
    if (QFileInfo(native()).isWritable()) GTEST_SKIP() << "running as a user who may write anyway";
    EXPECT_FALSE(s.add_record(row("2", "q", "a")).ok);
    EXPECT_EQ(file_bytes(native()), before);
}

}  // namespace
