/*
 * Runs the sale screen from login to exit. The key filter sees each key press in the window first
 * and passes it to the line panels, the fixed keys or the configured function; what is left
 * reaches the scan box, whose Enter starts the goods search. A found article goes into m_sale
 * first and is then shown in the grid, with total, status and customer display updated after it.
 * setInitValue opens each sale and must run after the parameters and devices are set up; payment
 * calls it again once the sale is stored.
 */
#include "posxs.h"
#include "posdatabase.h"
#include "clock.h"
#include "core/heldsales.h"
#include "core/posdevices.h"
#include "login.h"
#include "messages.h"
#include "monthrows.h"
#include "oplog.h"
#include "posfk.h"
#include "possalegrid.h"
#include "posxp.h"
#include "session.h"
#include "settingscache.h"
#include "skin.h"
#include "skinstore.h"
#include "stockcheck.h"
#include "ui_posxs.h"
#include "uikit.h"
#include <QCloseEvent>
#include <QKeyEvent>

namespace {
const QString kWaiting = QStringLiteral("待销售状态");
const QString kSelling = QStringLiteral("销售状态");
const QString kNoWarehouse = QStringLiteral("请添加仓库信息！");
const QString kNotFound = QStringLiteral("仓库里没有所查询的商品信息，请重新输入！");

// Filling an empty combo box makes its first entry current, and for the warehouse box that signal
// would write m_sale.warehouseSn. With signals blocked, the caller has to choose the index and
// take over its value itself. An entry without an object gets an empty string as its data.
void fillCombo(QComboBox* box, const ComboItems& items) {
    QSignalBlocker block(box);
    box->clear();
    for (const ComboItem& it : items.items)
        box->addItem(it.text, it.object ? it.object->comboS : QString());
}
} // namespace

TF_Posxs::TF_Posxs(QWidget* parent) : QMainWindow(parent), ui(new Ui::TF_Posxs) {
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("POS终端"));
    ui->gridSale->setFooter(ui->lblFooter);
    // The scan box repaints at every scan (it is cleared): its frame is a square line of its own style
    // sheet, not the style's rounded, antialiased one. Frame and field cover all of it, so nothing
    // behind it is painted first (the footer and the total fill their own background for the same
    // reason).
    ui->edtInput->setAttribute(Qt::WA_OpaquePaintEvent);

    onSignal(ui->edtInput, &QLineEdit::returnPressed, [this] {
        const QString key = ui->edtInput->text().trimmed();
        if (!key.isEmpty()) setFilterGoods(key);
    });
    // Pasted text is cleaned as typed text is: it never reaches the search with those characters.
    onSignal(ui->edtInput, &QLineEdit::textEdited, [this](const QString& t) {
        const QString clean = CleanScanText(t);
        // setText does not emit textEdited, so the cleaning does not call itself again.
        if (clean != t) ui->edtInput->setText(clean);
    });
    onSignal(ui->gridGoods, &QTableWidget::cellDoubleClicked, [this](int row, int) { selectGoods(row); });
    onSignal(ui->comCk, &QComboBox::currentIndexChanged,
             [this] { m_sale.warehouseSn = ui->comCk->currentData().toString(); });
    onClick(ui->btnHideMember, [this] { btnHideMemberClick(); });
    setUpLinePanels();
    ui->imgPicture->installEventFilter(this);

    m_clock.setInterval(1000);
    onSignal(&m_clock, &QTimer::timeout,
             [this] { ui->lblClock->setText(Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))); });
    buildMenu();
    // The window sees its keys before the control that has the focus.
    qApp->installEventFilter(this);
}

TF_Posxs::~TF_Posxs() {
    qApp->removeEventFilter(this);
    delete ui;
}

