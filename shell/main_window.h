// 主窗口: the tab control 选择夹1 with its six pages, the start-up and exit routines, and the
// program entry.
#pragma once

class TabControl;
#include <QWidget>
#include <string>
#include <vector>

#include "shell/app_context.h"

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    // Builds the window and its pages and runs init_main_window, with the record files looked
    // for in run_dir.
    explicit MainWindow(const QString& run_dir, QWidget* parent = nullptr);
    ~MainWindow() override;
    AppContext& context() { return ctx_; }
    TabControl* tabs() const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    AppContext ctx_;
    bool closed_ = false;
};

int program_entry(int argc, char** argv);
void startup_noop();
void init_main_window(AppContext& ctx);
void close_databases(AppContext& ctx);
// Releases the globals that hold something, in storage order; returns their names.
std::vector<std::string> free_globals(Globals& g);

// The about card: eleven lines of 28 bytes each, joined by CR LF.
Text about_card_text();
