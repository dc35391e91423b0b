// The registration dialogs of both roads, the registration editor and the phrase cleanup.
#include "clock.h"
#include "color.h"
#include "defaults.h"
#include "docfields.h"
#include "dwgl.h"
#include "gridkit.h"
#include "session.h"
#include "textutil.h"
#include "ui_wxgl_bxsele.h"
#include "ui_wxgl_cs.h"
#include "ui_wxgl_wxdmodi.h"
#include "ui_wxgl_wxsele.h"
#include "uikit.h"
#include "wxgl.h"
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

using namespace repair;

namespace {
// The editor puts this text in row 0 of the colour box and recognises the command by comparing the
// chosen text with it, so entry and test must share the constant.
const QString kAddColor = QStringLiteral("增加新颜色...");
const QString kAddUnit = QStringLiteral("增加新单位...");

// Leaves the box without a choice: the index goes to -1 and the edit text is blanked, so
// orderInput reads an empty string until the operator picks or types a phrase.
void fillPhrases(QComboBox* box, const QString& kind) {
    box->clear();
    box->addItems(Phrases(kind));
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

// Appending or removing a tick's text (with its comma) in the appearance text, ignoring case.
void tickAppearance(QLineEdit* text, const QString& item, bool on) {
    // The comma closes an item and goes in and out with it. Ticking B on "A," gives "A,B,";
    // unticking A then removes "A," and leaves "B,".
    QString t = text->text().trimmed();
    if (on) {
        t += item + QStringLiteral(",");
    } else {
        t.remove(item + QStringLiteral(","), Qt::CaseInsensitive);
    }
    text->setText(t);
}

// Drops the currency sign before trimming, so "¥ 12.50" reads as 12.50 and the blank behind the
// sign does no harm.
Decimal amountOf(const QLineEdit* e) {
    QString t = e->text();
    t.remove(QChar(u'¥'));
    return Decimal::fromString(t.trimmed());
}
} // namespace

// ---- shared fields ----

void TRepairRegister::bindFields(const Fields& f) {
    // Runs once in each derived constructor, after setupUi has created the widgets. A second call
    // would connect the ticks twice, and each tick would then add its text twice.
    m_f = f;
    for (QCheckBox* c : m_f.ticks)
        connect(c, &QCheckBox::toggled, this,
                [this, c](bool on) { tickAppearance(m_f.wgsm, c->text(), on); });
    // The handler hangs on textEdited, which fires for typing but not for setText, so resetting
    // the fees does not run it. Parts 20.00 and labour 35.50 put 55.50 in the total; orderInput
    // later reads that field and does not add the fees again.
    const auto sum = [this] { m_f.zje->setText((amountOf(m_f.pjfy) + amountOf(m_f.wxfy)).toString(2)); };
    connect(m_f.pjfy, &QLineEdit::textEdited, this, sum);
    connect(m_f.wxfy, &QLineEdit::textEdited, this, sum);
}

// Brings the shared fields back to their starting state for both dialogs. It returns false when
// there is no handler to choose; by then the other fields have been reset, and the calling
// FormActivate stops before its remaining steps.
bool TRepairRegister::fillLists(const QString& warrantyChoice) {
    m_f.bx->clear();
    m_f.bx->addItems({QStringLiteral("保修"), QStringLiteral("非保修")});
    // The two roads start from opposite choices: walk-in passes 非保修, after-sales passes 保修. The
    // operator can still change it.
    m_f.bx->setCurrentText(warrantyChoice);
    FillOperatorWarehouses(m_f.ck);
    if (m_f.ck->count() > 0) m_f.ck->setCurrentIndex(0);
    fillPhrases(m_f.bysj, QStringLiteral("4"));
    fillPhrases(m_f.bjpz, QStringLiteral("1"));
    fillPhrases(m_f.gzms, QStringLiteral("3"));
    fillPhrases(m_f.khsm, QStringLiteral("2"));
    for (QCheckBox* c : m_f.ticks) {
        // Unticking a box would otherwise fire toggled and send the appearance text through
        // tickAppearance once per ticked box.
        const QSignalBlocker block(c);
        c->setChecked(false);
    }
    for (QLineEdit* e : {m_f.lxr, m_f.tele, m_f.address, m_f.fdpj, m_f.wgsm, m_f.sn, m_f.note})
        e->clear();
    for (QLineEdit* e : {m_f.pjfy, m_f.wxfy, m_f.zje})
        e->setText(QStringLiteral("0.00"));
    FillCombo(m_f.user, RepairHandlers(false));
    if (m_f.user->count() == 0) {
        ShowInfo(QStringLiteral("请添加经办人信息！"));
        return false;
    }
    m_f.user->setCurrentIndex(0);
    return true;
}

// Overwrites the three contact fields with what is stored for the customer, including anything
// typed there before. It therefore has to run after fillLists, which clears them.
void TRepairRegister::takeCustomerContact(const QString& customerSn) {
    const CustomerContact c = ReadCustomerContact(customerSn);
    m_f.lxr->setText(c.contact);
    m_f.tele->setText(c.phone);
    m_f.address->setText(c.address);
}

// Copies the form as it stands and checks nothing; whether the order is accepted shows in the
// outcome of RegisterRepair. The customer is a parameter because the roads keep it in different
// places: m_customerSn for walk-in, the session for after-sales.
OrderInput TRepairRegister::orderInput(const QString& road, const QString& customerSn) const {
    OrderInput o;
    o.road = road;
    o.customerSn = customerSn;
    o.shopSn = ComboCode(m_f.ck);
    o.handlerSn = ComboCode(m_f.user);
    o.contact = m_f.lxr->text();
    o.phone = m_f.tele->text();
    o.address = m_f.address->text();
    o.loanPhone = m_f.bysj->currentText();
    o.configuration = m_f.bjpz->currentText();
    o.statement = m_f.khsm->currentText();
    o.fault = m_f.gzms->currentText();
    o.accessories = m_f.fdpj->text();
    o.appearance = m_f.wgsm->text();
    o.sn = m_f.sn->text();
    o.warrantyChoice = m_f.bx->currentText();
    o.note = m_f.note->text();
    o.partsFee = amountOf(m_f.pjfy);
    o.labourFee = amountOf(m_f.wxfy);
    o.total = amountOf(m_f.zje);
    return o;
}

// ---- walk-in registration ----

TF_Wxgl_WxSele::TF_Wxgl_WxSele(QWidget* parent) : TRepairRegister(parent), ui(new Ui::TF_Wxgl_WxSele) {
    ui->setupUi(this);
    // The list is matched by position with the members of Fields. Two line edits in the wrong
    // order would still compile and would swap their contents in the saved order.
    bindFields({ui->tlxr,
                ui->ttele,
                ui->taddress,
                ui->tfdpj,
                ui->twgsm,
                ui->tsn,
                ui->tpjfy,
                ui->twxfy,
                ui->tzje,
                ui->tnote,
                ui->comBx,
                ui->comCk,
                ui->comUser,
                ui->comBysj,
                ui->comBjpz,
                ui->comKhsm,
                ui->comGzms,
                {ui->chk1, ui->chk2, ui->chk3, ui->chk4, ui->chk5}});
    // Typing is limited to 0 to 999, but the field can still be emptied; btnSaveClick then gets 0
    // from toInt.
    ui->tbxsj->setValidator(new QIntValidator(0, 999, this));
    BindGrid(ui->gridKh, &m_customers,
             {ColumnSpec{"kh_sn", QStringLiteral("编号"), 70},
              ColumnSpec{"kh_name", QStringLiteral("客户名称"), 140},
              ColumnSpec{"kh_lxr", QStringLiteral("联系人"), 80},
              ColumnSpec{"kh_tele", QStringLiteral("联系电话"), 100},
              ColumnSpec{"kh_address", QStringLiteral("联系地址"), 140}});
    onClick(ui->btnSave, &TF_Wxgl_WxSele::btnSaveClick);
    onClick(ui->btnKh, &TF_Wxgl_WxSele::showCustomers);
    onClick(ui->btnKhOK, &TF_Wxgl_WxSele::takeCustomer);
    connect(ui->btnKhExit, &QPushButton::clicked, ui->pnlKh, &QWidget::hide);
    onSignal(ui->gridKh, &QTableView::doubleClicked, [this] { takeCustomer(); });
    // Typing a customer opens the list and carries the text over as the search key. showCustomers
    // clears tfind, so it has to come before setText or the key would be lost.
    onSignal(ui->tkh, &QLineEdit::textEdited, [this](const QString& t) {
        if (ui->pnlKh->isHidden()) showCustomers();
        ui->tfind->setText(t);
        filterCustomers();
    });
    // textChanged also fires for setText, so text copied over from tkh filters the list just like
    // text typed here.
    connect(ui->tfind, &QLineEdit::textChanged, this, [this] { filterCustomers(); });
    bindKeys(ui->btnSave, ui->btnExit);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Wxgl_WxSele::~TF_Wxgl_WxSele() {
    delete ui;
}

void TF_Wxgl_WxSele::FormActivate() {
    for (QLineEdit* e : {ui->tname, ui->tggxh, ui->txlh, ui->tbz})
        e->clear();
    ui->tbxsj->setText(QStringLiteral("30"));
    // This number is a preview. The one that counts comes back from RegisterRepair and replaces it
    // in btnSaveClick.
    ui->lblBh->setText(NextRegistrationNoPreview());
    m_customerSn = GetDefaultCustomerSn();
    ui->tkh->setText(GetDefaultCustomerName());
    ui->comColor->clear();
    ui->comColor->addItems(ColorNames());
    ui->comColor->setCurrentIndex(-1);
    ui->comDw->clear();
    ui->comDw->addItems(UnitNames());
    ui->comDw->setCurrentIndex(-1);
    ui->pnlKh->hide();
    // Without a handler the activation ends here: the customer rows are not read and the focus is
    // not moved.
    if (!fillLists(QStringLiteral("非保修"))) return;
    QSqlQuery q = RepairCustomers();
    // The rows are read once per activation. Opening the panel later only changes the search on
    // them, so a customer added meanwhile appears at the next activation.
    m_customers.load(q);
    ui->tname->setFocus();
}

// While the customer list is up, F5 takes the row and Esc hides the list.
void TF_Wxgl_WxSele::keyPressEvent(QKeyEvent* e) {
    if (!ui->pnlKh->isHidden() && (e->key() == Qt::Key_F5 || e->key() == Qt::Key_Escape)) {
        if (e->key() == Qt::Key_F5)
            Guard([&] { takeCustomer(); });
        else
            ui->pnlKh->hide();
        // Returning here keeps both keys from the base handler, so Esc closes the list and not the
        // dialog behind it.
        return;
    }
    TRepairRegister::keyPressEvent(e);
}

void TF_Wxgl_WxSele::showCustomers() {
    ui->pnlKh->show();
    ui->tfind->clear();
    // Needed although clear can trigger the filter: when tfind was already empty no textChanged is
    // sent, and the first row would not get the focus.
    filterCustomers();
}

// Also searches kh_jm, for which the grid has no column, so a row can match on text the operator
// does not see. The first match gets the focus, ready to be taken with F5.
void TF_Wxgl_WxSele::filterCustomers() {
    m_customers.setSearch(ui->tfind->text().trimmed(),
                          {"kh_name", "kh_jm", "kh_sn", "kh_tele", "kh_address"});
    FocusFirstRow(ui->gridKh, m_customers);
}

// Number, name and contact data change together, so the order is saved for the customer whose
// details are on the form. With no row focused nothing changes and the list stays open.
void TF_Wxgl_WxSele::takeCustomer() {
    const int row = FocusedRow(ui->gridKh, m_customers);
    if (row < 0) return;
    m_customerSn = m_customers.text(row, "kh_sn");
    const QSignalBlocker block(ui->tkh);
    ui->tkh->setText(m_customers.text(row, "kh_name"));
    takeCustomerContact(m_customerSn);
    ui->pnlKh->hide();
}

void TF_Wxgl_WxSele::btnSaveClick() {
    if (!AskYesNo(QStringLiteral("该维修记录保存后不能修改，是否确认保存？"))) return;
    // The sale date is left at its default, because this road has no sale to take it from; the
    // after-sales dialog fills it.
    Registration reg;
    reg.name = ui->tname->text();
    reg.model = ui->tggxh->text();
    reg.serial = ui->txlh->text();
    reg.unit = ui->comDw->currentText();
    reg.color = ui->comColor->currentText();
    reg.warranty = ui->tbxsj->text().toInt();
    reg.note = ui->tbz->text();
    const Registered r = RegisterRepair(reg, orderInput(kRoadWalkIn, m_customerSn));
    // refuse answers true when the work may go on. On false the dialog stays open with its
    // entries, so the operator can correct them and save again.
    if (!refuse(r.outcome)) return;
    ui->lblBh->setText(r.registrationNo);
    accept();
}

// ---- after-sales registration ----

TF_Wxgl_BxSele::TF_Wxgl_BxSele(QWidget* parent) : TRepairRegister(parent), ui(new Ui::TF_Wxgl_BxSele) {
    ui->setupUi(this);
    bindFields({ui->tlxr,
                ui->ttele,
                ui->taddress,
                ui->tfdpj,
                ui->twgsm,
                ui->tsn,
                ui->tpjfy,
                ui->twxfy,
                ui->tzje,
                ui->tnote,
                ui->comBx,
                ui->comCk,
                ui->comUser,
                ui->comBysj,
                ui->comBjpz,
                ui->comKhsm,
                ui->comGzms,
                {ui->chk1, ui->chk2, ui->chk3, ui->chk4, ui->chk5}});
    onClick(ui->btnSave, &TF_Wxgl_BxSele::btnSaveClick);
    bindKeys(ui->btnSave, ui->btnExit);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Wxgl_BxSele::~TF_Wxgl_BxSele() {
    delete ui;
}

// Shows the phone that TF_Sjwx currently holds. These facts go into labels, so they cannot be
// changed here, and btnSaveClick reads them from the same sale and not from the labels.
void TF_Wxgl_BxSele::FormActivate() {
    const SoldPhone& p = WindowRegistry::get<TF_Sjwx>().sale();
    ui->lblXlh->setText(p.serial);
    ui->lblName->setText(p.goodsName);
    ui->lblColor->setText(p.color);
    ui->lblGgxh->setText(p.model);
    ui->lblBxsj->setText(QString::number(p.months));
    ui->lblXsrq->setText(p.saleDate);
    ui->lblSxrq->setText(p.saleDate);
    ui->lblJzrq->setText(p.warranty.end.toString(QStringLiteral("yyyy-MM-dd")));
    ui->lblZt->setText(p.warranty.text);
    ui->lblKh->setText(p.customerName);
    if (!fillLists(QStringLiteral("保修"))) return;
    takeCustomerContact(session().CurCustomerSn);
    ui->tlxr->setFocus();
}

// Builds the registration from the sale held by TF_Sjwx at the moment of saving, so that window
// must still hold the phone shown on activation. Only the order part comes from the form.
void TF_Wxgl_BxSele::btnSaveClick() {
    if (!AskYesNo(QStringLiteral("该维修记录保存后不能修改，是否确认保存？"))) return;
    const SoldPhone& p = WindowRegistry::get<TF_Sjwx>().sale();
    Registration reg;
    reg.name = p.goodsName;
    reg.model = p.model;
    reg.color = p.color;
    reg.serial = p.serial;
    reg.saleDate = p.saleDate;
    reg.warranty = p.months;
    if (!refuse(RegisterRepair(reg, orderInput(kRoadAfterSales, session().CurCustomerSn)).outcome)) return;
    accept();
}

// ---- registration editor ----

TF_Wxgl_WxdModi::TF_Wxgl_WxdModi(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Wxgl_WxdModi) {
    ui->setupUi(this);
    ui->tbxsj->setValidator(new QIntValidator(0, 999, this));
    onClick(ui->btnSave, &TF_Wxgl_WxdModi::btnSaveClick);
    // The "add" entries open the colour and unit lists; what was added there is offered at once.
    onSignal(ui->comColor, &QComboBox::activated, [this](int i) {
        if (ui->comColor->itemText(i) != kAddColor) return;
        WindowRegistry::showModal<TF_Color>();
        fillColors();
    });
    onSignal(ui->comDw, &QComboBox::activated, [this](int i) {
        if (ui->comDw->itemText(i) != kAddUnit) return;
        WindowRegistry::showModal<TF_Dwgl>();
        fillUnits();
    });
    bindKeys(ui->btnSave, ui->btnExit);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Wxgl_WxdModi::~TF_Wxgl_WxdModi() {
    delete ui;
}

// Rebuilds the list and restores the choice by its text, since positions may have moved. A colour
// no longer in the list gives -1 from findText, and after the add entry itself was chosen the box
// is also left without a choice.
void TF_Wxgl_WxdModi::fillColors() {
    const QString keep = ui->comColor->currentText() == kAddColor ? QString() : ui->comColor->currentText();
    ui->comColor->clear();
    ui->comColor->addItem(kAddColor);
    ui->comColor->addItems(ColorNames());
    ui->comColor->setCurrentIndex(keep.isEmpty() ? -1 : ui->comColor->findText(keep));
}

void TF_Wxgl_WxdModi::fillUnits() {
    // The text has to be read before clear, which would empty it. The add entry is a command and
    // not a unit, so it is not kept.
    const QString keep = ui->comDw->currentText() == kAddUnit ? QString() : ui->comDw->currentText();
    ui->comDw->clear();
    ui->comDw->addItem(kAddUnit);
    ui->comDw->addItems(UnitNames());
    ui->comDw->setCurrentIndex(keep.isEmpty() ? -1 : ui->comDw->findText(keep));
}

void TF_Wxgl_WxdModi::FormActivate() {
    // The caller hands the registration number over in the session. It is kept in m_no so that
    // saving goes to the record that was loaded.
    m_no = session().SubModuleCode;
    const Registration r = ReadRegistration(m_no);
    ui->lblBh->setText(m_no);
    ui->tname->setText(r.name);
    ui->tggxh->setText(r.model);
    ui->tbxsj->setText(QString::number(r.warranty));
    ui->txlh->setText(r.serial);
    ui->tbz->setText(r.note);
    ui->comColor->clear();
    ui->comDw->clear();
    // The one-row list only serves to give fillColors a current text to keep. A registration
    // without a colour gives an empty text and ends with no choice.
    ui->comColor->addItem(r.color); // selected by fillColors when it is still in the list
    ui->comColor->setCurrentIndex(0);
    ui->comDw->addItem(r.unit);
    ui->comDw->setCurrentIndex(0);
    fillColors();
    fillUnits();
    ui->tname->setFocus();
}

void TF_Wxgl_WxdModi::btnSaveClick() {
    Registration r;
    r.name = ui->tname->text();
    r.model = ui->tggxh->text();
    // Row 0 is the add entry and -1 means no choice; both are saved as an empty unit. Real units
    // start at row 1.
    r.unit = ui->comDw->currentIndex() > 0 ? ui->comDw->currentText() : QString();
    r.color = ui->comColor->currentIndex() > 0 ? ui->comColor->currentText() : QString();
    r.warranty = ui->tbxsj->text().toInt();
    r.serial = ui->txlh->text();
    r.note = ui->tbz->text();
    if (!refuse(EditRegistration(m_no, r))) return;
    accept();
}

// ---- phrase cleanup ----

TF_Wxgl_Cs::TF_Wxgl_Cs(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Wxgl_Cs) {
    ui->setupUi(this);
    // The id column has width 0 and carries the key by which btnDeleClick deletes the row.
    BindGrid(ui->gridCs, &m_rows,
             {ColumnSpec{"cs_sn", QStringLiteral("参数编号"), 90},
              ColumnSpec{"cs_name", QStringLiteral("参数名称"), 260},
              ColumnSpec{"id", QStringLiteral("id"), 0, {}, FooterKind::None, {}, {}, {}, true}});
    onSignal(ui->comType, &QComboBox::currentIndexChanged, [this] { load(); });
    onClick(ui->btnDele, &TF_Wxgl_Cs::btnDeleClick);
    bindKeys(nullptr, ui->btnExit);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Wxgl_Cs::~TF_Wxgl_Cs() {
    delete ui;
}

void TF_Wxgl_Cs::FormActivate() {
    // Setting the index would load the rows only if it changed. Blocking the signal and calling
    // load below reads them exactly once, whether or not the box already stood on its first entry.
    const QSignalBlocker block(ui->comType);
    ui->comType->setCurrentIndex(0);
    load();
}

// The kind is the box position plus one, so the order of the entries in comType matters: the first
// one lists kind "1", the phrases fillLists offers in the bjpz box.
void TF_Wxgl_Cs::load() {
    QList<QVariantList> rows;
    for (const PhraseRow& p : PhraseRows(QString::number(ui->comType->currentIndex() + 1)))
        rows.append({p.sn, p.name, p.id});
    // The names must follow the order in which the values were appended above, because they are
    // paired by position.
    m_rows.setRows({"cs_sn", "cs_name", "id"}, rows);
    FocusFirstRow(ui->gridCs, m_rows);
    ui->lblCount->setText(QStringLiteral("记录数：") + QString::number(m_rows.rowCount()));
}

// Does nothing without a focused row. After the deletion the list is read again, which moves the
// focus to the first row and renews the count.
void TF_Wxgl_Cs::btnDeleClick() {
    const int row = FocusedRow(ui->gridCs, m_rows);
    if (row < 0) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的参数吗！"))) return;
    DeletePhrase(m_rows.value(row, "id").toLongLong());
    load();
}
