// Shared test main: an offscreen QApplication for the widget tests, with Qt's own texts in
// Chinese as the program has them, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>

#include "qt_texts.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    install_chinese_qt_texts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
