#include "posxs.h"
#include "posdatabase.h"
#include "clock.h"
#include "core/heldsales.h"
#include "core/posdevices.h"
#include "core/spxxgl_pic.h"
#include "errorhandler.h"
#include "login.h"
#include "messages.h"
#include "monthrows.h"
#include "oplog.h"
#include "posfk.h"
#include "posgift.h"
#include "poskx.h"
#include "posxs_hy.h"
#include "posxsws.h"
#include "posprinset.h"
#include "posrk.h"
#include "posth.h"
#include "posjb.h"
#include "posxp.h"
#include "productinfo.h"
#include "pwdmodi.h"
#include "session.h"
#include "settingscache.h"
#include "skin.h"
#include "skinstore.h"
#include "stockcheck.h"
#include "ui_posxs.h"
#include "uikit.h"
#include "xtsd.h"
#include <QCloseEvent>
#include <QFontDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>

namespace {
const QString kWaiting = QStringLiteral("待销售状态");
const QString kSelling = QStringLiteral("销售状态");
const QString kNoWarehouse = QStringLiteral("请添加仓库信息！");

enum SaleColumn { cGoods, cName, cColor, cSpec, cPrice, cDiscount, cQty, cAmount, cSerial };

QTableWidgetItem* cell(const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* it = new QTableWidgetItem(text);
    it->setTextAlignment(align);
    return it;
}

const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

void fillCombo(QComboBox* box, const ComboItems& items) {
    QSignalBlocker block(box);
    box->clear();
    for (const ComboItem& it : items.items)
        box->addItem(it.text, it.object ? it.object->comboS : QString());
}

Decimal number(const QString& text) {
    return Decimal::fromString(text.trimmed());
}
} // namespace

TF_Posxs::TF_Posxs(QWidget* parent) : QMainWindow(parent), ui(new Ui::TF_Posxs) {
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("POS终端"));
    ui->gridSale->setColumnCount(9);
    ui->gridSale->setHorizontalHeaderLabels(
        {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("颜色"),
         QStringLiteral("规格型号"), QStringLiteral("单价"), QStringLiteral("折扣"), QStringLiteral("数量"),
         QStringLiteral("金额"), QStringLiteral("串号")});
    ui->gridGoods->setColumnCount(7);
    ui->gridGoods->setHorizontalHeaderLabels(
        {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"),
         QStringLiteral("规格型号"), QStringLiteral("颜色"), QStringLiteral("售价"), QStringLiteral("串号")});
    ui->gridGoods->horizontalHeader()->setStretchLastSection(true);
    // The cashier reads what was scanned: every column as wide as its text in the grid's font (the
    // large one included), the goods name taking what is left instead of the serial.
    QHeaderView* saleHeader = ui->gridSale->horizontalHeader();
    saleHeader->setStretchLastSection(false);
    saleHeader->setSectionResizeMode(QHeaderView::ResizeToContents);
    saleHeader->setSectionResizeMode(cName, QHeaderView::Stretch);
    ui->gridSale->setFocusPolicy(Qt::NoFocus);

    connect(ui->edtInput, &QLineEdit::returnPressed, this, [this] {
        const QString key = ui->edtInput->text().trimmed();
        if (!key.isEmpty()) Guard([this, key] { setFilterGoods(key); });
    });
    // Pasted text is cleaned as typed text is: it never reaches the search with those characters.
    connect(ui->edtInput, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString clean = CleanScanText(t);
        if (clean != t) ui->edtInput->setText(clean);
    });
    connect(ui->gridGoods, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { Guard([this, row] { selectGoods(row); }); });
    connect(ui->comCk, &QComboBox::currentIndexChanged, this,
            [this] { m_sale.warehouseSn = ui->comCk->currentData().toString(); });
    connect(ui->btnSlOK, &QPushButton::clicked, this, [this] { Guard([this] { btnSlOKClick(); }); });
    connect(ui->btnSlCancel, &QPushButton::clicked, this, [this] { ui->panelSl->hide(); });
    connect(ui->btnDjOK, &QPushButton::clicked, this, [this] { Guard([this] { btnDjOKClick(); }); });
    connect(ui->btnDjCancel, &QPushButton::clicked, this, [this] { ui->panelDj->hide(); });
    connect(ui->btnHideMember, &QPushButton::clicked, this,
            [this] { Guard([this] { btnHideMemberClick(); }); });
    connect(ui->edtDjPrice, &QLineEdit::textEdited, this, [this] { djPriceOrDiscountEdited(); });
    connect(ui->edtDjZk, &QLineEdit::textEdited, this, [this] { djPriceOrDiscountEdited(); });
    connect(ui->edtDjJe, &QLineEdit::textEdited, this, [this] { djAmountEdited(); });
    ui->imgPicture->installEventFilter(this);

    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, this,
            [this] { ui->lblClock->setText(Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))); });
    buildMenu();
    // The window sees its keys before the control that has the focus.
    qApp->installEventFilter(this);
}