// Order matters: skin, login, then activation, since the counter may not open before LoginDoneFlag
// is "1". HandOverValue tells the login which program opened it and is cleared right after, so
// that later windows do not find it.
bool TF_Posxs::FormShow() {
    ui->lblCaption->setText(windowTitle());
    Guard([] {
        QString skin = FirstSkinName();
        if (skin.isEmpty()) skin = kDefaultSkin;
        WindowRegistry::get<TF_Skin>().ChangeSkin(skin);
    });
    session().HandOverValue = QStringLiteral("PosLogin");
    WindowRegistry::showModal<TF_Login>();
    session().HandOverValue.clear();
    if (EndRequested() || session().LoginDoneFlag != QLatin1String("1")) return false;
    // Set as the last step inside the guard: if activation breaks off with an error, ok stays
    // false and the program does not go on with a half-prepared screen.
    bool ok = false;
    Guard([&] {
        WriteLog(QStringLiteral("登录POS系统"));
        // The counter sells on the database as it found it at the login.
        NotePosDatabase();
        FormActivate();
        ok = true;
    });
    return ok && !EndRequested();
}

// The parameters come first because the company name, the device setup and the new sale read
// settings. The devices are configured and initialised before setInitValue, which already sends
// 0.00 to the customer display.
void TF_Posxs::FormActivate() {
    LoadSystemParams();
    InitMonthStockRows(Today().left(7));
    fillLegend();
    ui->lblCaption->setText(windowTitle());
    ShiftStartTime = NowText();
    ui->lblCompany->setText(SysParams().c_jc);
    ClearExpiredSpecials();
    PurgeHeldPosSales();
    Devices().configure(setPoscs());
    Devices().ComKxInit();
    m_clock.start();
    setInitValue();
    ui->imgPicture->hide();
}

void TF_Posxs::fillLegend() {
    const QString pay = GetFuncHotKeyName(QStringLiteral("付款结账"));
    // F5 pays whatever is configured, so it is shown even without an assigned key; with F9
    // assigned the label reads "F5 / F9".
    ui->lblKeyFk->setText(pay.isEmpty() ? QStringLiteral("F5") : QStringLiteral("F5 / ") + pay);
    const QList<QPair<QLabel*, const char*>> labels{
        {ui->lblKeyXgzk, "修改折扣"}, {ui->lblKeyXgsl, "修改数量"}, {ui->lblKeyScdq, "删除当前"},
        {ui->lblKeyScqb, "删除全部"}, {ui->lblKeyXzhy, "选择会员"}, {ui->lblKeyDkqx, "打开钱箱"},
        {ui->lblKeyGd, "挂单"},       {ui->lblKeyJg, "解挂"},       {ui->lblKeySdpm, "锁定屏幕"},
        {ui->lblKeyLlpp, "浏览图片"}};
    for (const auto& l : labels)
        l.first->setText(GetFuncHotKeyName(QString::fromUtf8(l.second)));
}

