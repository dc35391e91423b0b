#pragma once
// Installation settings, kept in vendrel.conf in the program folder: they describe the machine's
// installation, not the shop's data (which lives in the database).
#include <QString>

namespace InstallSettings {
// Password of the shop database on a database server (the embedded file needs none): the text after
// "password=" of [database] exactly as written (any character a server accepts), or in double quotes
// with \" and \\ for " and \ where it starts or ends with a space or a quote.
QString databasePassword();
// The password is still the example the shipped vendrel.conf carries: a server connection is
// refused with kSamplePasswordText until the shop sets its own.
bool databasePasswordIsSample();
inline const QString kSamplePasswordText = QStringLiteral(
    "vendrel.conf 中的数据库密码还是随程序提供的示例值，不能用于数据库服务器。\r\n\r\n"
    "请为本店的数据库登录设置自己的密码，并写在 vendrel.conf 的 [database] 一节的 password= 之后。");
// Password recorded for new account sets.
QString accountSetPassword();
QString value(const QString& key, const QString& fallback = {});

// Where the shop database lives. [database] engine=sqlite (the default) keeps it in the file
// data/jxc.mdb; engine=postgres puts it on a server that every PC of the shop connects to.
struct DatabaseServer {
    QString host; // a name, an address, or the folder of a local server's socket
    int port = 5432;
    QString name;
    QString user;
};
bool usesDatabaseServer();
DatabaseServer databaseServer();
} // namespace InstallSettings