TF_Posxs::~TF_Posxs() {
    qApp->removeEventFilter(this);
    delete ui;
}

void TF_Posxs::buildMenu() {
    m_menu = new QMenu(this);
    m_menu->setObjectName("menuSystem");
    struct Entry {
        const char* name;
        const char* caption;
        std::function<void()> run;
    };
    // Entries whose dialogs have not arrived yet stay in their place, disabled.
    const QList<Entry> entries{
        {"mnuFont", "商品列表字体设置(&N)", [this] { menuFontClick(); }},
        {"mnuSyymx", "打印当前收银员明细(&P)", [] { WindowRegistry::showModal<TF_Possyymx>(); }},
        {"mnuHotKey", "快捷键设置(&Q)", [this] { menuHotKeyClick(); }},
        {"mnuPrintSet", "打印设置(&R)", [] { ShowPosPrintSettings(); }},
        {"mnuXsws", "小数位数设置(&O)", [] { WindowRegistry::showModal<TF_Posxsws>(); }},
        {"mnuPwd", "修改密码(&S)", [] { WindowRegistry::showModal<TF_PwdModi>(); }},
        {"mnuReprint", "补打小票(&T)", [] { WindowRegistry::showModal<TF_Posxp_Bd>(); }},
        {"mnuHeld", "挂账查询(&U)", [this] { posJG(); }},
        {"mnuGift", "兑换赠品(&V)", [] { PosGiftExchange(); }},
        {"mnuCashIn", "入款(&W)", [] { PosCashIn(); }},
        {"mnuCashOut", "出款(&X)", [] { PosCashOut(); }},
        {"mnuReturn", "顾客退货(&Y)", [] { PosCustomerReturn(); }},
        {"mnuShift", "换班(&H)", [this] { PosShiftHandover(*this); }},
        {"mnuKx", "客显设置(&K)", [] { WindowRegistry::showModal<TF_Poskx>(); }},
        {"mnuExit", "退出(&Z)", [this] { close(); }},
    };
    for (const Entry& e : entries) {
        QAction* a = m_menu->addAction(QString::fromUtf8(e.caption));
        a->setObjectName(QString::fromLatin1(e.name));
        if (e.run) {
            auto run = e.run;
            connect(a, &QAction::triggered, this, [run] { Guard(run); });
        } else {
            a->setEnabled(false);
        }
    }
    ui->btnMenu->setMenu(m_menu);
}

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
    ui->lblKeyFk->setText(pay.isEmpty() ? QStringLiteral("F5") : QStringLiteral("F5 / ") + pay);
    const QList<QPair<QLabel*, const char*>> labels{
        {ui->lblKeyXgzk, "修改折扣"}, {ui->lblKeyXgsl, "修改数量"}, {ui->lblKeyScdq, "删除当前"},
        {ui->lblKeyScqb, "删除全部"}, {ui->lblKeyXzhy, "选择会员"}, {ui->lblKeyDkqx, "打开钱箱"},
        {ui->lblKeyGd, "挂单"},       {ui->lblKeyJg, "解挂"},       {ui->lblKeySdpm, "锁定屏幕"},
        {ui->lblKeyLlpp, "浏览图片"}};
    for (const auto& l : labels)
        l.first->setText(GetFuncHotKeyName(QString::fromUtf8(l.second)));
}