// Without a number a new sale begins and the member panel is emptied; with a number the sale is
// opened under it and the panel's contents are left alone, though the panel is hidden either way.
void TF_Posxs::setInitValue(const QString& number) {
    m_balanceText.clear();
    m_sale.start(number);
    if (number.isEmpty()) clearMemberPanel();
    ui->lblDjh->setText(m_sale.docNo);
    ui->lblHjje->setText(QStringLiteral("0"));
    Devices().setMoneyValue(QStringLiteral("0.00"));
    ui->panelBottom->show();
    ui->panelLegend->show();
    ui->panelMember->hide();
    m_legendChosen = true;

    // Read before the refill clears the box. The salesman chosen for the last sale stays chosen by
    // name even if the list order changed; if there was no choice yet, the first entry is taken,
    // or none from an empty list.
    const QString previous = ui->comYwy->currentText();
    const bool hadChoice = ui->comYwy->currentIndex() >= 0;
    FillPosSalesmen(m_salesmen);
    fillCombo(ui->comYwy, m_salesmen);
    ui->comYwy->setCurrentIndex(hadChoice ? m_salesmen.indexOf(previous) : (m_salesmen.size() > 0 ? 0 : -1));

    FillPosWarehouses(m_warehouses);
    fillCombo(ui->comCk, m_warehouses);
    // Without a warehouse nothing can be sold: the setup stops here, and setFilterGoods turns
    // scans away for as long as the box is empty.
    if (m_warehouses.size() == 0) {
        m_sale.warehouseSn.clear();
        ShowInfo(kNoWarehouse);
        return;
    }
    const int counter = m_warehouses.indexOf(CounterWarehouseName());
    ui->comCk->setCurrentIndex(counter >= 0 ? counter : 0);
    // Needed besides the signal handler: after the fill, index 0 is already current, so choosing 0
    // again emits nothing and the sale would keep its old warehouse.
    m_sale.warehouseSn = ui->comCk->currentData().toString();
    ui->comCk->setEnabled(true);

    ui->gridSale->setPointSize(PosFontSize());
    ui->lblStatus->setText(kWaiting);
    ui->lblSyy->setText(session().CurOperName);
    ui->edtInput->setFocus();
    ui->gridGoods->hide();
    m_keys.loadKey();
    loadLines();
    ui->gridSale->setColumnHidden(TPosSaleGrid::cDiscount, !StrIsTrue(SysParam("cs_jhzk")));
    // Lines left by an interrupted run under this number come back with their total.
    if (ui->gridSale->hasLines()) updateBottomHjje();
}

// Call it after the grid has been brought up to date, as total and status are read from the grid
// and not from m_sale. The warehouse box is locked while there are lines, because payment checks
// the stock of all of them against the one warehouse in m_sale.
void TF_Posxs::updateBottomHjje() {
    const QString total = ui->gridSale->total();
    ui->lblHjje->setText(total);
    Devices().setMoneyValue(total);
    const bool selling = ui->gridSale->hasLines();
    ui->lblStatus->setText(selling ? kSelling : kWaiting);
    ui->comCk->setEnabled(!selling);
}

