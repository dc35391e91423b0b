/*
 * Window for handing out gifts against a member's points, or to an ordinary customer without a
 * member. Picked gifts are staged under the document number m_docNo as they are chosen, and
 * confirm turns the staged lines into an exchange. reset starts a document and loadLines rereads
 * its lines after a change; the row count of m_lines then decides whether the warehouse may
 * change, whether there is anything to confirm and whether closing must ask. Two panels, for
 * picking and for quantity, take over the OK and Exit buttons while open.
 */
#include "dhzp.h"
#include "uikit.h"
#include "windowopeners.h"
#include "defaults.h"
#include "docfields.h"
#include "gifts.h"
#include "session.h"
#include "ui_dhzp.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>

namespace {
const QString kPoints = QStringLiteral("0;-0");

// Puts the focus on the first row after a load, so the actions that work on the focused row have
// one; an earlier selection is not kept.
void loadGrid(ListModel& model, QTableView* grid, QSqlQuery q) {
    model.load(q);
    ApplyColumnRules(grid, model);
    if (model.rowCount() > 0) grid->setCurrentIndex(model.index(0, 0));
}
} // namespace

TF_Dhzp::TF_Dhzp(QWidget* parent)
    : TF_Base(parent), ui(new Ui::TF_Dhzp), m_lines(new ListModel(this)), m_gifts(new ListModel(this)) {
    ui->setupUi(this);
    // Hidden from the operator, but currentLine reads it to find the staged line to change or
    // delete.
    ColumnSpec id{"id", "id"};
    id.hidden = true;
    BindGrid(ui->gridLines, m_lines,
             {{"g_sn", QStringLiteral("赠品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
              {"g_name", QStringLiteral("赠品名称"), 160},
              {"dh_zpjf", QStringLiteral("兑换积分"), 70, kPoints},
              {"dh_sl", QStringLiteral("数量"), 60, kPoints},
              {"dh_jf", QStringLiteral("总积分"), 70, kPoints},
              id});
    // Hidden as well, yet loaded because the gift search looks in it.
    ColumnSpec jm{"g_jm", "g_jm"};
    jm.hidden = true;
    BindGrid(ui->gridGifts, m_gifts,
             {{"g_sn", QStringLiteral("商品编号"), 90},
              {"g_name", QStringLiteral("商品名称"), 160},
              {"g_zpjf", QStringLiteral("兑换积分"), 70, kPoints},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gg_name", QStringLiteral("款型说明"), 90},
              {"color_name", QStringLiteral("颜色"), 60},
              {"kc_sl", QStringLiteral("当前库存"), 70, kPoints},
              jm});
    ui->spinQty->setRange(-99999, 99999);
    bindKeys(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Dhzp::btnOKClick);
    onClick(ui->btnExit, &TF_Dhzp::btnExitClick);
    onClick(ui->btnPick, &TF_Dhzp::btnPickClick);
    onClick(ui->btnPickOK, &TF_Dhzp::btnPickOKClick);
    onClick(ui->btnPickExit, &TF_Dhzp::btnExitClick);
    onClick(ui->btnDele, &TF_Dhzp::btnDeleClick);
    onClick(ui->btnQty, &TF_Dhzp::btnQtyClick);
    onClick(ui->btnQtyOK, &TF_Dhzp::btnQtyOKClick);
    onClick(ui->btnQtyExit, &TF_Dhzp::btnExitClick);
    onSignal(ui->edtMember, &QLineEdit::returnPressed, [this] { lookupMember(); });
    // setEnabled takes the opposite of the tick: an ordinary customer has no member number to
    // enter.
    connect(ui->chkOrdinary, &QCheckBox::toggled, this, [this](bool on) {
        clearMember();
        ui->edtMember->setEnabled(!on);
    });
    // textEdited fires for typing and not for setText or clear, so filling in the picked name or
    // emptying the box does not reopen the panel.
    onSignal(ui->edtGift, &QLineEdit::textEdited, [this](const QString& text) {
        if (!ui->pnlPick->isVisible()) btnPickClick();
        m_gifts->setSearch(text.trimmed().toUpper(), {"g_jm", "g_name", "g_sn"});
    });
    onSignal(ui->gridGifts, &QTableView::doubleClicked, [this] { btnPickOKClick(); });
    // The pick list belongs to one warehouse. With the panel closed nothing is loaded, as
    // btnPickClick loads it on opening.
    onSignal(ui->cbWarehouse, &QComboBox::currentIndexChanged, [this] {
        if (ui->pnlPick->isVisible()) loadGifts();
    });
}

TF_Dhzp::~TF_Dhzp() {
    delete ui;
}

// Besides showing the password box, the flag sends the focus there after a member is found and
// makes confirm request the password check.
void TF_Dhzp::setCounterMode(bool on) {
    m_counter = on;
    ui->lblPassword->setVisible(on);
    ui->edtPassword->setVisible(on);
}

void TF_Dhzp::FormActivate() {
    reset();
}

void TF_Dhzp::reset() {
    m_pickedSn.clear();
    m_docNo = NewExchangeNo();
    ui->lblDocNo->setText(m_docNo);
    ui->chkOrdinary->setChecked(false);
    // Needed besides the line above: toggled does not fire when the box was already unticked.
    ui->edtMember->setEnabled(true);
    ui->edtMember->clear();
    ui->edtGift->clear();
    clearMember();
    ui->pnlQty->hide();
    ui->pnlPick->hide();
    // A code left in the session is taken as the member number. This must follow clearMember,
    // which would wipe the figures just looked up.
    if (!session().SubModuleCode.isEmpty()) {
        ui->edtMember->setText(session().SubModuleCode);
        lookupMember();
    }
    // Filling the box and choosing the default change its index; the block keeps the warehouse
    // handler from running on those intermediate states.
    ui->cbWarehouse->blockSignals(true);
    FillOperatorWarehouses(ui->cbWarehouse);
    SelectTextOrFirst(ui->cbWarehouse, GetDefaultWarehouseName());
    ui->cbWarehouse->blockSignals(false);
    loadLines();
}

void TF_Dhzp::clearMember() {
    for (QLabel* l : {ui->lblCard, ui->lblName, ui->lblLevel, ui->lblPoints})
        l->clear();
    ui->edtPassword->clear();
}

// An unknown number empties the box and the figures, so those of the previous member do not stay
// beside it.
void TF_Dhzp::lookupMember() {
    ExchangeMember m;
    if (!FindExchangeMember(ui->edtMember->text(), m)) {
        ShowInfo(QStringLiteral("该会员编号不存在！"));
        ui->edtMember->clear();
        clearMember();
        ui->edtMember->setFocus();
        return;
    }
    ui->lblCard->setText(m.card);
    ui->lblName->setText(m.name);
    ui->lblLevel->setText(m.levelName);
    ui->lblPoints->setText(m.points.toString());
    (m_counter ? ui->edtPassword : ui->edtGift)->setFocus();
}

// Call this after any change to the staged lines: the footer, the warehouse lock, confirm and the
// question on closing all depend on the rows it loads.
void TF_Dhzp::loadLines() {
    loadGrid(*m_lines, ui->gridLines, StagedGiftLines(m_docNo));
    ui->lblFooter->setText(GridFooterText(*m_lines));
    // One document takes its gifts from one warehouse.
    ui->cbWarehouse->setEnabled(m_lines->rowCount() == 0);
}

void TF_Dhzp::loadGifts() {
    loadGrid(*m_gifts, ui->gridGifts, GiftPickList(ComboCode(ui->cbWarehouse)));
}

// Text that is not a number gives 0, which btnDeleClick takes as no line.
qint64 TF_Dhzp::currentLine() const {
    return FocusedText(ui->gridLines, *m_lines, "id").toLongLong();
}

// Reloads on opening, so the stock shown is current, and then applies what is already typed in the
// gift box.
void TF_Dhzp::btnPickClick() {
    loadGifts();
    m_gifts->setSearch(ui->edtGift->text().trimmed().toUpper(), {"g_jm", "g_name", "g_sn"});
    ui->pnlQty->hide();
    ui->pnlPick->show();
    ui->gridGifts->setFocus();
}

void TF_Dhzp::btnPickOKClick() {
    const int row = FocusedRow(ui->gridGifts, *m_gifts);
    if (row < 0) return;
    // The code is what addGift stages; the box shows just the name.
    m_pickedSn = m_gifts->text(row, "g_sn");
    ui->edtGift->setText(m_gifts->text(row, "g_name"));
    ui->pnlPick->hide();
    addGift();
}

void TF_Dhzp::addGift() {
    const Outcome o = StageGift(m_docNo, m_pickedSn, ComboCode(ui->cbWarehouse), ui->chkOrdinary->isChecked(),
                                ui->edtMember->text());
    if (!o.ok) {
        refuse(o);
        // This refusal keeps the gift and its code in place. It is recognised by its exact
        // wording, so the text here must stay equal to the one in the outcome.
        if (o.text == QStringLiteral("普通顾客只能兑换积分为0的商品！")) return;
        ui->edtGift->clear();
        m_pickedSn.clear();
        ui->edtGift->setFocus();
        return;
    }
    ui->lblDocNo->setText(m_docNo);
    loadLines();
    ui->edtGift->clear();
    m_pickedSn.clear();
}

void TF_Dhzp::btnQtyClick() {
    const int row = FocusedRow(ui->gridLines, *m_lines);
    if (row < 0) return;
    // One panel at a time: btnOKClick looks at which panel is visible to decide what OK means.
    ui->pnlPick->hide();
    ui->lblQtyName->setText(m_lines->text(row, "g_name"));
    // The quantity is rounded to a whole number because the spin box takes integers.
    const int old = int(Decimal::fromVariant(m_lines->value(row, "dh_sl")).rounded(0).toDouble());
    ui->lblOldQty->setText(QString::number(old));
    ui->spinQty->setValue(old);
    ui->pnlQty->show();
    ui->spinQty->setFocus();
    ui->spinQty->selectAll();
}

void TF_Dhzp::btnQtyOKClick() {
    const Outcome o = SetStagedGiftQty(currentLine(), ui->spinQty->value());
    // refuse gives false for a refused outcome; the panel then stays open with the entered number
    // for correction.
    if (!refuse(o)) {
        ui->spinQty->setFocus();
        return;
    }
    loadLines();
    ui->pnlQty->hide();
}

void TF_Dhzp::btnDeleClick() {
    const qint64 id = currentLine();
    if (id == 0) return;
    if (!AskYesNo(QStringLiteral("您确定要删除赠品信息吗！"))) return;
    DeleteStagedGift(id);
    loadLines();
}

// True when the exchange was saved; an empty document or a refusal gives false and leaves the
// staged lines as they are.
bool TF_Dhzp::confirm() {
    if (m_lines->rowCount() == 0) return false;
    ExchangeRequest r;
    r.docNo = m_docNo;
    r.memberBox = ui->edtMember->text();
    r.warehouseSn = ComboCode(ui->cbWarehouse);
    r.ordinary = ui->chkOrdinary->isChecked();
    r.checkPassword = m_counter;
    r.password = ui->edtPassword->text();
    const Outcome o = ConfirmExchange(r);
    if (!o.ok) {
        refuse(o);
        // At the counter the password has to be typed again after any refusal.
        if (m_counter) ui->edtPassword->clear();
        return false;
    }
    ShowInfo(o.text);
    // Draws a new document number and reloads the lines for it, so the next exchange starts
    // without the old lines.
    reset();
    return true;
}

void TF_Dhzp::btnOKClick() {
    // F5 confirms whatever panel is open.
    if (ui->pnlPick->isVisible()) return btnPickOKClick();
    if (ui->pnlQty->isVisible()) return btnQtyOKClick();
    confirm();
}

// Serves the Exit buttons of both panels and of the window: with a panel open it closes that and
// keeps the window, so leaving from there takes a second press.
void TF_Dhzp::btnExitClick() {
    if (ui->pnlPick->isVisible() || ui->pnlQty->isVisible()) {
        ui->pnlPick->hide();
        ui->pnlQty->hide();
        return;
    }
    close();
}

bool TF_Dhzp::functionKey(int key) {
    switch (key) {
    case Qt::Key_F2:
        ui->edtGift->setFocus();
        return true;
    case Qt::Key_F3:
        Guard([this] { btnDeleClick(); });
        return true;
    case Qt::Key_F4:
        Guard([this] { btnQtyClick(); });
        return true;
    case Qt::Key_F6:
        // The key counts as handled even while the box is disabled for an ordinary customer.
        if (ui->edtMember->isEnabled()) ui->edtMember->setFocus();
        return true;
    default:
        return false;
    }
}

// Lines are staged as they are picked, so an unfinished document has to be dealt with before the
// window goes. With no lines it closes without asking.
bool TF_Dhzp::FormCloseQuery() {
    if (m_lines->rowCount() == 0) return true;
    bool close = true;
    Guard([&] {
        switch (AskYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"))) {
        case MessageSeam::Answer::Yes:
            confirm();
            break;
        case MessageSeam::Answer::No:
            DiscardStagedGifts(m_docNo);
            // Empties the grid too, so a further close query finds no rows and does not ask again.
            m_lines->clearRows();
            break;
        default:
            close = false;
        }
    });
    return close;
}

void InstallCounterGiftExchange() {
    SetWindowOpener(QStringLiteral("counter gift exchange"), [] {
        // Set before the window is shown, because reset may look up a member at once and the focus
        // it chooses depends on the mode.
        WindowRegistry::get<TF_Dhzp>().setCounterMode(true);
        WindowRegistry::showModal<TF_Dhzp>();
    });
}
