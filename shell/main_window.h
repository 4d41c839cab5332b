// 主窗口: the tab control 选择夹1 with its six pages, the start-up and exit routines, and the
// program entry.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "app_context.h"

class TabControl;

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    // Builds the window and the controls of its pages on the given context, which outlives
    // the window. Start-up (init_main_window) is the caller's next step.
    explicit MainWindow(AppContext& ctx, QWidget* parent = nullptr);
    ~MainWindow() override;
    AppContext& context() { return ctx_; }
    TabControl* tabs() const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    AppContext& ctx_;
    bool closed_ = false;
};

// Where a window of this size and place opens on a screen whose free area (without panels) is
// available: moved left or up just enough for its right and bottom edges to lie inside, and
// never beyond the area's left and top edges, which win where the window is the larger.
QRect place_on_screen(const QRect& window, const QRect& available);

// The program: builds the application and a context with the system's services, then runs
// 主窗口 on it. Returns the exit code.
int program_entry(int argc, char** argv);
// What the program reaches outside itself through: the page fetch over HTTP and the end of
// the program through the application's message loop.
Services system_services();
// Shows 主窗口 on the context, runs start-up and, unless start-up asked for the end, the
// message loop; then the end of the program with free_globals. A termination request at any
// moment closes the window and ends the program with exit code 0, showing nothing more.
// Returns the exit code. Needs a running QApplication.
int run_main_window(AppContext& ctx);
void startup_noop();
// Handler of 主窗口's created event: opens the quiz file, fills the list, checks the version
// and hides the character detail. Stops early when the program is asked to end meanwhile.
void init_main_window(AppContext& ctx);
// Whether start-up is to stop: the end was asked for, or a termination request came while
// start-up held up the message loop (it is taken now). Start-up asks between its steps.
bool start_up_ending(AppContext& ctx);
void close_databases(AppContext& ctx);
// Releases the globals that hold something, in storage order; returns their names.
std::vector<std::string> free_globals(Globals& g);

// The about card: eleven lines of 28 bytes each, joined by CR LF.
Text about_card_text();
