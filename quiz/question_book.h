// The question book as records: the walks that add, correct and delete a question in the
// current record file. No widgets: the handlers read the boxes, call these and report.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "app_context.h"
#include "record_store.h"
#include "text.h"

// The quiz record file's fields, in field order: 编号, 问题, 答案.
const std::vector<Text>& quiz_fields();

// Year, month, day, hour, minute and second, each from its own reading of the clock and in
// decimal without leading zeros, then a random 1000-9999: 13 to 18 digits. While taken says a
// key is already in use, the random part is drawn again (and after many misses the clock is
// read again, so the loop ends even when every number of one second is used).
Text make_question_key(const QuestionKeySource& source,
                       const std::function<bool(const Text&)>& taken = {});

// Adds a question under a key that no record of the file holds yet. Written by field name, so
// a file whose fields stand in another order gets each value in its own field, and one that
// lacks a field refuses the question.
StoreResult add_question_record(RecordStore& store, const QuestionKeySource& keys,
                                const Text& question, const Text& answer);

// The question 增改窗口 was opened to correct: the first record holding the key, question and
// answer of the row shown; when none does, the first record with the key.
struct QuestionVersion {
    bool found = false;  // the file held a record with the key
    // A record still held all three texts the list showed (the boxes start with those); when
    // none did, the file changed after the list was filled.
    bool as_shown = true;
    RecordVersion record;
};
QuestionVersion find_question_version(RecordStore& store, const Text& id, const Text& question,
                                      const Text& answer);

// What the player changed in a correction; a field left as it was is absent and not written.
struct QuestionChanges {
    std::optional<Text> question;
    std::optional<Text> answer;
};

struct Correction {
    enum class Outcome {
        saved,    // written, or nothing to write
        gone,     // the record left the file meanwhile; nothing written
        changed,  // the record changed meanwhile; nothing written, `now` is its version now
        failed,   // the file refused the write; see result
    } outcome = Outcome::saved;
    StoreResult result;
    RecordVersion now;
};
// Writes the changed fields of the question opened as base, only if the file still holds it
// as it was shown.
Correction modify_question_record(RecordStore& store, const QuestionVersion& base,
                                  const QuestionChanges& changes);

// Deletes the first record holding exactly this key, question and answer; nothing when none
// does.
StoreResult delete_question_record(RecordStore& store, const Text& id, const Text& question,
                                   const Text& answer);
