// The purchase query's contract command reaches the real contract viewer, which shows the contract of
// the chosen receipt.
#include "dataaccess.h"
#include "jthcx.h"
#include "mainform.h"
#include "menuregistry.h"
#include "purchasefixture.h"
#include "returnfixture.h"
#include "session.h"
#include "windowcatalog.h"
#include <QLabel>
#include <QMenu>
#include <QTableView>

namespace {
// ClearMenuWindows runs on both sides of a test: before it, so that no window registered earlier
// is left, and after it, so that these registrations do not reach the next test.
class PurchaseContractViewer : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        ClearMenuWindows();
        RegisterBackOfficeWindows();
    }
    void TearDown() override {
        ClearMenuWindows();
        PurchaseTest::TearDown();
    }
};
} // namespace

TEST_F(PurchaseContractViewer, QueryShowsTheContractOfTheChosenReceipt) {
    ApprovedReceiptForReturns(messages);
    params("cs_ht=1");
    const QString receipt = value("select j_sn from jxc_jhd order by id limit 1");
    ASSERT_FALSE(receipt.isEmpty());
    // The link is stored twice: the contract row carries the receipt number in gl_djh, and the
    // receipt is then given the contract's number, 100007, in ht_sn.
    RunSql("insert into jxc_htgl (gl_djh, ht_sn, ht_rq, ht_name, ht_type, u_sn, ghs_sn) values "
           "(?, '100007', '2026-12-16', ?, '0', '100001', '100001')",
           {receipt, QStringLiteral("供货合同")});
    RunSql("update jxc_jhd set ht_sn='100007'");
    TF_MainForm form;
    bool shown = false;
    modal.expect("TF_Jthcx", [&](QDialog& d) {
        auto& w = static_cast<TF_Jthcx&>(d);
        EXPECT_EQ(w.documents().rowCount(), 1);
        QAction* contract = nullptr;
        for (QAction* a : Drive::get<QMenu>(&d, "popupDocs")->actions())
            if (a->objectName() == "actContract") contract = a;
        EXPECT_NE(contract, nullptr);
        // The callback returns int, so ASSERT_NE cannot be used here; the explicit return keeps a
        // missing action from being dereferenced further down.
        if (!contract) return int(QDialog::Rejected);
        // The viewer runs inside trigger(), so its expectation has to be in place before the
        // action fires.
        modal.expect("TF_Htgl_Chakan", [&](QDialog& v) {
            shown = true;
            EXPECT_EQ(Drive::get<QLabel>(&v, "lblName")->text(), QStringLiteral("供货合同"));
            EXPECT_EQ(Drive::get<QLabel>(&v, "lblUnit")->text(),
                      value("select ghs_name from jxc_ghsxx where ghs_sn='100001'"));
            return int(QDialog::Rejected);
        });
        contract->trigger();
        return int(QDialog::Rejected);
    });
    Drive::click(&form, "btn_Menu1_Btn4");
    EXPECT_TRUE(shown);
    // The session must not keep the contract code once the viewer has closed.
    EXPECT_TRUE(session().ContextCode.isEmpty());
    modal.verify();
}
