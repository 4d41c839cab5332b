// The version check at start-up, through the real page fetch against an HTTP server on
// 127.0.0.1: the request it sends, what each kind of page leads to, and the end of the program
// that the stop number asks for.
#include "version_check.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <functional>

#include "fixtures.h"
#include "http_fetch.h"
#include "loopback_http_server.h"
#include "report_list.h"
#include "settings.h"
#include "termination.h"
#include "test_window.h"
#include "ui.h"

namespace {

// Short enough that a server that never answers costs about a second.
const FetchOptions kQuick = [] {
    FetchOptions o;
    o.connect_timeout = std::chrono::milliseconds(500);
    o.idle_timeout = std::chrono::seconds(1);
    return o;
}();

const QString kUpdateMessage = QStringLiteral("版本已更新，请加QQ群") +
                               QString::fromUtf8(settings::contact_group_number) +
                               QStringLiteral("获取最新版本！");

// Answers every message box while it lives and keeps what each one said, with the number of
// questions listed at that moment.
class BoxRecorder {
  public:
    explicit BoxRecorder(std::function<int()> listed = [] { return -1; }) {
        set_message_box_hook([this, listed](const MessageBoxCall& call) {
            calls.push_back(call);
            listed_at_box.push_back(listed());
            if (on_box) on_box();
        });
    }
    ~BoxRecorder() { set_message_box_hook({}); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    // Every box is the plain update message: no icon, one OK button, no title of its own.
    void expect_update_messages(std::size_t count) const {
        ASSERT_EQ(calls.size(), count);
        for (const MessageBoxCall& c : calls) {
            EXPECT_EQ(c.text, kUpdateMessage);
            EXPECT_EQ(c.flags, 0);
            EXPECT_TRUE(c.title.isEmpty());
        }
    }

    std::vector<MessageBoxCall> calls;
    std::vector<int> listed_at_box;
    // What the player does while a box is shown, if anything.
    std::function<void()> on_box;
};

// The character photo that start-up hides as its last step, when the page that holds it is
// built; start-up that stops early leaves it as the layout made it.
QWidget* character_photo(const QWidget& w) {
    return w.findChild<QWidget*>(QStringLiteral("图片框_人物图像"));
}

TEST(VersionCheck, AsksTheVersionPageWithTheFiveHeadersInOrder) {
    QTemporaryDir dir;
    LoopbackHttpServer server;
    server.answer("/qelvar/version.html", LoopbackAnswer::page("vorunstart13vorunend"));
    const std::string address = server.url("/qelvar/version.html");

    TestWindow w(dir.path(), /*start=*/false);
    std::vector<Text> asked;
    // The program's own fetch, sent to the test server in place of the built-in address.
    w.context().services.fetch_page = [&, fetch = system_services().fetch_page](const Text& a) {
        asked.push_back(a);
        return fetch(Text::fromStdString(address));
    };
    BoxRecorder boxes;
    init_main_window(w.context());

    EXPECT_EQ(asked, std::vector<Text>{Text(settings::version_page_address)});
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u) << "one request, never retried";
    EXPECT_EQ(requests[0].request_line, "GET /qelvar/version.html HTTP/1.1");
    EXPECT_EQ(requests[0].headers, version_page_request_headers(server.port(), address));
    boxes.expect_update_messages(1);
    EXPECT_FALSE(w.context().ending());
}

struct PageCase {
    const char* name;
    // Sets up the server's answer for "/version"; the check fetches that path unless address
    // gives another.
    std::function<void(LoopbackHttpServer&)> serve;
    std::function<std::string(const LoopbackHttpServer&)> address;
    std::size_t boxes;
    bool ends;
};

std::function<void(LoopbackHttpServer&)> page(std::string body, int status = 200,
                                              HttpHeaders headers = {}) {
    return [=](LoopbackHttpServer& s) {
        s.answer("/version", LoopbackAnswer::page(body, status, headers));
    };
}

TEST(VersionCheck, WhatEachPageLeadsTo) {
    const std::string filler(3 * 1024 * 1024, 'x');
    const std::string past_limit(static_cast<std::size_t>(kFetchBodyLimit), 'x');
    // "vorunstart13vorunend" in UTF-16LE with its byte-order mark: converted before the search.
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("vorunstart13vorunend")) utf16 += std::string{c, '\0'};

