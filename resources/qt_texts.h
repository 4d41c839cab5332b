// Qt's own texts (a message box's buttons, an edit box's menu) in Simplified Chinese, like every
// text of the program.
#pragma once

// Installs the built-in Simplified Chinese translation of Qt's base texts on the running
// application, whatever the machine's locale. Returns whether it could be loaded.
bool install_chinese_qt_texts();
