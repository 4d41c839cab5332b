// Draws 主窗口 as a player sees it after a few clicks, into a PNG, to look at a page by eye:
//   page_shot <run dir> <out.png> <page index> [control name to click ...]
// Runs offscreen; a name is clicked when it is a button, and a picture grid's cell is picked
// when it is given as grid:row:column.
#include <QAbstractButton>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <cstdio>

#include "main_window.h"
#include "picture_table.h"
#include "ui.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: page_shot <run dir> <out.png> <page> [control ...]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    AppContext ctx;
    ctx.run_dir = QString::fromLocal8Bit(argv[1]);
    MainWindow window(ctx);
    window.show();
    init_main_window(ctx);
    window.tabs()->set_current_index(std::atoi(argv[3]));
    for (int i = 4; i < argc; ++i) {
        const QString step = QString::fromLocal8Bit(argv[i]);
        const QStringList parts = step.split(':');
        if (parts.size() == 3) {
            auto* grid = window.findChild<PictureTable*>(parts[0]);
            if (!grid) continue;
            const QRect cell = grid->cell_rect(parts[1].toInt(), parts[2].toInt());
            grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->value() + cell.top());
            const QRect shown = grid->cell_rect(parts[1].toInt(), parts[2].toInt());
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, shown.center());
        } else if (parts.size() == 2 && parts[1] == QStringLiteral("scroll")) {
            if (auto* grid = window.findChild<PictureTable*>(parts[0]))
                grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        } else if (auto* b = window.findChild<QAbstractButton*>(step)) {
            b->click();
        }
        QApplication::processEvents();
    }
    return window.grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