    const PageCase cases[] = {
        {"13 is newer: one message", page("vorunstart13vorunend"), nullptr, 1, false},
        {"12 is this version", page("vorunstart12vorunend"), nullptr, 0, false},
        {"11 is older", page("vorunstart11vorunend"), nullptr, 0, false},
        {"999: the message twice, then the end", page("<p>vorunstart999vorunend</p>"), nullptr, 2,
         true},
        {"capital markers are not markers", page("VORUNSTART13VORUNEND"), nullptr, 0, false},
        {"a capital start marker is not one", page("Vorunstart13vorunend"), nullptr, 0, false},
        {"only the first pair counts", page("vorunstart13vorunend vorunstart999vorunend"), nullptr,
         1, false},
        {"only the first pair counts, older first",
         page("vorunstart11vorunend vorunstart14vorunend"), nullptr, 0, false},
        {"an end marker before the start marker", page("vorunend vorunstart14vorunend"), nullptr, 0,
         false},
        {"an end marker alone reads from position 9 up to it", page("abcdefgh14vorunend"), nullptr,
         1, false},
        {"an end marker alone at the start", page("vorunend14"), nullptr, 0, false},
        {"a start marker alone", page("vorunstart14"), nullptr, 0, false},
        {"the end marker cut at the end", page("vorunstart14vorun"), nullptr, 0, false},
        {"the start marker cut at the end", page("vorunend vorunst"), nullptr, 0, false},
        {"no number between the markers", page("vorunstartnewvorunend"), nullptr, 0, false},
        {"a negative number", page("vorunstart-999vorunend"), nullptr, 0, false},
        {"a number beyond the int range is newer, not the stop number",
         page("vorunstart99999999999999999999999vorunend"), nullptr, 1, false},
        {"999 with more digits is not the stop number", page("vorunstart9990vorunend"), nullptr, 1,
         false},
        {"empty page", page(""), nullptr, 0, false},
        // Looked for at every byte: a byte that would start a GBK character must not hide one.
        {"a GBK lead byte before the start marker", page("\x81vorunstart13vorunend"), nullptr, 1,
         false},
        {"a GBK lead byte before the end marker", page("vorunstart13\x81vorunend"), nullptr, 1,
         false},
        {"999 behind a GBK lead byte still ends the program", page("\xFEvorunstart999vorunend"),
         nullptr, 2, true},
        {"a UTF-8 page that names its charset only in a meta tag",
         page("<meta charset=\"utf-8\">最新版本vorunstart13vorunend"), nullptr, 1, false},
        {"markers after a NUL are not read", page(std::string("ab\0vorunstart13vorunend", 23)),
         nullptr, 0, false},
        {"markers after megabytes", page(filler + "vorunstart13vorunend"), nullptr, 1, false},
        {"markers past the body limit are not read", page(past_limit + "vorunstart999vorunend"),
         nullptr, 0, false},
        {"a UTF-16 page", page(utf16, 200, {{"Content-Type", "text/html; charset=utf-16"}}),
         nullptr, 1, false},
        {"404 with the markers in its body", page("vorunstart999vorunend", 404), nullptr, 0, false},
        {"500 with the markers in its body", page("vorunstart999vorunend", 500), nullptr, 0, false},
        {"a redirect to the page",
         [](LoopbackHttpServer& s) {
             s.answer("/version", LoopbackAnswer::redirect("/moved"));
             s.answer("/moved", LoopbackAnswer::page("vorunstart13vorunend"));
         },
         nullptr, 1, false},
        {"a closed port", nullptr,
         [](const LoopbackHttpServer&) {
             return "http://127.0.0.1:" + std::to_string(closed_loopback_port()) + "/version";
         },
         0, false},
        {"a server that never answers",
         [](LoopbackHttpServer& s) { s.answer("/version", LoopbackAnswer::never_answer()); },
         nullptr, 0, false},
        {"a server that hangs up at once",
         [](LoopbackHttpServer& s) { s.answer("/version", LoopbackAnswer::close_at_once()); },
         nullptr, 0, false},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        write_quiz_file(dir.path(), {{"1", "问题", "答案"}});
        LoopbackHttpServer server;
        if (c.serve) c.serve(server);
        const std::string address = c.address ? c.address(server) : server.url("/version");

        TestWindow w(dir.path(), /*start=*/false);
        w.context().services.fetch_page = [&](const Text&) {
            return fetch_url_text(Text::fromStdString(address), kQuick);
        };
        auto* list = find_control<ReportList>(&w, "超级列表框1");
        BoxRecorder boxes([list] { return list->number_of_items(); });
        init_main_window(w.context());

        boxes.expect_update_messages(c.boxes);
        for (int listed : boxes.listed_at_box)
            EXPECT_EQ(listed, 1) << "the question list is filled before the check";
        EXPECT_EQ(w.end_requests(), c.ends ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(w.context().ending(), c.ends);
        // Start-up goes on to hide the character detail, or stops before it.
        if (QWidget* photo = character_photo(w)) {
            EXPECT_EQ(photo->isHidden(), !c.ends);
        }
    }
}

// The program's own version is the hidden label's caption, not a number of the check's own.
TEST(VersionCheck, ComparesWithTheVersionLabel) {
    QTemporaryDir dir;
    TestWindow w(dir.path(), /*start=*/false);
    auto* label = find_control<QLabel>(&w, "标签_版本号");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("12"));
    EXPECT_TRUE(label->isHidden());
    w.context().services.fetch_page = [](const Text&) { return Text("vorunstart13vorunend"); };
    label->setText(QStringLiteral("13"));
    BoxRecorder boxes;
    check_version(w.context());
    EXPECT_TRUE(boxes.calls.empty());
    label->setText(QStringLiteral("12"));
    check_version(w.context());
    boxes.expect_update_messages(1);
}

