/*
 * Turns a goods code into a file path under picture and uses that same path for lookup and
 * removal; a code that cannot be a file name gives an empty path, treated as no photo.
 */
#include "spxxgl_pic.h"
#include "programfolder.h"
#include <QFile>
#include <QFileInfo>

QString GoodsPhotoPath(const QString& goodsSn) {
    const QString code = goodsSn.trimmed();
    if (!IsPlainFileName(code)) return QString();
    return SafeFileInFolder(ProgramPath(QStringLiteral("picture")), code + QStringLiteral(".jpg"));
}

QString ExistingGoodsPhoto(const QString& goodsSn) {
    const QString path = GoodsPhotoPath(goodsSn);
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

bool RemoveGoodsPhoto(const QString& goodsSn) {
    const QString path = GoodsPhotoPath(goodsSn);
    if (path.isEmpty() || !QFileInfo::exists(path)) return true;
    return QFile::remove(path);
}
