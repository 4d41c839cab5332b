// The state the pages share: the run directory, the record files, the fifteen globals and the
// services a test replaces (the page fetch, the source of question keys, the end of the
// program). The program entry builds it and hands it to 主窗口.
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include "picture_list.h"
#include "record_store.h"
#include "text.h"

class QWidget;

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

// Where a new question's key takes its moment and its random part from.
struct QuestionKeySource {
    std::function<QDateTime()> now;                // one reading of the clock
    std::function<int(int low, int high)> random;  // an integer from low to high, both included
};

// The local clock and a generator seeded once from the machine's random device.
QuestionKeySource system_key_source();

// What the program reaches outside itself through. A default context reaches nothing: its
// fetch gives the empty text and its end only records the exit code, so a window built for a
// test never touches the network or ends the test process.
struct Services {
    // The text of the web page at an address; empty when it cannot be had.
    std::function<Text(const Text& address)> fetch_page;
    QuestionKeySource question_keys = system_key_source();
    // Asked to end the program with an exit code. Called once at most; start-up stops at once
    // after it, and the program's own end (free_globals included) follows.
    std::function<void(int code)> end_program;
};

struct AppContext {
    // The folder that holds the program file, without a trailing separator.
    QString run_dir;
    RecordStore store;
    Globals globals;
    Services services;
    QWidget* main_window = nullptr;
    // Set once the end of the program has been asked for, with its exit code.
    std::optional<int> exit_code;

    // The run directory followed directly by a file name that begins with a backslash.
    Text data_path(const char* file_name) const { return to_text(run_dir) + gbk(file_name); }
    // The same file as a path of this system: the file name's own backslashes become the
    // separator, while the run directory is taken as it is (a backslash is a legal character
    // in a folder name here).
    QString data_file(const char* file_name) const {
        return run_dir + QString::fromUtf8(file_name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    }
    Text fetch_page(const Text& address) const {
        return services.fetch_page ? services.fetch_page(address) : Text();
    }
    // Ends the program with the code: the first call counts, later ones change nothing.
    void end_program(int code);
    bool ending() const { return exit_code.has_value(); }
};