// The program's run after its application is built (run_main_window), on a context with the
// system's services whose page fetch is sent to the test server. Once the message loop runs,
// the player closes the window.
class ProgramRun {
  public:
    explicit ProgramRun(const LoopbackHttpServer& server) {
        ctx.run_dir = dir.path();
        ctx.services = system_services();
        ctx.services.fetch_page = [&server, fetch = ctx.services.fetch_page](const Text&) {
            return fetch(Text::fromStdString(server.url("/version")));
        };
        ctx.globals.edit_question = gbk("问题");  // held until the end of the program
        ctx.store.trace = [this](const char* op, const Text& arg) {
            if (std::string(op) == "close") closed.push_back(text_to_utf8(arg));
        };
        player.setSingleShot(true);
        QObject::connect(&player, &QTimer::timeout, [this] {
            // A message box's own loop is not the message loop.
            if (QApplication::activeModalWidget()) return player.start(10);
            loop_ran = true;
            if (ctx.main_window) ctx.main_window->close();
            QCoreApplication::exit(0);
        });
        player.start(0);
    }
    int run() { return run_main_window(ctx); }

    QTemporaryDir dir;
    AppContext ctx;
    std::vector<std::string> closed;
    bool loop_ran = false;

  private:
    QTimer player;
};

// An end asked for before the message loop leaves every event loop of the thread ended until
// the next one starts; the next test's windows need them.
void restart_event_loops() {
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// 999 ends the program with exit code 0 before the message loop and with the globals
// released; any other page leaves it to the loop.
TEST(VersionCheck, StopNumberEndsTheProgramBeforeTheMessageLoop) {
    struct RunCase {
        const char* page;
        std::size_t boxes;
        bool loop_runs;
    };
    for (const RunCase& c :
         {RunCase{"vorunstart999vorunend", 2, false}, RunCase{"vorunstart13vorunend", 1, true}}) {
        SCOPED_TRACE(c.page);
        LoopbackHttpServer server;
        server.answer("/version", LoopbackAnswer::page(c.page));
        ProgramRun program(server);
        BoxRecorder boxes;

        EXPECT_EQ(program.run(), 0);
        EXPECT_EQ(program.loop_ran, c.loop_runs);
        boxes.expect_update_messages(c.boxes);
        EXPECT_TRUE(program.ctx.globals.edit_question.isNull()) << "free_globals ran";
        EXPECT_EQ(program.ctx.main_window, nullptr);
        if (c.loop_runs) {
            EXPECT_EQ(program.closed.size(), 4u) << "closing the window closed the files";
        }
    }
    restart_event_loops();
}

// A termination request (a logout, a kill) at any moment of start-up ends the program: nothing
// is shown after it, the message loop never runs, the window closes with its files, the globals
// are released and the exit code is 0. The request is raised in the process, through the same
// path a signal from outside takes.
TEST(VersionCheck, TerminationRequestEndsStartUpAtAnyMoment) {
    catch_termination_requests();
    struct TermCase {
        const char* name;
        LoopbackAnswer answer;
        bool before_start;  // the request comes before start-up begins
        bool during_box;    // the request comes while the first message box is shown
        std::size_t boxes;
        std::size_t requests;
    };
    // The page is on its way: the server has the request and answers 20 s later.
    LoopbackAnswer late = LoopbackAnswer::late("vorunstart13vorunend", std::chrono::seconds(20));
    late.on_request = [] { raise(SIGTERM); };
    const TermCase cases[] = {
        {"before start-up", LoopbackAnswer::page("vorunstart13vorunend"), true, false, 0, 0},
        {"while the version page is on its way", late, false, false, 0, 1},
        {"while the update message is shown", LoopbackAnswer::page("vorunstart999vorunend"), false,
         true, 1, 1},
    };
    for (const TermCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server;
        server.answer("/version", c.answer);
        ProgramRun program(server);
        BoxRecorder boxes;
        if (c.during_box) boxes.on_box = [] { raise(SIGTERM); };
        if (c.before_start) raise(SIGTERM);

        EXPECT_EQ(program.run(), 0);
        boxes.expect_update_messages(c.boxes);
        EXPECT_EQ(server.requests().size(), c.requests);
        EXPECT_FALSE(program.loop_ran);
        EXPECT_EQ(program.ctx.exit_code, 0);
        EXPECT_EQ(program.closed.size(), 4u) << "the window closed with its files";
        EXPECT_TRUE(program.ctx.globals.edit_question.isNull()) << "free_globals ran";
        EXPECT_FALSE(termination_pending()) << "the request was taken";
    }
    restart_event_loops();
}

// Watches for the program's real message boxes while it lives: keeps what each says and the
// captions of its buttons, then acts on it as the player (or the desktop) would. A box still
// open a few seconds after that is closed, and counted, so that a failing test ends.
class RealBoxWatcher {
  public:
    struct Seen {
        QString text;
        QStringList buttons;
    };
    explicit RealBoxWatcher(std::function<void(QMessageBox*)> act) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this, act] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            if (box != current_) {
                current_ = box;
                ticks_ = 0;
                Seen s{box->text(), {}};
                for (QAbstractButton* b : box->buttons()) s.buttons << b->text();
                seen.push_back(s);
                act(box);
            } else if (++ticks_ == 300) {
                ++left_open;
                box->button(QMessageBox::Ok)->click();
            }
        });
        timer_.start();
    }
    std::vector<Seen> seen;
    int left_open = 0;

  private:
    QTimer timer_;
    QPointer<QMessageBox> current_;
    int ticks_ = 0;
};

