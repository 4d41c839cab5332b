// The question book's walks over the current record file.
#include "question_book.h"

#include <QSet>

const std::vector<Text>& quiz_fields() {
    static const std::vector<Text> fields{gbk("编号"), gbk("问题"), gbk("答案")};
    return fields;
}

Text make_question_key(const QuestionKeySource& source,
                       const std::function<bool(const Text&)>& taken) {
    // One second offers 9000 keys; after this many misses the clock is read again.
    constexpr int kDrawsPerReading = 20000;
    for (;;) {
        Text moment = number_to_text(source.now().date().year());
        moment += number_to_text(source.now().date().month());
        moment += number_to_text(source.now().date().day());
        moment += number_to_text(source.now().time().hour());
        moment += number_to_text(source.now().time().minute());
        moment += number_to_text(source.now().time().second());
        for (int draw = 0; draw < kDrawsPerReading; ++draw) {
            Text key = moment + number_to_text(source.random(1000, 9999));
            if (!taken || !taken(key)) return key;
        }
    }
}

StoreResult add_question_record(RecordStore& store, const QuestionKeySource& keys,
                                const Text& question, const Text& answer) {
    // Two questions sharing a key would be corrected together, so the key must be new.
    const Text& id_field = quiz_fields()[0];
    QSet<Text> used;
    walk_records(store, [&] {
        used.insert(store.read_field(id_field));
        return false;
    });
    const Text key = make_question_key(keys, [&used](const Text& t) { return used.contains(t); });
    return store.add_record({key, question, answer});
}

Correction modify_question_record(RecordStore& store, const Text& id, const Text& question,
                                  const Text& answer) {
    Correction c;
    c.found = walk_records(store, [&] { return store.read_field(quiz_fields()[0]) == id; });
    if (c.found) c.result = store.modify_record({id, question, answer});
    return c;
}

StoreResult delete_question_record(RecordStore& store, const Text& id, const Text& question,
                                   const Text& answer) {
    const std::vector<Text>& fields = quiz_fields();
    const bool found = walk_records(store, [&] {
        return store.read_field(fields[0]) == id && store.read_field(fields[1]) == question &&
               store.read_field(fields[2]) == answer;
    });
    if (!found) return {};
    StoreResult result = store.delete_record();
    if (result.ok) result = store.purge_deleted();
    return result;
}
