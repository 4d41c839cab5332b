// The sample data the build lays out beside the program: the record files made from data/*.tsv
// hold what the reference pages look for.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <map>
#include <set>

#include "record_store.h"
#include "text.h"

namespace {

// The record file the build makes from data/<tsv>, made afresh in dir by the same tool.
Text make_sample_record_file(const QTemporaryDir& dir, const char* tsv, const char* file_name) {
    const QString out = dir.filePath(QString::fromLatin1(file_name));
    QProcess tool;
    tool.start(QStringLiteral(QELVAR_MAKE_RECORD_FILE),
               {QStringLiteral(QELVAR_DATA_DIR "/") + QString::fromLatin1(tsv), out});
    EXPECT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return to_text(dir.path()) + gbk("\\") + to_text(QString::fromLatin1(file_name));
}

using Record = std::map<std::string, std::string>;

// Every record of the file as field name -> value, in UTF-8 for readable failure messages.
std::vector<Record> read_records(const Text& path, const std::vector<const char*>& fields) {
    RecordStore store;
    store.open_file(path, gbk("sample"), false);
    store.make_current(path);
    std::vector<Record> records;
    store.go_first();
    const int count = store.record_count();
    for (int i = 0; i < count; ++i) {
        Record record;
        for (const char* field : fields) record[field] = text_to_utf8(store.read_field(gbk(field)));
        records.push_back(record);
        store.skip_next();
    }
    return records;
}

const char* const kFormationNames[] = {
    "八卦血龙阵", "迷魂阵",     "冥龙锁天阵",   "迷神十八幻阵", "菩提静心阵", "腾蛇九天环阵",
    "刑天大阵",   "雪龙飞天阵", "血盘封天大阵", "阴阳二气阵",   "阵法九卷",
};

}  // namespace

// Each formation button finds, by the same search its page makes, levels 1 to 9 of its own
// formation and nothing of another: experience that grows, four effects, and a description on
// level 1.
TEST(SampleData, FormationFileHoldsNineLevelsOfEachButtonsFormation) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Text path = make_sample_record_file(dir, "formations.tsv", "lzysf.edb");
    const std::vector<Record> records = read_records(
        path, {"名称", "等级", "经验", "属性一", "属性二", "属性三", "属性四", "阵法介绍"});
    ASSERT_EQ(records.size(), 99u);

    for (const char* name : kFormationNames) {
        std::map<int, const Record*> levels;
        for (const Record& r : records) {
            if (find_text(gbk(r.at("名称").c_str()), gbk(name), 1, true) <= 0) continue;
            const std::string& level = r.at("等级");
            ASSERT_TRUE(level.size() == 1 && level[0] >= '1' && level[0] <= '9')
                << name << " level " << level;
            EXPECT_TRUE(levels.emplace(level[0] - '0', &r).second) << name << " level " << level;
        }
        ASSERT_EQ(levels.size(), 9u) << name;
        int previous_experience = 0;
        for (const auto& [level, r] : levels) {
            const int experience = text_to_integer(gbk(r->at("经验").c_str()));
            EXPECT_GT(experience, previous_experience) << name << " level " << level;
            previous_experience = experience;
            for (const char* effect : {"属性一", "属性二", "属性三", "属性四"})
                EXPECT_NE(r->at(effect).find_first_of("+-"), std::string::npos)
                    << name << " level " << level << " " << effect;
        }
        EXPECT_FALSE(levels.at(1)->at("阵法介绍").empty()) << name;
    }
}
