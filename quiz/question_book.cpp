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
    // Two questions sharing a key would be corrected together, so the key must be new. The
    // keys are looked for straight in the records, as the walk reads them, without a copy of
    // each: a whole set of them is made only once a key drawn turns out to be taken.
    const std::vector<Text>& fields = quiz_fields();
    Text key;
    {
        store.go_first();  // takes in what another copy of the program wrote meanwhile
        const std::shared_ptr<const RecordTable> table = store.current_snapshot();
        const int f = table ? table->field_index(fields[0]) : -1;
        const size_t n = f < 0 ? 0 : table->row_count();
        auto id = [&](size_t r) { return table->cell(r, static_cast<size_t>(f)); };
        std::optional<QSet<QByteArrayView>> used;
        key = make_question_key(keys, [&](const Text& k) {
            if (!used) {
                size_t r = 0;
                while (r < n && id(r) != QByteArrayView(k)) ++r;
                if (r == n) return false;
                used.emplace();
                used->reserve(static_cast<qsizetype>(n));
                for (r = 0; r < n; ++r) used->insert(id(r));
            }
            return used->contains(QByteArrayView(k));
        });
    }
    return store.add_named_record({{fields[0], key}, {fields[1], question}, {fields[2], answer}});
}

QuestionVersion find_question_version(RecordStore& store, const Text& id, const Text& question,
                                      const Text& answer) {
    const std::vector<Text>& fields = quiz_fields();
    QuestionVersion v;
    v.as_shown = false;
    // Records may share a key: the one corrected is the first that holds all three texts of
    // the row shown, as a delete finds its record. When none does any more, the first with the
    // key stands in, and the correction then tells the player the question changed.
    std::optional<RecordVersion> first_with_key;
    walk_records(store, [&] {
        if (store.read_field(fields[0]) != id) return false;
        if (!first_with_key) first_with_key = store.record_version();
        if (store.read_field(fields[1]) != question || store.read_field(fields[2]) != answer)
            return false;
        v.as_shown = true;
        v.record = *store.record_version();
        return true;
    });
    v.found = first_with_key.has_value();
    if (!v.as_shown && first_with_key) v.record = *first_with_key;
    return v;
}

Correction modify_question_record(RecordStore& store, const QuestionVersion& base,
                                  const QuestionChanges& changes) {
    Correction c;
    std::vector<FieldValue> values;
    if (changes.question) values.push_back({quiz_fields()[1], *changes.question});
    if (changes.answer) values.push_back({quiz_fields()[2], *changes.answer});
    if (values.empty()) return c;  // nothing the player changed, so nothing to replace
    if (!base.found) {
        c.outcome = Correction::Outcome::gone;
        return c;
    }
    if (!base.as_shown) {
        c.outcome = Correction::Outcome::changed;
        c.now = base.record;
        return c;
    }
    c.result = store.modify_fields(base.record, values, &c.now);
    switch (c.result.conflict) {
        case StoreResult::Conflict::gone:
            c.outcome = Correction::Outcome::gone;
            break;
        case StoreResult::Conflict::changed:
            c.outcome = Correction::Outcome::changed;
            break;
        case StoreResult::Conflict::none:
            c.outcome = c.result.ok ? Correction::Outcome::saved : Correction::Outcome::failed;
            break;
    }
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