// The box is emptied before the search, so the next scan starts clean whether this one is found or
// not. One hit is sold at once; several are listed, and the list's row number is the index into
// m_choices that selectGoods expects, so both must keep the same order.
void TF_Posxs::setFilterGoods(const QString& key) {
    ui->edtInput->clear();
    if (ui->comCk->count() == 0) {
        ShowInfo(kNoWarehouse);
        return;
    }
    m_choices = SearchPosGoods(key, m_sale.warehouseSn);
    if (m_choices.isEmpty()) {
        ShowInfo(kNotFound);
        return;
    }
    if (m_choices.size() == 1) {
        selectGoods(0);
        return;
    }
    QTableWidget* g = ui->gridGoods;
    g->setRowCount(int(m_choices.size()));
    for (int r = 0; r < m_choices.size(); ++r) {
        const PosGoodsRow& c = m_choices[r];
        const QStringList texts{c.goodsSn, c.name, c.unit, c.spec, c.color, c.price.toString(2), c.serial};
        for (int col = 0; col < texts.size(); ++col) {
            auto* it = new QTableWidgetItem(texts[col]);
            it->setTextAlignment((col == 5 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            g->setItem(r, col, it);
        }
    }
    g->show();
    g->setCurrentCell(0, 0);
    g->setFocus();
}

// The scan's line: written by the sale, shown as the grid's new last row (the whole grid again only
// when the sale had to move to a fresh number).
void TF_Posxs::selectGoods(int row) {
    // Also catches -1, which the list gives when it has no current row.
    if (row < 0 || row >= m_choices.size()) return;
    const QString number = m_sale.docNo;
    PosSaleLine line;
    const Outcome o = m_sale.add(m_choices[row], &line);
    // On a refusal the screen stays as it was, including an open goods list, so another article
    // can be picked.
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    if (m_sale.docNo != number) {
        ui->lblDjh->setText(m_sale.docNo);
        loadLines();
    } else {
        ui->gridSale->appendLine(line);
    }
    ui->gridGoods->hide();
    updateBottomHjje();
    // The new line becomes the current one, so that a following quantity or discount key applies
    // to the article just scanned.
    ui->gridSale->setCurrentCell(ui->gridSale->rowCount() - 1, 0);
    ui->edtInput->setFocus();
}

void TF_Posxs::posFk() {
    if (!m_sale.hasLines()) return;
    // An empty text means enough stock. Otherwise cs_kc decides: when it is not true the payment
    // is refused with that text, when true the cashier may go on after a question.
    const QString shortage = CheckNegativeStock(m_sale.docNo, m_sale.warehouseSn, QStringLiteral("XS"));
    if (!shortage.isEmpty()) {
        if (!StrIsTrue(SysParam("cs_kc"))) {
            ShowInfo(shortage, kInfoCaption);
            return;
        }
        if (!AskYesNo(shortage, kAskCaption)) return;
    }
    if (Devices().settings().drawerOnPay) openQx();
    // The dialog is one shared instance from the registry. The receipt choice and the copies are
    // therefore read before the second setSale empties it for the next payment.
    auto& dlg = WindowRegistry::get<TF_Posfk>();
    dlg.setSale({m_sale.docNo, m_sale.total(), m_sale.member.cardNo, m_sale.warehouseSn,
                 GetComboCode(m_salesmen, ui->comYwy->currentIndex()), m_balanceText},
                true);
    Modal().run(dlg);
    const bool receipt = dlg.printReceipt();
    const int copies = dlg.copies();
    dlg.setSale({}, false);
    const PosPaidSale paid = dlg.result();
    // Kept because setInitValue gives m_sale another number before the receipt is printed.
    const QString paidNo = m_sale.docNo;
    // Not paid: the open sale keeps its number and lines and can be changed or paid later.
    if (!paid.outcome) {
        ui->edtInput->setFocus();
        return;
    }
    // The sale is stored: the screen moves on to the next one before anything else is told.
    setInitValue();
    ui->edtInput->setFocus();
    if (receipt) PrintPaidReceipt(paidNo, copies);
    if (paid.smsDue && !paid.sms.sent()) ShowInfo(QStringLiteral("会员消费短信未能发送：") + paid.sms.error);
}

// True means the key is used up and the focused control does not get it. The order is the
// priority: an open panel takes Esc, F5 and Enter, so Esc closes the window and F5 pays only when
// no panel is open.
bool TF_Posxs::FormKeyDown(int key, bool keypad) {
    // An open line panel: Esc closes it, F5 and Enter save it; other keys go on.
    const auto panelKey = [this, key](QWidget* panel, void (TF_Posxs::*save)()) {
        if (!panel->isVisible()) return false;
        if (key == Qt::Key_Escape) {
            panel->hide();
            return true;
        }
        if (key == Qt::Key_F5 || key == Qt::Key_Return || key == Qt::Key_Enter) {
            (this->*save)();
            return true;
        }
        return false;
    };
    if (panelKey(ui->panelSl, &TF_Posxs::btnSlOKClick)) return true;
    if (key == Qt::Key_F1) {
        // F1 hides the bottom panel only while the legend is showing in it, and brings it back
        // only if m_legendChosen is set; otherwise the key is swallowed without effect.
        if (ui->panelBottom->isVisible() && ui->panelLegend->isVisible())
            ui->panelBottom->hide();
        else if (!ui->panelBottom->isVisible() && m_legendChosen)
            ui->panelBottom->show();
        return true;
    }
    if (panelKey(ui->panelDj, &TF_Posxs::btnDjOKClick)) return true;
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    const int vk = VirtualKeyOf(key, keypad);
    // Tested before the configured keys, so an assignment cannot take F5 away from payment.
    // Without lines it just empties the scan box.
    if (vk == kVkF5) {
        ui->edtInput->clear();
        if (m_sale.hasLines()) posFk();
        return true;
    }
    // Keys without a function (every character of a scan) cost nothing more.
    const QString f = m_keys.functionOf(vk);
    if (f.isEmpty()) return false;
    ui->edtInput->clear();
    return runFunction(f);
}

// The names must match those in the key settings and in fillLegend exactly. The result is true
// even when nothing was done for lack of lines, so that the key does not end up as text in the
// scan box.
bool TF_Posxs::runFunction(const QString& f) {
    const bool lines = m_sale.hasLines();
    if (f == QStringLiteral("删除当前")) {
        if (lines) delCurrRec();
    } else if (f == QStringLiteral("删除全部")) {
        delAllRec();
    } else if (f == QStringLiteral("挂单")) {
        if (lines) posGD();
    } else if (f == QStringLiteral("解挂")) {
        posJG();
    } else if (f == QStringLiteral("修改数量")) {
        if (lines) posYxsp();
    } else if (f == QStringLiteral("修改折扣")) {
        if (lines || !OpenSale::canChangePrice()) posXgdj();
    } else if (f == QStringLiteral("选择会员")) {
        posHy();
    } else if (f == QStringLiteral("付款结账")) {
        if (lines) posFk();
    } else if (f == QStringLiteral("锁定屏幕")) {
        suoJi();
    } else if (f == QStringLiteral("打开钱箱")) {
        openQx();
    } else if (f == QStringLiteral("浏览图片")) {
        if (lines) dispPic();
    }
    return true;
}

bool TF_Posxs::eventFilter(QObject* o, QEvent* e) {
    if (o == ui->imgPicture && e->type() == QEvent::MouseButtonPress) {
        ui->imgPicture->hide();
        return true;
    }
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::FocusIn) return QMainWindow::eventFilter(o, e);
    auto* w = qobject_cast<QWidget*>(o);
    // The filter sits on the application and sees events of other windows too. Those, and
    // everything while a modal dialog is open, pass untouched, so a dialog's keys do not trigger
    // counter functions.
    if (!w || w->window() != this || QApplication::activeModalWidget()) return QMainWindow::eventFilter(o, e);
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        bool handled = false;
        Guard([&] { handled = FormKeyDown(k->key(), k->modifiers() & Qt::KeypadModifier); });
        if (handled) return true;
        // Enter gets here only with both line panels closed, as FormKeyDown would have used it to
        // save one.
        if (o == ui->gridGoods && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            const int row = ui->gridGoods->currentRow();
            Guard([this, row] { selectGoods(row); });
            return true;
        }
        if (o == ui->edtInput && !k->text().isEmpty() && IsSwallowedScanChar(k->text().at(0))) return true;
    } else if (o == ui->edtInput) {
        ui->gridGoods->hide();
        ui->panelSl->hide();
        ui->panelDj->hide();
    }
    return QMainWindow::eventFilter(o, e);
}

// False keeps the window open, after Cancel or a refused exit question. Choosing Yes opens the
// payment and then still asks about leaving. On exit the open sale's lines are deleted, and
// EndProgram comes last so that the deletion and the log entry are done before it.
bool TF_Posxs::FormClose() {
    if (m_sale.hasLines()) {
        switch (AskYesNoCancel(QStringLiteral("所选商品还未保存，是否保存？"))) {
        case MessageSeam::Answer::Yes:
            posFk();
            break;
        case MessageSeam::Answer::No:
            m_sale.deleteAll();
            break;
        case MessageSeam::Answer::Cancel:
            return false;
        }
    }
    if (!AskYesNo(QStringLiteral("是否要退出POS系统？"))) return false;
    m_sale.deleteAll();
    m_balanceText.clear();
    WriteLog(QStringLiteral("退出POS系统"));
    EndProgram(0);
    return true;
}

void TF_Posxs::closeEvent(QCloseEvent* e) {
    // Stays false if FormClose breaks off with an error, so the close is ignored and the window
    // remains.
    bool closing = false;
    Guard([&] { closing = FormClose(); });
    if (closing)
        e->accept();
    else
        e->ignore();
}
