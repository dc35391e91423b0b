// Cash into and out of the till, each after a supervisor's authorisation, from the sale screen's menu.
#include "core/posrk.h"
#include "dataaccess.h"
#include "session.h"
#include "tillfixture.h"
#include "ui/posgzsq.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {
// Drives the supervisor's authorisation and the cash window behind it, then the functions under
// both. A window test registers its handler with modal.expect before menu opens the dialog, in the
// order the dialogs appear: TF_Posgzsq first, then TF_Posrk. The handlers work the dialogs with
// keys and clicks, and the rows in jxc_crk show what was stored. The last test calls
// AuthorisePosSupervisor and RecordTillCash directly.
class TillCashTest : public TillTest {};
} // namespace

TEST_F(TillCashTest, CancelledAuthorisationOpensNothing) {
    login("cashier");
    for (const char* entry : {"mnuCashIn", "mnuCashOut"}) {
        modal.expect("TF_Posgzsq", [entry](QDialog& d) {
            // The QByteArray makes this a comparison of text; two plain char pointers would be
            // compared by address.
            EXPECT_EQ(d.windowTitle(), entry == QByteArray("mnuCashIn") ? QStringLiteral("入款-柜长授权")
                                                                        : QStringLiteral("出款-柜长授权"));
            // Only an operator whose role holds the supervisor's right is offered.
            auto* names = Drive::get<QComboBox>(&d, "comAdmin");
            EXPECT_EQ(names->count(), 1);
            EXPECT_EQ(names->currentText(), "admin");
            Drive::key(Drive::find(&d, "edtPwd"), Qt::Key_Escape);
            return d.result();
        });
        menu(entry);
    }
    // Escape at the authorisation must leave no movement behind, for cash in or cash out.
    EXPECT_EQ(value("select count(*) from jxc_crk"), "0");
}

TEST_F(TillCashTest, AuthorisedCashInAndOutAreStoredWithTheSupervisor) {
    login("cashier");
    modal.expect("TF_Posgzsq", [this](QDialog& d) {
        Drive::type(&d, "edtPwd", "wrong");
        messages.expectInfo(kWrongPasswordText);
        Drive::key(Drive::find(&d, "edtPwd"), Qt::Key_Return);
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "edtPwd")->text(), "");
        EXPECT_TRUE(d.isVisible());
        Drive::key(Drive::find(&d, "edtPwd"), Qt::Key_F5); // admin's empty password
        return d.result();
    });
    modal.expect("TF_Posrk", [this](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("入款"));
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblSyy")->text(), "cashier");
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblDjh")->text(), "RK26121610001");
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "edtJe")->text(), "0");
        // The amount starts at 0, so saving it untouched has to be refused while the window stays
        // open for the next try.
        messages.expectInfo(QStringLiteral("金额必须大于0！"));
        Drive::key(Drive::find(&d, "edtJe"), Qt::Key_F5);
        // Another till records a movement meanwhile: the number is drawn again at saving.
        RunSql("insert into jxc_crk (gl_djh, crk_rq, crk_flag, crk_je, a_name) values ('RK26121610001', "
               "'2026-12-16 09:59:00', 'r', 10, 'other')");
        Drive::get<QLineEdit>(&d, "edtJe")->setText("150.5");
        Drive::key(Drive::find(&d, "edtJe"), Qt::Key_Return);
        return d.result();
    });
    menu("mnuCashIn");
    modal.expect("TF_Posgzsq", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("出款-柜长授权"));
        Drive::click(&d, "btnOK");
        return d.result();
    });
    modal.expect("TF_Posrk", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("出款"));
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblDjhCaption")->text(), QStringLiteral("出款单号："));
        Drive::get<QLineEdit>(&d, "edtJe")->setText("80");
        Drive::click(&d, "btnOK");
        return d.result();
    });
    menu("mnuCashOut");
    // The filter on a_name leaves out the row inserted for the other till. That row took
    // RK26121610001, so the cash in is stored as 10002, while the cash out starts its own CK
    // series at 10001.
    EXPECT_EQ(
        rows("select gl_djh, crk_rq, crk_flag, crk_je, coalesce(crk_note,''), a_name, a_name2 from jxc_crk "
             "where "
             "a_name='cashier' order by id"),
        (QList<QStringList>{{"RK26121610002", "2026-12-16 10:00:00", "r", n("150.5"), "", "cashier", "admin"},
                            {"CK26121610001", "2026-12-16 10:00:00", "c", n("80"), "", "cashier", "admin"}}));
    // The registry still hands out the authorisation window after it closed, so the supervisor
    // must be gone from it or the next movement could find the old one.
    EXPECT_TRUE(WindowRegistry::get<TF_Posgzsq>().supervisor.isEmpty());
}

TEST_F(TillCashTest, OnlyTheSupervisorsRightAuthorises) {
    PosSupervisor who;
    // The cashier's own password is no authorisation without the right.
    EXPECT_EQ(AuthorisePosSupervisor("cashier", "", &who).text, kNoSupervisorRightText);
    EXPECT_TRUE(who.isEmpty());
    EXPECT_EQ(AuthorisePosSupervisor("nobody", "", &who).text, kWrongPasswordText);
    // Sets the last flag of the cashier's role, which turns the refusal above into a success for
    // the same user.
    RunSql("update jxc_role set qtcz='00000000000000000001' where r_sn='100002'");
    // Two blanks pass where the stored password is empty.
    EXPECT_TRUE(AuthorisePosSupervisor("cashier", "  ", &who));
    EXPECT_EQ(who.name, "cashier");
    EXPECT_EQ(who.roleSn, "100002");
    EXPECT_EQ(PosSupervisorNames(), (QStringList{"admin", "cashier"}));
    // A valid supervisor does not excuse a negative amount, and the next line shows that a valid
    // amount does not excuse an empty supervisor.
    EXPECT_EQ(RecordTillCash(TillCash::Out, Decimal(-5), who).text, QStringLiteral("金额必须大于0！"));
    EXPECT_FALSE(RecordTillCash(TillCash::In, Decimal(5), PosSupervisor()));
    EXPECT_EQ(value("select count(*) from jxc_crk"), "0");
}
