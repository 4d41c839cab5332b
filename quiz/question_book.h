// The question book as records: the walks that add, correct and delete a question in the
// current record file. No widgets: the handlers read the boxes, call these and report.
#pragma once

#include <functional>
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

// Adds a question under a key that no record of the file holds yet.
StoreResult add_question_record(RecordStore& store, const QuestionKeySource& keys,
                                const Text& question, const Text& answer);

struct Correction {
    bool found = false;  // a record with the key was there to correct
    StoreResult result;
};
// Rewrites the question and answer of the first record whose 编号 is id.
Correction modify_question_record(RecordStore& store, const Text& id, const Text& question,
                                  const Text& answer);

// Deletes the first record holding exactly this key, question and answer; nothing when none
// does.
StoreResult delete_question_record(RecordStore& store, const Text& id, const Text& question,
                                   const Text& answer);