// The update message is a real message box whose button speaks Chinese, like the program.
TEST(VersionCheck, UpdateMessageIsAChineseBox) {
    QTemporaryDir dir;
    TestWindow w(dir.path(), /*start=*/false);
    w.context().services.fetch_page = [](const Text&) { return Text("vorunstart13vorunend"); };
    RealBoxWatcher watcher([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    check_version(w.context());
    ASSERT_EQ(watcher.seen.size(), 1u);
    EXPECT_EQ(watcher.seen[0].text, kUpdateMessage);
    EXPECT_EQ(watcher.seen[0].buttons, QStringList{QStringLiteral("确定")});
    EXPECT_EQ(watcher.left_open, 0);
}

// A termination request while the real update message is shown closes it, and the second
// message of the stop number never comes.
TEST(VersionCheck, TerminationRequestClosesTheUpdateMessage) {
    catch_termination_requests();
    LoopbackHttpServer server;
    server.answer("/version", LoopbackAnswer::page("vorunstart999vorunend"));
    ProgramRun program(server);
    RealBoxWatcher watcher([](QMessageBox*) { raise(SIGTERM); });
    EXPECT_EQ(program.run(), 0);
    EXPECT_EQ(watcher.seen.size(), 1u);
    EXPECT_EQ(watcher.left_open, 0);
    EXPECT_FALSE(program.loop_ran);
    EXPECT_EQ(program.closed.size(), 4u);
    EXPECT_TRUE(program.ctx.globals.edit_question.isNull()) << "free_globals ran";
    restart_event_loops();
}

}  // namespace
