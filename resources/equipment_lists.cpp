// Reading the built-in equipment picture lists out of the program's resources.
#include "equipment_lists.h"

#include <QFile>

namespace equipment {

QString list_path(Quality quality, Slot slot, Kind kind) {
    return QStringLiteral(":/equipment/") +
           QString::fromStdString(list_file_name(quality, slot, kind));
}

QByteArray equipment_list(Quality quality, Slot slot, Kind kind) {
    QFile file(list_path(quality, slot, kind));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

}  // namespace equipment
