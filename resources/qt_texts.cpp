// Qt's translation of its base texts, carried in the program's resources.
#include "qt_texts.h"

#include <QCoreApplication>
#include <QTranslator>

bool install_chinese_qt_texts() {
    auto* app = QCoreApplication::instance();
    if (!app) return false;
    auto* translator = new QTranslator(app);  // lives as long as the application
    if (!translator->load(QStringLiteral(":/translations/qtbase_zh_CN.qm")) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}
