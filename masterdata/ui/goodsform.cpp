/*
 * Holds what the goods forms share, from finding the controls to turning them into a GoodsRecord
 * and back. A derived form runs setupUi and then bindForm, which fills the control pointers the
 * other methods use. The class is picked in a panel and kept as m_classSn and m_classCid beside
 * the shown name. Units and colours come from combos whose add item opens a list window that calls
 * back into refillUnits or refillColours. readRecord takes in the chosen class, but showRecord
 * sets neither class nor photo, so a derived form handles those itself.
 */
#include "goodsform.h"
#include "goodsclassedit.h"
#include "core/goodsclass.h"
#include "dataaccess.h"
#include "errorhandler.h"
#include "picklists.h"
#include "session.h"
#include "settingscache.h"
#include "smalllist.h"
#include "spxxgl_pic.h"
#include "uikit.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {
// Both the object name and the widget type must match the layout; a debug build stops at the
// assertion when they don't.
template <class T> T* child(QWidget* root, const char* name) {
    T* w = root->findChild<T*>(QString::fromLatin1(name));
    Q_ASSERT(w);
    return w;
}

QValidator* amountValidator(QObject* parent, int decimals) {
    // With decimals 2, "-12.50" and the unfinished "12." pass while "1.234" is refused. The digits
    // are optional, so empty text and a lone "-" pass too.
    return new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^-?\\d{0,12}(\\.\\d{0,%1})?$").arg(decimals)), parent);
}

void fillCombo(QComboBox* box, const ComboItems& items) {
    box->clear();
    // Only the text is added, not a code, so entries are found again by name.
    for (const ComboItem& it : items.items)
        box->addItem(it.text);
}
} // namespace

TGoodsForm::TGoodsForm(QWidget* parent) : TRecordDialog(parent) {}

TGoodsForm::~TGoodsForm() {
    // m_opener is empty if bindForm never ran, and then there is nothing to unregister. Otherwise
    // the callbacks hold this form's pointer and must go before it does.
    if (m_opener.isEmpty()) return;
    SetSmallListHandBack(SmallListKind::Colours, m_opener, nullptr);
    SetSmallListHandBack(SmallListKind::Units, m_opener, nullptr);
}

void TGoodsForm::bindForm(const QString& openerCode) {
    m_opener = openerCode;
    gc_name = child<QLineEdit>(this, "gc_name");
    g_sn = child<QLineEdit>(this, "g_sn");
    g_name = child<QLineEdit>(this, "g_name");
    tGgxh = child<QLineEdit>(this, "tGgxh");
    g_sptm = child<QLineEdit>(this, "g_sptm");
    g_jj = child<QLineEdit>(this, "g_jj");
    g_sj = child<QLineEdit>(this, "g_sj");
    g_lsj = child<QLineEdit>(this, "g_lsj");
    g_zdkc = child<QLineEdit>(this, "g_zdkc");
    g_bzq = child<QLineEdit>(this, "g_bzq");
    g_sccs = child<QLineEdit>(this, "g_sccs");
    g_bz = child<QLineEdit>(this, "g_bz");
    tTcbl = child<QLineEdit>(this, "tTcbl");
    const char* levelNames[] = {"g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5"};
    for (int i = 0; i < 5; ++i)
        levels[i] = child<QLineEdit>(this, levelNames[i]);
    ComDw = child<QComboBox>(this, "ComDw");
    comColor = child<QComboBox>(this, "comColor");
    comTcbl = child<QComboBox>(this, "comTcbl");
    chkZp = child<QCheckBox>(this, "chkZp");
    lTctxt = child<QLabel>(this, "lTctxt");
    lTcbl = child<QLabel>(this, "lTcbl");
    Image_Pic = child<QLabel>(this, "Image_Pic");
    lblLsj = child<QLabel>(this, "lblLsj");
    lblLsjNote = child<QLabel>(this, "lblLsjNote");
    btnSave = child<QPushButton>(this, "btnSave");
    btnExit = child<QPushButton>(this, "btnExit");
    btnClass = child<QPushButton>(this, "btnClass");
    btnPic = child<QPushButton>(this, "btnPic");
    RzPanel_Class = child<QGroupBox>(this, "RzPanel_Class");
    m_tree = new GoodsClassTree(child<QTreeWidget>(this, "DBTreeView"), true, GoodsClassEditingRules());
    RzPanel_Class->hide();

    for (QLineEdit* e : {g_jj, g_sj, g_lsj})
        e->setValidator(amountValidator(e, 2));
    for (QLineEdit* e : levels)
        e->setValidator(amountValidator(e, 2));
    tTcbl->setValidator(amountValidator(tTcbl, 2));
    g_zdkc->setValidator(new QIntValidator(0, 999999, g_zdkc));
    g_bzq->setValidator(new QIntValidator(0, 9999999, g_bzq));
    // QLineEdit has no clicked signal, so a press on the class field is caught in eventFilter.
    gc_name->installEventFilter(this);

    bindButtons(btnSave, btnExit);
    connect(btnExit, &QPushButton::clicked, this, [this] { reject(); });
    onClick(btnClass, &TGoodsForm::btnClassClick);
    onClick(btnPic, &TGoodsForm::btnPicClick);
    onClick(child<QPushButton>(this, "btnClassOK"), &TGoodsForm::chooseClass);
    connect(child<QPushButton>(this, "btnClassExit"), &QPushButton::clicked, this,
            [this] { RzPanel_Class->hide(); });
    connect(child<QPushButton>(this, "btnClassMenu"), &QPushButton::clicked, this,
            [this] { m_tree->popupMenu(); });
    onSignal(child<QTreeWidget>(this, "DBTreeView"), &QTreeWidget::itemDoubleClicked,
             [this] { chooseClass(); });
    onSignal(comTcbl, &QComboBox::currentIndexChanged, [this] {
        // setCommission also changes the index; without this check that would run comTcblChange
        // and set the value back to "0".
        if (!m_filling) comTcblChange();
    });
    // activated comes only from the user's choice, so filling or selecting in code does not open
    // the list window.
    onSignal(ComDw, &QComboBox::activated, [this](int i) { unitChosen(i); });
    onSignal(comColor, &QComboBox::activated, [this](int i) { colourChosen(i); });
    // The lists hand the chosen or added entry back to the form that opened them.
    SetSmallListHandBack(SmallListKind::Colours, openerCode,
                         [this](const QString& name) { refillColours(name); });
    SetSmallListHandBack(SmallListKind::Units, openerCode,
                         [this](const QString& name) { refillUnits(name); });
}

