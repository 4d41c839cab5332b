// The sample data the build lays out beside the program: the record files made from data/*.tsv
// hold what the reference pages look for.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <set>

#include "file_bytes.h"
#include "picture_list.h"
#include "picture_table.h"
#include "record_store.h"
#include "test_window.h"
#include "text.h"
#include "ui.h"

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

// Runs the character sample tool with the given arguments; true when it ended well.
bool run_character_tool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral(QELVAR_CHARACTER_SAMPLES), arguments);
    if (!tool.waitForFinished(120000)) return false;
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        ADD_FAILURE() << tool.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

// What each grade's grid shows: its grade text and how many characters (head and name cells).
struct GradeShape {
    int n;
    const char* text;
    int characters;
};
const GradeShape kGradeShapes[] = {
    {1, "一星", 9},  {2, "二星", 27}, {3, "三星", 36},
    {4, "四星", 36}, {5, "五星", 27}, {6, "超五星", 27},
};

QString list_name(int n, const char* kind) {
    return QStringLiteral("star_%1_%2.eil").arg(n).arg(QLatin1String(kind));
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

// Every grade's three lists hold exactly one picture per character its grid shows: heads that
// fill the 72-pixel cells, names for the 30-pixel rows with the white around the letters
// see-through, and 180 x 180 photos. No two characters of a grade look alike.
TEST(SampleData, CharacterPictureListsFitTheGrids) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(run_character_tool({dir.path()}));
    const struct {
        const char* kind;
        QSize size;
    } kinds[] = {{"head", QSize(72, 72)}, {"name", QSize(72, 30)}, {"photo", QSize(180, 180)}};
    for (const GradeShape& grade : kGradeShapes) {
        for (const auto& kind : kinds) {
            const QString name = list_name(grade.n, kind.kind);
            SCOPED_TRACE(name.toStdString());
            const PictureList list = read_file_bytes(dir.filePath(name));
            ASSERT_FALSE(list.isEmpty());
            std::set<QByteArray> distinct;
            for (int i = 0; i < grade.characters; ++i) {
                const QByteArray bmp = picture_at(list, i);
                const QImage picture = QImage::fromData(bmp, "BMP");
                ASSERT_FALSE(picture.isNull()) << "picture " << i;
                EXPECT_EQ(picture.size(), kind.size) << "picture " << i;
                distinct.insert(bmp);
                if (QByteArray(kind.kind) == "name") {
                    // The corners are white ground, the middle holds dark strokes.
                    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "picture " << i;
                    EXPECT_EQ(qAlpha(picture.pixel(71, 29)), 0) << "picture " << i;
                    int dark = 0;
                    for (int y = 0; y < picture.height(); ++y)
                        for (int x = 0; x < picture.width(); ++x)
                            dark += qAlpha(picture.pixel(x, y)) == 255 &&
                                    qGray(picture.pixel(x, y)) < 90;
                    EXPECT_GT(dark, 40) << "picture " << i;
                } else {
                    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 255) << "picture " << i;
                }
            }
            EXPECT_EQ(distinct.size(), size_t(grade.characters));
            // The count is the grid's: there is no picture beyond the last character.
            EXPECT_TRUE(picture_at(list, grade.characters).isEmpty());
        }
    }
}

// A file already in the folder may be the game's own: it is kept byte for byte, and only the
// missing ones are drawn. Drawing is the same on every run.
TEST(SampleData, CharacterToolKeepsPresentFilesAndDrawsTheSameEveryTime) {
    QTemporaryDir first;
    QTemporaryDir second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    const QByteArray own("the game's own head pictures");
    ASSERT_TRUE(write_file_bytes(second.filePath(list_name(2, "head")), own));
    ASSERT_TRUE(run_character_tool({first.path()}));
    ASSERT_TRUE(run_character_tool({second.path()}));
    EXPECT_EQ(read_file_bytes(second.filePath(list_name(2, "head"))), own);
    for (const GradeShape& grade : kGradeShapes) {
        for (const char* kind : {"head", "name", "photo"}) {
            const QString name = list_name(grade.n, kind);
            if (grade.n == 2 && QByteArray(kind) == "head") continue;
            const QByteArray drawn = read_file_bytes(first.filePath(name));
            EXPECT_FALSE(drawn.isEmpty()) << name.toStdString();
            EXPECT_EQ(read_file_bytes(second.filePath(name)), drawn) << name.toStdString();
        }
    }
    EXPECT_TRUE(QDir(second.path()).entryList({QStringLiteral("*.part")}).isEmpty());
}

// data/characters.tsv is what the tool writes from the characters it draws, so names in the
// pictures and in the skill texts agree; a change to one side without the other shows here.
TEST(SampleData, CharacterFileIsWhatTheToolWrites) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString written = dir.filePath(QStringLiteral("characters.tsv"));
    ASSERT_TRUE(run_character_tool({QStringLiteral("--tsv"), written}));
    const QByteArray committed = read_file_bytes(QStringLiteral(QELVAR_DATA_DIR "/characters.tsv"));
    ASSERT_FALSE(committed.isEmpty());
    EXPECT_TRUE(read_file_bytes(written) == committed)
        << "data/characters.tsv is out of date: run make_character_samples --tsv on it";
}

