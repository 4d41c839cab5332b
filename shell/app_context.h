// The state the pages share, owned by 主窗口: the run directory, the record files, the
// fifteen globals and the search cache of the question list.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "platform/record_store.h"
#include "platform/text.h"

using PictureList = QByteArray;

// The fifteen globals, in storage order (the order free_globals releases them). Each owns
// what it holds; assigning a new value releases the old one.
struct Globals {
    Text current_star_grade;
    PictureList star_head_pictures;
    PictureList star_name_pictures;
    PictureList star_photo_pictures;
    PictureList weapon_icons;
    PictureList necklace_icons;
    PictureList shoe_icons;
    PictureList clothes_icons;
    PictureList weapon_name_pictures;
    PictureList necklace_name_pictures;
    PictureList shoe_name_pictures;
    PictureList clothes_name_pictures;
    Text edit_id;
    Text edit_question;
    Text edit_answer;
};

struct QuizSearchCache;

struct AppContext {
    // The folder that holds the program file, without a trailing separator.
    QString run_dir;
    RecordStore store;
    Globals globals;
    QWidget* main_window = nullptr;
    // Keys of the question list kept between searches; see quiz_search.h.
    std::shared_ptr<QuizSearchCache> quiz_search;

    // The run directory followed directly by a file name that begins with a backslash.
    Text data_path(const char* file_name) const { return to_text(run_dir) + gbk(file_name); }
};