bool TGoodsForm::eventFilter(QObject* o, QEvent* e) {
    if (o == gc_name && e->type() == QEvent::MouseButtonPress) Guard([this] { btnClassClick(); });
    // The press is passed on, so the field still handles it as usual.
    return TRecordDialog::eventFilter(o, e);
}

void TGoodsForm::refillUnits(const QString& select) {
    ComboItems items;
    FillComboFromTable(items, "jxc_dw", "dw_name", kAddUnitItem, "0", "id desc");
    QSignalBlocker b(ComDw);
    fillCombo(ComDw, items);
    // An empty combo selects the first item added to it, so the index is set in any case. findText
    // gives -1 for an unknown name, which leaves nothing selected.
    ComDw->setCurrentIndex(select.isEmpty() ? -1 : ComDw->findText(select));
}

void TGoodsForm::refillColours(const QString& select) {
    ComboItems items;
    FillComboFromTable(items, "jxc_color", "color_name", kAddColourItem, "0", "id desc");
    QSignalBlocker b(comColor);
    fillCombo(comColor, items);
    comColor->setCurrentIndex(select.isEmpty() ? -1 : comColor->findText(select));
}

void TGoodsForm::unitChosen(int index) {
    // An ordinary unit needs no action here, since readRecord takes it from the combo.
    if (ComDw->itemText(index) != kAddUnitItem) return;
    // Set before the window opens: the callback in bindForm is registered under this same code.
    session().OpenerCode = m_opener;
    OpenSmallListWindow(SmallListKind::Units);
}

void TGoodsForm::colourChosen(int index) {
    if (comColor->itemText(index) != kAddColourItem) return;
    session().OpenerCode = m_opener;
    OpenSmallListWindow(SmallListKind::Colours);
}

void TGoodsForm::btnClassClick() {
    // A derived form can refuse by overriding mayOpenClassPanel.
    if (!mayOpenClassPanel()) return;
    RzPanel_Class->show();
}

void TGoodsForm::chooseClass() {
    const GoodsClass* c = m_tree->current();
    // The root is not accepted as a class; the panel stays open for another choice.
    if (!c || c->isRoot()) return;
    setChosenClass(c->sn, c->cid, c->name);
    RzPanel_Class->hide();
    // Called last, so an override already sees the new class and a hidden panel.
    classChosen();
}

void TGoodsForm::setChosenClass(const QString& code, int cid, const QString& name) {
    m_classSn = code;
    m_classCid = cid;
    gc_name->setText(name);
}

void TGoodsForm::clearChosenClass() {
    m_classSn.clear();
    // Zero makes hasChosenClass return false.
    m_classCid = 0;
    gc_name->clear();
}

void TGoodsForm::setCommission(int kind, const QString& value) {
    m_filling = true;
    comTcbl->setCurrentIndex(kind);
    m_filling = false;
    tTcbl->setText(value);
    // A rate kind with value "5.00" enables the field, labels it as a rate and shows lTcbl;
    // kNoCommission disables the field, uses the amount label and hides lTcbl.
    tTcbl->setEnabled(kind != kNoCommission);
    const bool rate = kind == kRateCommission || kind == kProfitCommission;
    lTctxt->setText(rate ? QStringLiteral("提成比例：") : QStringLiteral("提成金额："));
    lTcbl->setVisible(rate);
}