// The character file holds, for every character of every grid, skills 1 to 6 once each under
// the grade text and the picture number the detail looks for, with names and texts, and the
// four attributes on skills 1 to 4.
TEST(SampleData, CharacterFileHoldsSixSkillsForEveryCharacter) {
    const QByteArray text = read_file_bytes(QStringLiteral(QELVAR_DATA_DIR "/characters.tsv"));
    QList<QByteArray> lines = text.split('\n');
    ASSERT_FALSE(lines.isEmpty());
    ASSERT_EQ(lines.takeFirst(),
              QByteArray("星别\t对应图像\t技能编号\t技能名称\t技能介绍\t角色属性"));
    // The tool that makes the record file reads backslashes as escapes; the texts need none.
    EXPECT_FALSE(text.contains('\\'));
    EXPECT_FALSE(text.contains('\r'));
    std::map<std::string, std::set<int>> skills;  // grade text + " " + picture number -> skills
    for (const QByteArray& line : lines) {
        if (line.isEmpty()) continue;
        const QList<QByteArray> f = line.split('\t');
        ASSERT_EQ(f.size(), 6) << line.toStdString();
        const int skill = f[2].size() == 1 ? f[2][0] - '0' : 0;
        ASSERT_TRUE(skill >= 1 && skill <= 6) << line.toStdString();
        EXPECT_TRUE(skills[(f[0] + " " + f[1]).toStdString()].insert(skill).second)
            << line.toStdString();
        EXPECT_FALSE(f[3].isEmpty()) << line.toStdString();
        EXPECT_GT(f[4].size(), 12) << line.toStdString();
        if (skill <= 4) {
            bool number = false;
            EXPECT_GT(f[5].toInt(&number), 0) << line.toStdString();
            EXPECT_TRUE(number) << line.toStdString();
        }
    }
    std::map<std::string, std::set<int>> expected;
    for (const GradeShape& grade : kGradeShapes)
        for (int i = 1; i <= grade.characters; ++i)
            expected[std::string(grade.text) + " " + std::to_string(i)] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(skills, expected);
}

namespace {

// A label shows its one line whole when the line is no wider than its contents less the
// indent a framed label keeps from its border (half an "x" when none is set).
bool fits(const QLabel* label) {
    const QFontMetrics metrics(label->font());
    int indent = label->indent();
    if (indent < 0) indent = label->frameWidth() > 0 ? metrics.horizontalAdvance('x') / 2 : 0;
    const int room = label->contentsRect().width() - 2 * label->margin() - indent;
    return metrics.horizontalAdvance(label->text()) <= room;
}

// A box shows its whole text when it looks the same scrolled to the text's start and to its
// end.
bool fits(QLineEdit* box) {
    box->home(false);
    const QImage start = box->grab().toImage();
    box->end(false);
    const QImage end = box->grab().toImage();
    box->home(false);
    return start == end;
}

template <class Control>
void expect_fits(Control* control) {
    EXPECT_TRUE(fits(control)) << control->objectName().toStdString() << ": "
                               << control->text().toStdString();
}

}  // namespace

// Every sample value fits the control it goes to, in that control's own font: the level
// table's boxes and the description of every formation, and the skill names, descriptions
// and attributes of every character of every grade.
TEST(SampleData, EverySampleTextFitsItsControl) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    make_sample_record_file(dir, "formations.tsv", "lzysf.edb");
    make_sample_record_file(dir, "characters.tsv", "lrysw.edb");
    TestWindow w(dir.path());
    w.show();

    w.tabs()->set_current_index(1);
    for (const char* formation : kFormationNames) {
        SCOPED_TRACE(formation);
        const QByteArray button = QByteArray("按钮_") + formation;
        find_control<QPushButton>(&w, button.constData())->click();
        expect_fits(find_control<QLabel>(&w, "标签_阵法说明"));
        for (int k = 1; k <= 9; ++k) {
            for (int c = 1; c <= 6; ++c) {
                const QByteArray name =
                    "编辑框" + QByteArray::number(k) + "_" + QByteArray::number(c);
                expect_fits(find_control<QLineEdit>(&w, name.constData()));
            }
        }
    }

    w.tabs()->set_current_index(2);
    const char* const buttons[] = {"按钮_一星人物", "按钮_二星人物", "按钮_三星人物",
                                   "按钮_四星人物", "按钮_五星人物", "按钮_超五星人物"};
    auto* grid = find_control<PictureTable>(&w, "人物_高级表格");
    // Picks a cell with the arrow keys, as a player may.
    const auto go_to = [grid](int row, int column) {
        if (grid->current_row() < 0) QTest::keyClick(grid, Qt::Key_Down);
        while (grid->current_row() < row) QTest::keyClick(grid, Qt::Key_Down);
        while (grid->current_row() > row) QTest::keyClick(grid, Qt::Key_Up);
        while (grid->current_column() < column) QTest::keyClick(grid, Qt::Key_Right);
        while (grid->current_column() > column) QTest::keyClick(grid, Qt::Key_Left);
    };
    for (const GradeShape& grade : kGradeShapes) {
        find_control<QPushButton>(&w, buttons[grade.n - 1])->click();
        for (int i = 0; i < grade.characters; ++i) {
            SCOPED_TRACE(std::string(grade.text) + " " + std::to_string(i + 1));
            go_to(i / 9 * 2, i % 9);
            int shown = 0;
            for (int n = 1; n <= 6; ++n) {
                auto* name = find_control<QLineEdit>(
                    &w, (QByteArray("标签_技能") + char('0' + n) + "名称").constData());
                auto* description = find_control<QLabel>(
                    &w, (QByteArray("标签_技能") + char('0' + n) + "描述").constData());
                if (name->isHidden()) continue;
                ++shown;
                expect_fits(name);
                expect_fits(description);
            }
            EXPECT_EQ(shown, 6);
            for (const char* attribute :
                 {"标签_角色生命", "标签_角色攻击", "标签_角色防御", "标签_角色速度"})
                expect_fits(find_control<QLabel>(&w, attribute));
        }
    }
}
