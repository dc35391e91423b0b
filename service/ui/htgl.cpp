/*
 * Lists the contracts of a date range and opens the windows that view, add, change or configure
 * them. Button clicks, Enter in the search box, a new type choice and F2 lead to btnSearchClick(),
 * which builds the query from the filter fields and reloads the grid. The other windows get their
 * input through the shared session, so its fields must be set before OpenMenuWindow(). Adding,
 * changing and deleting end with a new search, so the grid shows the stored state.
 */
#include "htgl.h"
#include "clock.h"
#include "core/contracts.h"
#include "datemenu.h"
#include "desktop.h"
#include "menuregistry.h"
#include "session.h"
#include "settingscache.h"
#include "ui_htgl.h"
#include "uikit.h"
#include <QKeyEvent>
#include <QUrl>

bool OpenContractAttachment(const QString& sn, Outcome* refusal) {
    const AttachmentFile a = FetchAttachment(sn);
    if (!a.outcome) {
        *refusal = a.outcome;
        return false;
    }
    // A false from here leaves refusal as the caller passed it, which tells a failed launch from a
    // refused fetch.
    return OpenWithDesktop(QUrl::fromLocalFile(a.path));
}

TF_Htgl::TF_Htgl(QWidget* parent) : TListWindow(parent), ui(new Ui::TF_Htgl) {
    ui->setupUi(this);
    bindGrid(ui->cxGridView);
    ColumnSpec docNo{"gl_djh", QStringLiteral("单据号"), 110};
    docNo.visible = [] { return StrIsTrue(SysParam("cs_ht")); };
    setColumnSpecs({ColumnSpec{"ht_sn", QStringLiteral("合同编号"), 80, {}, FooterKind::Count, QStringLiteral("记录数：")},
                    ColumnSpec{"ht_name", QStringLiteral("合同名称"), 160},
                    ColumnSpec{"unit_name", QStringLiteral("合同单位"), 160},
                    ColumnSpec{"ht_rq", QStringLiteral("签订日期"), 90},
                    ColumnSpec{"u_name", QStringLiteral("经办人"), 80},
                    ColumnSpec{"ht_fjname", QStringLiteral("附件名称"), 140},
                    ColumnSpec{"ht_path", QStringLiteral("文档路径"), 200}, docNo});
    ui->btnRange->setMenu(DatePresetMenu(this, ui->dtFrom, ui->dtTo, [this] { btnSearchClick(); }));
    ui->btnRange->setPopupMode(QToolButton::InstantPopup);
    auto click = [this](QAbstractButton* b, void (TF_Htgl::*slot)()) {
        onClick(b, [this, slot] { (this->*slot)(); });
    };
    click(ui->btnSearch, &TF_Htgl::btnSearchClick);
    click(ui->btnView, &TF_Htgl::btnViewClick);
    click(ui->btnAdd, &TF_Htgl::btnAddClick);
    click(ui->btnModi, &TF_Htgl::btnModiClick);
    click(ui->btnDele, &TF_Htgl::btnDeleClick);
    click(ui->btnFtp, &TF_Htgl::btnFtpClick);
    click(ui->btnExport, &TF_Htgl::btnExportClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
    onSignal(ui->tkey, &QLineEdit::returnPressed, [this] { btnSearchClick(); });
    onSignal(ui->comType, &QComboBox::activated, [this] { btnSearchClick(); });
}

TF_Htgl::~TF_Htgl() {
    delete ui;
}

void TF_Htgl::FormActivate() {
    const QDate today = Clock::now().date();
    // Opened on 17 May, the range runs from 1 May to 17 May.
    ui->dtFrom->setDate(QDate(today.year(), today.month(), 1));
    ui->dtTo->setDate(today);
    ui->comType->setCurrentIndex(0);
    ui->tkey->clear();
    applyColumns();
    btnSearchClick();
}

void TF_Htgl::btnSearchClick() {
    const ContractQuery q =
        ContractSearch(ui->dtFrom->date(), ui->dtTo->date(), ui->comType->currentIndex(), ui->tkey->text());
    loadRows(q.sql, q.params);
    selectRow(0);
}

void TF_Htgl::btnViewClick() {
    if (!hasCurrent()) return;
    Session& s = session();
    // ContextCode holds the contract number for the viewer, whereas openEditor() puts the index of
    // the chosen type in the same field.
    s.ContextCode = currentText("ht_sn");
    OpenMenuWindow(QStringLiteral("TF_Htgl_Chakan"));
}

void TF_Htgl::rowActivated() {
    btnViewClick();
}

void TF_Htgl::openEditor(const QString& mode) {
    Session& s = session();
    s.ModuleCode = mode;
    s.ContextCode = QString::number(ui->comType->currentIndex());
    OpenMenuWindow(QStringLiteral("TF_Htgl_Sele"));
    // Cleared after the editor has returned, because its OK handler still reads ModuleCode when
    // saving.
    s.ModuleCode.clear();
    btnSearchClick();
}

void TF_Htgl::btnAddClick() {
    // An add must start without a contract number. The editor stores the new number here after
    // saving, so it is cleared again afterwards and cannot leak into a later window.
    session().CurContractSn.clear();
    openEditor(QStringLiteral("add"));
    session().CurContractSn.clear();
}

void TF_Htgl::btnModiClick() {
    if (!hasCurrent()) return;
    session().CurContractSn = currentText("ht_sn");
    openEditor(QStringLiteral("modi"));
    session().CurContractSn.clear();
}

void TF_Htgl::btnDeleClick() {
    if (!hasCurrent()) return;
    if (!AskYesNo(QStringLiteral("您确定要删除该合同信息吗！"))) return;
    RemoveContract(currentText("ht_sn"));
    btnSearchClick();
}

void TF_Htgl::btnFtpClick() {
    OpenMenuWindow(QStringLiteral("TF_Htgl_Ftp"));
}

void TF_Htgl::btnExportClick() {
    // With no rows there is nothing to export, so no export is started.
    if (list().rowCount() == 0) return;
    exportVisible();
}

bool TF_Htgl::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    btnSearchClick();
    return true;
}
