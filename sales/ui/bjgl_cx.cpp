/*
 * Collects three query conditions: a user, a goods text and a customer text. Typing a customer
 * opens the party panel filtered by that text, and a pick there only writes a name back into the
 * box. FormActivate() empties all conditions, so userSn(), goodsText() and customerText() have to
 * be read after acceptance and before the next activation.
 */
#include "bjgl.h"
#include "bjgl_parts.h"
#include "commonroutines.h"
#include "picklists.h"
#include "salescombos.h"
#include "session.h"
#include "ui_bjgl_cx.h"
#include "uikit.h"

using namespace sales;
using namespace bjgl;

TF_Bjgl_Cx::TF_Bjgl_Cx(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Bjgl_Cx) {
    ui->setupUi(this);
    InstallSearchKeyFilter(ui->tGoods);
    InstallSearchKeyFilter(ui->tCustomer);
    connect(ui->tCustomer, &QLineEdit::textEdited, this, [this](const QString& t) { ui->pnlKh->showFiltered(t); });
    // setText() does not emit textEdited, so filling the box from a pick does not open the panel
    // again.
    connect(ui->pnlKh, &TPartyPanel::picked, this,
            [this](const QString&, const QString& name) { ui->tCustomer->setText(name); });
    connect(ui->pnlKh, &TPartyPanel::allPicked, this,
            [this] { ui->tCustomer->setText(allText(QuoteParty::Customer)); });
    bindButtons(ui->btnOK, ui->btnExit);
    connect(ui->btnOK, &QPushButton::clicked, this, [this] {
        // Set before accept(), so it is there when the dialog ends; btnExit leaves it untouched.
        session().HandOverValue = QStringLiteral("1");
        accept();
    });
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Bjgl_Cx::~TF_Bjgl_Cx() {
    delete ui;
}

void TF_Bjgl_Cx::FormActivate() {
    ComboItems users;
    FillCodeComboWhereAllFirst(users, "jxc_user", "u_name", QStringLiteral("所有报价人"), kNamedEmployees,
                               "id", "u_sn");
    FillCombo(ui->comUser, users);
    ui->comUser->setCurrentIndex(0);
    ui->tGoods->clear();
    ui->tCustomer->clear();
    ui->pnlKh->reload();
    ui->pnlKh->hide();
}

QString TF_Bjgl_Cx::userSn() const {
    const QString sn = ComboCode(ui->comUser);
    // The "all" entry is turned into an empty string, which means no restriction by user.
    return sn == kAllCode ? QString() : sn;
}
QString TF_Bjgl_Cx::goodsText() const {
    return ui->tGoods->text().trimmed();
}
// After "all" was picked in the panel this is the caption 全部客户 itself, not an empty text.
QString TF_Bjgl_Cx::customerText() const {
    return ui->tCustomer->text().trimmed();
}