void TGoodsForm::comTcblChange() {
    // A rate and an amount are not interchangeable, so a change of kind by the user starts again
    // from "0".
    setCommission(comTcbl->currentIndex(), QStringLiteral("0"));
}

void TGoodsForm::applyRetailPriceVisibility() {
    const bool on = StrIsTrue(SysParams().cs_lsj);
    lblLsj->setVisible(on);
    g_lsj->setVisible(on);
    lblLsjNote->setVisible(on);
}

// Leaves the class, unit, colour, tGgxh and g_sptm as they are; a caller that wants those emptied
// must do it separately.
void TGoodsForm::resetFields() {
    g_sn->clear();
    g_name->clear();
    g_jj->setText(QStringLiteral("0"));
    g_sj->setText(QStringLiteral("0"));
    for (QLineEdit* e : levels)
        e->setText(QStringLiteral("0"));
    g_lsj->setText(QStringLiteral("0"));
    g_zdkc->setText(QStringLiteral("0"));
    g_sccs->clear();
    g_bz->clear();
    g_bzq->setText(QStringLiteral("12"));
    chkZp->setChecked(false);
    setCommission(kNoCommission, QStringLiteral("0"));
    showPhoto(QString());
}

GoodsRecord TGoodsForm::readRecord() const {
    GoodsRecord r;
    r.gcSn = m_classSn;
    r.gcCid = m_classCid;
    r.sn = g_sn->text();
    r.name = g_name->text();
    r.ggName = tGgxh->text();
    // No selection becomes an empty name, which showRecord turns back into index -1.
    r.dwName = ComDw->currentIndex() >= 0 ? ComDw->currentText() : QString();
    r.colorName = comColor->currentIndex() >= 0 ? comColor->currentText() : QString();
    r.sptm = g_sptm->text();
    r.sccs = g_sccs->text();
    r.bz = g_bz->text();
    r.jj = Decimal::fromString(g_jj->text());
    r.sj = Decimal::fromString(g_sj->text());
    r.lsj = Decimal::fromString(g_lsj->text());
    for (int i = 0; i < 5; ++i)
        r.levels[i] = Decimal::fromString(levels[i]->text());
    // An empty field converts to 0.
    r.zdkc = g_zdkc->text().trimmed().toInt();
    r.bzq = g_bzq->text().trimmed().toInt();
    r.iszp = chkZp->isChecked();
    // An index of -1, meaning no selection, is stored as 0.
    r.tclb = std::max(0, comTcbl->currentIndex());
    r.tc = Decimal::fromString(tTcbl->text());
    return r;
}

void TGoodsForm::showRecord(const GoodsRecord& r) {
    g_sn->setText(r.sn);
    g_name->setText(r.name);
    tGgxh->setText(r.ggName);
    g_sptm->setText(r.sptm);
    g_zdkc->setText(QString::number(r.zdkc));
    g_jj->setText(r.jj.toString(2));
    g_sj->setText(r.sj.toString(2));
    for (int i = 0; i < 5; ++i)
        levels[i]->setText(r.levels[i].toString(2));
    g_lsj->setText(r.lsj.toString(2));
    g_sccs->setText(r.sccs);
    g_bz->setText(r.bz);
    g_bzq->setText(QString::number(r.bzq));
    chkZp->setChecked(r.iszp);
    // The combos must be filled before this runs, because a name that is not in the list selects
    // nothing.
    ComDw->setCurrentIndex(r.dwName.isEmpty() ? -1 : ComDw->findText(r.dwName));
    comColor->setCurrentIndex(r.colorName.isEmpty() ? -1 : comColor->findText(r.colorName));
    // A kind outside 0 to 3 is shown as no commission: tclb 7 with tc 5 gives kNoCommission and
    // "0".
    const int kind = r.tclb >= 0 && r.tclb <= 3 ? r.tclb : kNoCommission;
    setCommission(kind, kind == kNoCommission ? QStringLiteral("0") : r.tc.toString(2));
}

void TGoodsForm::showPhoto(const QString& path) {
    if (path.isEmpty()) {
        Image_Pic->clear();
        return;
    }
    QPixmap p(path);
    // A file that cannot be loaded gives a null pixmap; clearing the label keeps an earlier photo
    // from staying on view.
    if (p.isNull())
        Image_Pic->clear();
    else
        Image_Pic->setPixmap(p);
}

void TGoodsForm::btnPicClick() {
    const QString code = g_sn->text().trimmed();
    if (code.isEmpty()) {
        ShowInfo(QStringLiteral("请选择商品类别！"));
        return;
    }
    // The session carries the exchange with the picture window: the goods code goes in through
    // CurContractSn and a path is read from PictureFile afterwards. Emptying PictureFile first
    // keeps an old path from being taken for a new one; if none is set, showPhoto clears the
    // image.
    session().PictureFile.clear();
    session().CurContractSn = code;
    WindowRegistry::showModal<TF_Spxxgl_Pic>();
    session().CurContractSn.clear();
    showPhoto(session().PictureFile);
    // Emptied again so that the path does not linger in the shared session.
    session().PictureFile.clear();
}
