#pragma once
// Shared set-up of the master-data tests: a fresh database, the administrator logged in with every
// price right, an empty settings cache and a scripted file chooser.
#include "dataaccess.h"
#include "session.h"
#include "settingscache.h"
#include "testkit.h"
#include "uikit.h"
#include <QStringList>

class ScriptedFiles : public FileChooser {
public:
    QStringList openAnswers, saveAnswers; // taken in order; "" when the script ran out
    QStringList asked;                    // filters of the dialogs shown
    QString openFile(QWidget*, const QString&, const QString& filter) override {
        asked << filter;
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    QString saveFile(QWidget*, const QString&, const QString&, const QString& filter) override {
        asked << filter;
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    QString folder(QWidget*, const QString&) override { return QString(); }
};

class MdTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ResetSystemParams();
        SysParams().CanSeeCostPrice = true;
        SysParams().CanSeeSalesPrice = true;
        session().CurOperName = "admin";
        session().CurOperSn = "100001";
        session().CurRoleSn = "100001";
        SetUiSeams({nullptr, nullptr, &files});
    }
    void TearDown() override {
        ResetSystemParams();
        DbTest::TearDown();
    }
    static QString fixture(const QString& name) { return QStringLiteral(VD_MD_FIXTURES "/") + name; }
    // A goods record with the columns the lists and checks read.
    static void addGoods(const QString& sn, const QString& name, const QString& classCode = "1000",
                         int cid = 2, int disabled = 0) {
        RunSql("insert into jxc_goods (g_sn, g_name, g_jm, gc_sn, gc_cid, g_jy, dw_name, g_kc, g_jj, g_sj, "
               "g_scjj, "
               "g_pjjj, g_cbj) values (?, ?, '', ?, ?, ?, ?, 0, 10, 12, 0, 0, 0)",
               {sn, name, classCode, cid, disabled, QStringLiteral("部")});
    }
    ScriptedFiles files;
};