void TF_Posxs::clearMemberPanel() {
    for (QLabel* l : {ui->lblHyBh, ui->lblHyName, ui->lblHyLevel, ui->lblHyZk, ui->lblHyJf, ui->lblHyYe})
        l->clear();
}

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

    const QString previous = ui->comYwy->currentText();
    const bool hadChoice = ui->comYwy->currentIndex() >= 0;
    FillPosSalesmen(m_salesmen);
    fillCombo(ui->comYwy, m_salesmen);
    ui->comYwy->setCurrentIndex(hadChoice ? m_salesmen.indexOf(previous) : (m_salesmen.size() > 0 ? 0 : -1));

    FillPosWarehouses(m_warehouses);
    fillCombo(ui->comCk, m_warehouses);
    if (m_warehouses.size() == 0) {
        m_sale.warehouseSn.clear();
        ShowInfo(kNoWarehouse);
        return;
    }
    const int counter = m_warehouses.indexOf(CounterWarehouseName());
    ui->comCk->setCurrentIndex(counter >= 0 ? counter : 0);
    m_sale.warehouseSn = ui->comCk->currentData().toString();
    ui->comCk->setEnabled(true);

    QFont f = ui->gridSale->font();
    f.setPointSize(PosFontSize());
    ui->gridSale->setFont(f);
    ui->lblStatus->setText(kWaiting);
    ui->lblSyy->setText(session().CurOperName);
    ui->edtInput->setFocus();
    ui->gridGoods->hide();
    m_keys.loadKey();
    loadLines();
    ui->gridSale->setColumnHidden(cDiscount, !StrIsTrue(SysParam("cs_jhzk")));
    // Lines left by an interrupted run under this number come back with their total.
    if (m_sale.hasLines()) updateBottomHjje();
}

void TF_Posxs::loadLines() {
    const QList<PosSaleLine> lines = m_sale.lines();
    QTableWidget* g = ui->gridSale;
    g->setRowCount(int(lines.size()));
    Decimal qty, amount;
    for (int r = 0; r < lines.size(); ++r) {
        const PosSaleLine& l = lines[r];
        auto* first = cell(l.goodsSn);
        first->setData(Qt::UserRole, l.id);
        g->setItem(r, cGoods, first);
        g->setItem(r, cName, cell(l.name));
        g->setItem(r, cColor, cell(l.color));
        g->setItem(r, cSpec, cell(l.spec));
        g->setItem(r, cPrice, cell(l.price.toString(2), kRight));
        g->setItem(r, cDiscount, cell(l.discount.toString(2), kRight));
        g->setItem(r, cQty, cell(l.quantity.toString(), kRight));
        g->setItem(r, cAmount, cell(l.amount.toString(2), kRight));
        g->setItem(r, cSerial, cell(l.serial));
        qty += l.quantity;
        amount += l.amount;
    }
    ui->lblFooter->setText(QStringLiteral("记录数：%1    数量：%2    金额：%3")
                               .arg(lines.size())
                               .arg(qty.toString(), round2(amount).toString(2)));
}

qint64 TF_Posxs::currentLineId() const {
    const int r = ui->gridSale->currentRow();
    if (r < 0 || !ui->gridSale->item(r, cGoods)) return 0;
    return ui->gridSale->item(r, cGoods)->data(Qt::UserRole).toLongLong();
}

void TF_Posxs::updateBottomHjje() {
    ui->lblHjje->setText(m_sale.total());
    Devices().setMoneyValue(m_sale.total());
    const bool selling = m_sale.hasLines();
    ui->lblStatus->setText(selling ? kSelling : kWaiting);
    ui->comCk->setEnabled(!selling);
}

