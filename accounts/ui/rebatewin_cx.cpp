#include "rebatewin_cx.h"
#include "clock.h"
#include "datemenu.h"
#include "gridkit.h"
#include "listreport.h"
#include "listwindow.h"
#include "rebatekit.h"
#include "report.h"
#include "session.h"
#include "ui_rebatewin_cx.h"
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

using namespace rebateui;

namespace {
const QStringList kDocFields{"gl_djh", "rq",  "dlx",    "hjje",   "fkfs",  "psn",
                             "pname",  "pjm", "u_name", "a_name", "dnote", "dsort"};
const QStringList kLineFields{"g_sn", "g_name", "dw_name", "gg_name", "color_name",
                              "dj",   "sl",     "zje",     "g_xlh",   "g_jm"};
const QStringList kPartyFields{"sn", "name", "lxr", "tele", "address", "jm"};
} // namespace

TRebateQuery::TRebateQuery(PartySide side, QWidget* parent)
    : TF_Base(parent), ui(new Ui::TRebateQuery), m_side(side), m_docs(new ListModel(this)),
      m_lines(new ListModel(this)), m_parties(new ListModel(this)) {
    ui->setupUi(this);
    const bool supplier = side == PartySide::Supplier;
    const QString word = partyWord(side);
    setWindowTitle(word + QStringLiteral("价保、返利查询"));
    ui->lblKey->setText(QStringLiteral("按") + word + QStringLiteral("/单据号查询："));
    ui->btnDate->setMenu(DatePresetMenu(this, ui->tdate1, ui->tdate2, [this] { btnSearch1Click(); }));
    ui->btnDate->setPopupMode(QToolButton::InstantPopup);
    InstallSearchKeyFilter(ui->tkey);
    ui->tkey->installEventFilter(this);

    auto* menu = new QMenu(ui->btnFilter);
    for (const auto& [text, kind, name] :
         {std::tuple{QStringLiteral("所有单据(&X)"), QString(), "actAll"},
          std::tuple{QStringLiteral("价保单(&Y)"), QStringLiteral("价保单"), "actJb"},
          std::tuple{QStringLiteral("返利单(&Z)"), QStringLiteral("返利单"), "actFl"}}) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        const QString k = kind;
        connect(a, &QAction::triggered, this, [this, k] { Guard([&] { setKindFilter(k); }); });
    }
    ui->btnFilter->setMenu(menu);

    BindGrid(ui->gridDocs, m_docs,
             {countCol("gl_djh", QStringLiteral("单据号"), QStringLiteral("单据数：")),
              col("rq", QStringLiteral("开单日期")), col("dlx", QStringLiteral("单据类型")),
              col("pname", word + QStringLiteral("名称")), sumCol("hjje", QStringLiteral("合计金额"), kMoney),
              col("fkfs", QStringLiteral("返款方式")), col("u_name", QStringLiteral("经办人")),
              col("a_name", QStringLiteral("操作员")), col("dnote", QStringLiteral("备注"))});
    BindGrid(ui->gridLines, m_lines,
             {countCol("g_sn", QStringLiteral("商品编号"), QStringLiteral("单据数：")),
              col("g_name", QStringLiteral("商品名称")), col("dw_name", QStringLiteral("单位")),
              col("gg_name", QStringLiteral("规格型号")), col("dj", QStringLiteral("单价"), kMoney),
              sumCol("sl", QStringLiteral("数量"), kQty), sumCol("zje", QStringLiteral("总金额"), kMoney),
              col("g_xlh", QStringLiteral("串号"))});
    BindGrid(ui->gridParty, m_parties,
             {col("sn", QStringLiteral("编号")), col("name", word + QStringLiteral("名称")),
              col("lxr", QStringLiteral("联系人")), col("tele", QStringLiteral("联系电话")),
              col("address", QStringLiteral("联系地址")), hidden("jm")});

    onClick(ui->btnSearch1, &TRebateQuery::btnSearch1Click);
    onClick(ui->btn_Dele, &TRebateQuery::btn_DeleClick);
    onClick(ui->btn_ChaKan, &TRebateQuery::btn_ChaKanClick);
    onClick(ui->btn_Prin, &TRebateQuery::btn_PrinClick);
    onClick(ui->btn_Export, &TRebateQuery::btn_ExportClick);
    onClick(ui->btnParty, &TRebateQuery::btnPartyClick);
    onClick(ui->btnPartyOK, &TRebateQuery::partyPicked);
    connect(ui->btnPartyExit, &QPushButton::clicked, ui->pnlParty, &QWidget::hide);
    connect(ui->gridParty, &QTableView::doubleClicked, this, [this] { Guard([this] { partyPicked(); }); });
    // The customer list follows the key box as it changes, shown only by its button.
    if (!supplier) connect(ui->tkey, &QLineEdit::textChanged, this, [this] { filterParties(); });
    connect(ui->gridDocs, &QTableView::doubleClicked, this, [this] { Guard([this] { btn_ChaKanClick(); }); });
    connect(ui->gridDocs, &QTableView::clicked, this, [this] { Guard([this] { setGhsJbflsp(); }); });
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys(nullptr, ui->btnExit);
}

TRebateQuery::~TRebateQuery() {
    delete ui;
}

