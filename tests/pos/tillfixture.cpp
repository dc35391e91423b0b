/*
 * Sets up a counter for each test and drives it from two sides. The helpers login, scan and menu
 * work through the widgets of the sale screen, while paySale and payCash leave the screen alone
 * and put a whole sale through OpenSale and PayPosSale. Tests call login first, since that is what
 * shows the screen. paySale switches the shared session to its cashier and puts it back
 * afterwards.
 */
#include "tillfixture.h"
#include "dataaccess.h"
#include "programfolder.h"
#include "session.h"
#include "settingscache.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>

void TillTest::SetUp() {
    PosTest::SetUp();
    addCounterShop();
    session().CurOperName.clear();
    QDir().mkpath(ProgramPath("skinfiles"));
    QFile::copy(QStringLiteral(VD_SKIN_SOURCE_DIR "/iMaginary.skinres"),
                ProgramPath("skinfiles/iMaginary.skinres"));
    // The program folder's templates of the counter.
    QDir().mkpath(ProgramPath("report"));
    for (const char* t : {"posxp", "posxp58", "jbxp", "jbxp58", "syymx"})
        QFile::copy(QStringLiteral(VD_REPORT_SOURCE_DIR "/%1.vrt").arg(t),
                    ProgramPath(QStringLiteral("report/%1.vrt").arg(t)));
    pdfDir = std::make_unique<QTemporaryDir>();
    printer = std::make_unique<PdfPrinting>(pdfDir->path());
    screen = std::make_unique<TF_Posxs>();
}

// The screen goes before the printer, the reverse of SetUp; pdfDir stays until the fixture itself
// is destroyed, so the folder outlives the printer.
void TillTest::TearDown() {
    screen.reset();
    printer.reset();
    // The style sheet belongs to the application and would otherwise carry over into the next
    // test.
    qApp->setStyleSheet(QString());
    PosTest::TearDown();
}

void TillTest::login(const QString& name) {
    // The answer to the login dialog is registered before FormShow, which is expected to raise it.
    modal.expect("TF_Login", [name](QDialog& d) {
        Drive::get<QComboBox>(&d, "comAdmin")->setCurrentText(name);
        Drive::click(&d, "btnOK");
        return d.result();
    });
    ASSERT_TRUE(screen->FormShow());
    screen->show();
}

QWidget* TillTest::input() {
    return Drive::find(screen.get(), "edtInput");
}

void TillTest::scan(const QString& text) {
    Drive::type(screen.get(), "edtInput", text);
    Drive::key(input(), Qt::Key_Return);
}

void TillTest::menu(const char* action) {
    QAction* a = screen->systemMenu()->findChild<QAction*>(QString::fromLatin1(action));
    ASSERT_TRUE(a) << action;
    // Triggering a disabled action does nothing, so without this check the test would go on as if
    // the entry had run.
    ASSERT_TRUE(a->isEnabled()) << action;
    a->trigger();
}

QString TillTest::paySale(const QStringList& keys, PosPayment p, const QString& card,
                          const QString& cashier) {
    // The sale is the cashier's, whoever is logged in at the screen.
    Session before = session();
    session().CurOperName = cashier;
    session().CurOperSn = value("select a_sn from jxc_admin where a_name=?", {cashier});
    session().CurRoleSn = value("select r_sn from jxc_admin where a_name=?", {cashier});
    OpenSale sale;
    sale.warehouseSn = "100001";
    sale.start();
    for (const QString& k : keys)
        EXPECT_TRUE(sale.scan(k)) << k.toStdString();
    // An empty card leaves the sale without a member.
    if (!card.isEmpty()) {
        EXPECT_TRUE(sale.attachMember(card, "66"));
    }
    // A zero due means the sale's own total; any other amount from the caller is kept.
    if (p.due.isZero()) p.due = Decimal::fromString(PosDueText(sale.total()));
    const PosPaidSale r = PayPosSale({sale.docNo, sale.warehouseSn, "100001", sale.member.cardNo}, p);
    EXPECT_TRUE(r.outcome) << r.outcome.text.toStdString();
    session() = before;
    return sale.docNo;
}

QString TillTest::payCash(const QStringList& keys, const char* tendered, const QString& card,
                          const QString& cashier) {
    PosPayment p;
    p.kind = PosPayKind::Cash;
    p.tendered = Decimal::fromString(tendered);
    return paySale(keys, p, card, cashier);
}

// Passes expected amounts through Decimal, so they are written the way Decimal writes its results.
QString n(const char* v) {
    return Decimal::fromString(v).toString();
}