void TF_Posxs::setFilterGoods(const QString& key) {
    ui->edtInput->clear();
    if (ui->comCk->count() == 0) {
        ShowInfo(kNoWarehouse);
        return;
    }
    m_choices = SearchPosGoods(key, m_sale.warehouseSn);
    if (m_choices.isEmpty()) {
        ShowInfo(QStringLiteral("仓库里没有所查询的商品信息，请重新输入！"));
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
        g->setItem(r, 0, cell(c.goodsSn));
        g->setItem(r, 1, cell(c.name));
        g->setItem(r, 2, cell(c.unit));
        g->setItem(r, 3, cell(c.spec));
        g->setItem(r, 4, cell(c.color));
        g->setItem(r, 5, cell(c.price.toString(2), kRight));
        g->setItem(r, 6, cell(c.serial));
    }
    g->show();
    g->setCurrentCell(0, 0);
    g->setFocus();
}

void TF_Posxs::selectGoods(int row) {
    if (row < 0 || row >= m_choices.size()) return;
    const Outcome o = m_sale.add(m_choices[row]);
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    ui->lblDjh->setText(m_sale.docNo);
    loadLines();
    ui->gridGoods->hide();
    updateBottomHjje();
    ui->gridSale->setCurrentCell(ui->gridSale->rowCount() - 1, 0);
    ui->edtInput->setFocus();
}

void TF_Posxs::placePanel(QWidget* panel, QWidget* besideOf) {
    const QPoint p = besideOf->mapTo(ui->centralwidget, QPoint(0, 0));
    const int y = qMin(p.y() + ui->gridSale->verticalHeader()->defaultSectionSize() + 60, 600);
    panel->move(p.x(), y);
    panel->raise();
    panel->show();
}

void TF_Posxs::showPanelTotal() {
    ui->lblHjje->setText(m_sale.goodsTotal().toString());
}

void TF_Posxs::posYxsp() {
    if (ui->panelDj->isVisible()) return;
    const int r = ui->gridSale->currentRow();
    const qint64 id = currentLineId();
    if (id == 0) return;
    const Outcome o = m_sale.canChangeQuantity(id);
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    QTableWidget* g = ui->gridSale;
    ui->lblSlName->setText(g->item(r, cName)->text());
    ui->edtSlPrice->setText(g->item(r, cPrice)->text());
    ui->edtSlOld->setText(g->item(r, cQty)->text());
    ui->edtSlZk->setText(g->item(r, cDiscount)->text());
    ui->edtSlNew->setText(g->item(r, cQty)->text());
    showPanelTotal();
    placePanel(ui->panelSl, ui->lblCkCaption);
    ui->edtSlNew->setFocus();
    ui->edtSlNew->selectAll();
}

void TF_Posxs::btnSlOKClick() {
    const qint64 id = currentLineId();
    if (id == 0) return;
    const PosSaleLine* line = nullptr;
    const QList<PosSaleLine> lines = m_sale.lines();
    for (const PosSaleLine& l : lines)
        if (l.id == id) line = &l;
    if (!line) return;
    bool ok = false;
    Decimal qty = Decimal::fromString(ui->edtSlNew->text(), &ok);
    if (!ok) qty = Decimal(1);
    lineSaved(ui->panelSl, m_sale.saveLine(id, line->price, line->discount, qty));
}

void TF_Posxs::lineSaved(QWidget* panel, const Outcome& o) {
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    const int r = ui->gridSale->currentRow();
    loadLines();
    ui->gridSale->setCurrentCell(r, 0);
    updateBottomHjje();
    panel->hide();
    ui->edtInput->setFocus();
}