void TRebateQuery::FormActivate() {
    m_kindFilter.clear();
    const QDate today = QDate::fromString(Today(), kDateFormat);
    ui->tdate1->setDate(QDate(today.year(), today.month(), 1));
    ui->tdate2->setDate(today);
    ui->pnlParty->hide();
    ui->tkey->clear();
    m_parties->loadAs(ListRebateParties(m_side), kPartyFields);
    btnSearch1Click();
}

bool TRebateQuery::functionKey(int key) {
    if (key != Qt::Key_F2 || ui->pnlParty->isVisible()) return false;
    Guard([this] { btnSearch1Click(); });
    return true;
}

void TRebateQuery::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5 && ui->pnlParty->isVisible()) {
        Guard([this] { partyPicked(); });
        return;
    }
    TF_Base::keyPressEvent(e);
}

bool TRebateQuery::FormCloseQuery() {
    if (!ui->pnlParty->isVisible()) return true;
    ui->pnlParty->hide();
    return false;
}

bool TRebateQuery::eventFilter(QObject* watched, QEvent* event) {
    // On the supplier side a key released in the key box shows the supplier list, filtered by it.
    if (watched == ui->tkey && event->type() == QEvent::KeyRelease && m_side == PartySide::Supplier) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_F2 && key != Qt::Key_F5 && key != Qt::Key_Escape) {
            filterParties();
            ui->pnlParty->show();
        }
    }
    return TF_Base::eventFilter(watched, event);
}

void TRebateQuery::filterParties() {
    const QString text = ui->tkey->text().trimmed();
    if (m_side == PartySide::Supplier)
        m_parties->setSearch(text, {"name", "jm"});
    else
        m_parties->setSearch(text, {"name", "jm", "sn", "tele", "lxr", "address"});
}

void TRebateQuery::btnPartyClick() {
    ui->pnlParty->show();
    ui->gridParty->setFocus();
}

void TRebateQuery::partyPicked() {
    const int row = FocusedRow(ui->gridParty, *m_parties);
    if (row < 0) return;
    (m_side == PartySide::Supplier ? session().CurSupplierSn : session().CurCustomerSn) =
        m_parties->text(row, "sn");
    const QString name = m_parties->text(row, "name");
    ui->tkey->setText(name);
    btnSearch1Click();
    ui->pnlParty->hide();
}

void TRebateQuery::setKindFilter(const QString& kind) {
    m_kindFilter = kind;
    btnSearch1Click();
}

void TRebateQuery::btnSearch1Click() {
    ui->lCaption->clear();
    RebateQueryFilter f;
    f.side = m_side;
    f.from = ui->tdate1->date().toString(kDateFormat);
    f.to = ui->tdate2->date().toString(kDateFormat);
    f.key = ui->tkey->text();
    f.kind = m_kindFilter;
    m_docs->loadAs(ListRebateDocs(f), kDocFields);
    FocusFirstRow(ui->gridDocs, *m_docs);
    ui->lFooter->setText(GridFooterText(*m_docs));
    setGhsJbflsp();
}

void TRebateQuery::setGhsJbflsp() {
    const int row = FocusedRow(ui->gridDocs, *m_docs);
    if (row < 0) {
        m_lines->clearRows();
    } else {
        const QString number = m_docs->text(row, "gl_djh");
        ui->lCaption->setText(number + "  " + m_docs->text(row, "dlx"));
        m_lines->loadAs(ListRebateDocLines(m_side, number), kLineFields);
    }
    ui->lLinesFooter->setText(GridFooterText(*m_lines));
}

void TRebateQuery::btn_DeleClick() {
    const int row = FocusedRow(ui->gridDocs, *m_docs);
    if (row < 0) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的单据吗！"))) return;
    if (!refuse(DeleteRebateDoc(m_side, m_docs->text(row, "gl_djh")))) return;
    btnSearch1Click();
}

void TRebateQuery::btn_ChaKanClick() {
    const int row = FocusedRow(ui->gridDocs, *m_docs);
    if (row < 0) return;
    const QString number = m_docs->text(row, "gl_djh");
    const RebateKindDef* d = FindRebateDoc(m_side, number);
    if (!d) return;
    const SavedRebateDoc s = LoadRebateDoc(d->kind, number);
    PrintRebateDoc(this, d->kind, {number, s.party, s.date, s.note, s.userName, s.paid, s.enteredBy}, true);
}

void TRebateQuery::btn_PrinClick() {
    if (m_docs->rowCount() == 0) return;
    ListReportSpec spec;
    spec.title = m_side == PartySide::Supplier ? QStringLiteral("价保、返利单据")
                                               : QStringLiteral("客户价保、返利单据");
    spec.headerLines << QStringLiteral("查询日期：") + ui->tdate1->date().toString(kDateFormat) +
                            QStringLiteral(" 至 ") + ui->tdate2->date().toString(kDateFormat)
                     << QStringLiteral("打印日期：[Date] [Time]");
    spec.footerLines << QStringLiteral("记录数：%1").arg(m_docs->rowCount())
                     << QStringLiteral("合计：") + m_docs->sum("hjje").toString(2);
    Report r = ListReportFromView(*ui->gridDocs, spec);
    r.preview(this);
}

void TRebateQuery::btn_ExportClick() {
    if (m_docs->rowCount() > 0) ExportGrid(this, ui->gridDocs, *m_docs);
}