void TF_Posxs::posXgdj() {
    const Outcome allowed = OpenSale::canChangePrice();
    if (!allowed) {
        ShowInfo(allowed.text, allowed.caption);
        return;
    }
    if (ui->panelSl->isVisible()) return;
    const int r = ui->gridSale->currentRow();
    if (currentLineId() == 0) return;
    QTableWidget* g = ui->gridSale;
    ui->lblDjName->setText(g->item(r, cName)->text());
    ui->edtDjPrice->setText(g->item(r, cPrice)->text());
    ui->edtDjOld->setText(g->item(r, cQty)->text());
    ui->edtDjZk->setText(g->item(r, cDiscount)->text());
    ui->edtDjSl->setText(g->item(r, cQty)->text());
    ui->edtDjJe->setText(g->item(r, cAmount)->text());
    m_discountFromAmount = false;
    showPanelTotal();
    placePanel(ui->panelDj, ui->comYwy);
    ui->edtDjZk->setFocus();
    ui->edtDjZk->selectAll();
}

void TF_Posxs::djPriceOrDiscountEdited() {
    m_discountFromAmount = false;
    const Decimal discount = number(ui->edtDjZk->text());
    if (sender() == ui->edtDjZk && discount <= Decimal()) return;
    const Decimal amount = discount * number(ui->edtDjPrice->text()) * number(ui->edtDjSl->text());
    ui->edtDjJe->setText(amount.toString(2));
}

void TF_Posxs::djAmountEdited() {
    const Decimal qty = number(ui->edtDjSl->text()), price = number(ui->edtDjPrice->text());
    if (qty.isZero() || price.isZero()) return;
    // The discount shown is rounded to its four characters; the line keeps the amount typed.
    m_amountDiscount = number(ui->edtDjJe->text()) / (price * qty);
    m_discountFromAmount = true;
    ui->edtDjZk->setText(m_amountDiscount.toString(2));
}

void TF_Posxs::btnDjOKClick() {
    const qint64 id = currentLineId();
    if (id == 0) return;
    const Decimal discount = m_discountFromAmount ? m_amountDiscount : number(ui->edtDjZk->text());
    std::optional<Decimal> amount;
    if (m_discountFromAmount) amount = number(ui->edtDjJe->text());
    lineSaved(ui->panelDj, m_sale.saveLine(id, number(ui->edtDjPrice->text()), discount,
                                           number(ui->edtDjSl->text()), amount));
}

void TF_Posxs::delCurrRec() {
    ui->edtInput->clear();
    const qint64 id = currentLineId();
    if (id == 0) return;
    m_sale.deleteLine(id);
    loadLines();
    ui->gridSale->setCurrentCell(ui->gridSale->rowCount() - 1, 0);
    updateBottomHjje();
}

void TF_Posxs::delAllRec() {
    if (!m_sale.hasLines()) return;
    if (!AskYesNo(QStringLiteral("您确定要删除所有信息吗！"))) return;
    m_sale.deleteAll();
    loadLines();
    updateBottomHjje();
}

void TF_Posxs::showMember() {
    const TillMember& m = m_sale.member;
    if (m.isEmpty()) {
        clearMemberPanel();
        ui->panelMember->hide();
        ui->panelLegend->show();
        m_legendChosen = true;
        m_balanceText.clear();
        return;
    }
    ui->lblHyBh->setText(m.cardNo);
    ui->lblHyName->setText(m.name);
    ui->lblHyLevel->setText(m.levelName);
    ui->lblHyZk->setText(m.levelDiscount.toString(2));
    ui->lblHyJf->setText(m.points.toString());
    ui->lblHyYe->setText(m.balance.toString(2));
    m_balanceText = m.balance.toString();
    ui->panelBottom->show();
    ui->panelLegend->hide();
    ui->panelMember->show();
    m_legendChosen = false;
}

void TF_Posxs::posHy() {
    auto& dlg = WindowRegistry::get<TF_Posxs_Hy>();
    dlg.setSale(&m_sale);
    m_balanceText.clear();
    Modal().run(dlg);
    dlg.setSale(nullptr);
    showMember();
    loadLines();
    updateBottomHjje();
    ui->edtInput->setFocus();
}

void TF_Posxs::btnHideMemberClick() {
    if (m_sale.hasLines()) {
        ShowInfo(QStringLiteral("正在销售商品，不能隐藏会员信息！"));
        return;
    }
    ui->panelBottom->hide();
    m_balanceText.clear();
    m_sale.member = TillMember();
    clearMemberPanel();
    ui->panelMember->hide();
    ui->panelLegend->show();
    m_legendChosen = true;
}

void TF_Posxs::posFk() {
    if (!m_sale.hasLines()) return;
    const QString shortage = CheckNegativeStock(m_sale.docNo, m_sale.warehouseSn, QStringLiteral("XS"));
    if (!shortage.isEmpty()) {
        if (!StrIsTrue(SysParam("cs_kc"))) {
            ShowInfo(shortage, kInfoCaption);
            return;
        }
        if (!AskYesNo(shortage, kAskCaption)) return;
    }
    if (Devices().settings().drawerOnPay) openQx();
    auto& dlg = WindowRegistry::get<TF_Posfk>();
    dlg.setSale({m_sale.docNo, m_sale.total(), m_sale.member.cardNo, m_sale.warehouseSn,
                 GetComboCode(m_salesmen, ui->comYwy->currentIndex()), m_balanceText},
                true);
    Modal().run(dlg);
    const bool receipt = dlg.printReceipt();
    const int copies = dlg.copies();
    dlg.setSale({}, false);
    const PosPaidSale paid = dlg.result();
    const QString paidNo = m_sale.docNo;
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

void TF_Posxs::openQx() {
    Devices().openQx();
}

void TF_Posxs::dispPic() {
    const qint64 id = currentLineId();
    if (id == 0) return;
    const QString goods = ui->gridSale->item(ui->gridSale->currentRow(), cGoods)->text();
    const QString file = ExistingGoodsPhoto(goods);
    QPixmap pic;
    if (!file.isEmpty()) pic.load(file);
    ui->imgPicture->setPixmap(pic);
    ui->imgPicture->move(ui->centralwidget->width() - 240 - ui->imgPicture->width() / 2,
                         qMax(0, ui->centralwidget->height() - 350));
    ui->imgPicture->raise();
    ui->imgPicture->show();
}

void TF_Posxs::suoJi() {
    WindowRegistry::showModal<TF_Xtsd>();
}

void TF_Posxs::menuFontClick() {
    QFontDialog dlg(ui->gridSale->font(), this);
    if (Modal().run(dlg) != QDialog::Accepted) return;
    const int size = dlg.currentFont().pointSize();
    if (size <= 0) return;
    SavePosFontSize(size);
    QFont f = ui->gridSale->font();
    f.setPointSize(size);
    ui->gridSale->setFont(f);
}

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
    const bool lines = m_sale.hasLines();
    if (vk == kVkF5) {
        ui->edtInput->clear();
        if (lines) posFk();
        return true;
    }
    const QString f = m_keys.functionOf(vk);
    if (f.isEmpty()) return false;
    ui->edtInput->clear();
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
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->window() != this || QApplication::activeModalWidget()) return QMainWindow::eventFilter(o, e);
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        bool handled = false;
        Guard([&] { handled = FormKeyDown(k->key(), k->modifiers() & Qt::KeypadModifier); });
        if (handled) return true;
        if (o == ui->gridGoods && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            const int row = ui->gridGoods->currentRow();
            Guard([this, row] { selectGoods(row); });
            return true;
        }
        if (o == ui->edtInput && !k->text().isEmpty() && IsSwallowedScanChar(k->text().at(0))) return true;
    } else if (e->type() == QEvent::FocusIn && o == ui->edtInput) {
        ui->gridGoods->hide();
        ui->panelSl->hide();
        ui->panelDj->hide();
    }
    return QMainWindow::eventFilter(o, e);
}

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
    bool closing = false;
    Guard([&] { closing = FormClose(); });
    if (closing)
        e->accept();
    else
        e->ignore();
}
