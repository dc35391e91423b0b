// What the purchase window's entry page opens: its floating barcode and pay-account panels, the
// supplier panel, the goods picker, the line editor, the new-goods and supplier forms, the handler and
// remarks pickers, the contract editor and the Excel import.
#include "cgjh.h"
#include "cgjh_add.h"
#include "cgjh_import.h"
#include "commonroutines.h"
#include "dataaccess.h"
#include "djbz.h"
#include "docentry.h"
#include "floatpanel.h"
#include "gridkit.h"
#include "menuregistry.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "spxxgl_add.h"
#include "supplierpanel.h"
#include "ui_cgjh.h"
#include "uikit.h"
#include "user.h"
#include <QEvent>

using namespace purchasing;


// The barcode panel floats over the lines and is dragged by its grip and caption; the pay-account
// panel floats beside the amount paid while that has the focus.
void TF_Cgjh::buildPanels() {
    m_barcodePanel = new FloatPanel(ui->pnlBarcode, ui->cxTab1);
    for (QWidget* grip : {ui->imgGrip, ui->lblBarcode})
        m_barcodePanel->addGrip(grip);
    m_barcodePanel->setCloseButton(ui->btnBarcodeClose);
    m_barcodePanel->setHome([this] {
        QPoint p = m_barcodePanel->placementPoint(16, 388, 150);
        // Kept over the lines, not over the amounts under them nor the grid's scroll bar.
        const QWidget* view = ui->cxGrid1View->viewport();
        const QRect lines(view->mapTo(ui->cxTab1, QPoint(0, 0)), view->size());
        p.setY(std::max(lines.top(), std::min(p.y(), lines.bottom() - ui->pnlBarcode->height() - 2)));
        return p;
    });
    m_accountPanel = new FloatPanel(ui->pnlYhzh, ui->cxTab1);
    m_accountPanel->setCloseButton(ui->btnYhzhClose);
    m_accountPanel->setHome([this] {
        const QPoint right = ui->comJsfs->mapTo(ui->cxTab1, QPoint(ui->comJsfs->width() + 6, 0));
        return QPoint(right.x(), right.y() - (ui->pnlYhzh->height() - ui->comJsfs->height()) / 2);
    });
    ui->pnlYhzh->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{ui->tsfje, ui->tyfje, ui->tghs, ui->comCk, ui->comUser,
                                                      ui->comJsfs, ui->cxGrid1View, ui->tnote, ui->tsn2})
        w->installEventFilter(this);
}

bool TF_Cgjh::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == ui->tsfje) {
            if (OnUnlessOff(SysParam("cs_xjyh"))) m_accountPanel->show();
        } else if (watched != ui->tyfje && watched != ui->tsn2) {
            m_accountPanel->hide();
        }
        // The handler and remarks pickers are offered while their fields have the focus.
        if (watched != ui->tyfje) {
            ui->btnUser->setVisible(watched == ui->comUser || watched == ui->comJsfs);
            ui->btnDjbz->setVisible(watched == ui->tnote);
        }
    }
    return TDocumentWindow::eventFilter(watched, event);
}

void TF_Cgjh::toggleBarcodePanel() {
    m_barcodePanel->toggle();
    if (m_barcodePanel->isShown()) ui->tBarcode->setFocus();
}

// The supplier panel under the supplier field: typing in the field or its button opens it; a typed
// name is not a supplier, the receipt needs one taken from the panel.
void TF_Cgjh::buildSupplierPanel() {
    m_supplierPanel = new TSupplierPanel({.name = ui->tghs,
                                          .open = ui->btnGhs,
                                          .panel = ui->pnlGhs,
                                          .grid = ui->gridGhs,
                                          .ok = ui->btnGhsOK,
                                          .close = ui->btnGhsExit,
                                          .key = ui->tGhsKey,
                                          .add = ui->btnGhsAdd,
                                          .modify = ui->btnGhsModi},
                                         {}, this);
    m_supplierPanel->onChanged([this] { reloadSuppliers(); });
}

void TF_Cgjh::reloadSuppliers() {
    m_supplierPanel->reload();
    m_filterPanel->reload();
}

void TF_Cgjh::show_Add_Form() {
    WindowRegistry::showModal<TF_Cgjh_Add>();
}

void TF_Cgjh::editEntryLine(qint64 lineId, const QString& goods, const QString& moduleCode) {
    Session& s = session();
    s.ModuleCode = moduleCode;
    s.PickedKey = goods;
    const PurchaseContext c = context();
    LineTarget t;
    t.mode = LineModeFromCode(moduleCode);
    t.goodsSn = goods;
    t.warehouseSn = c.warehouseSn;
    t.supplierSn = c.supplierSn;
    t.rowId = lineId;
    t.docNo = c.docNo;
    t.date = c.date;
    TF_Cgjh_Sele& editor = WindowRegistry::get<TF_Cgjh_Sele>();
    editor.setTarget(t);
    Modal().run(editor);
    s.ModuleCode.clear();
    s.PickedKey.clear();
}

void TF_Cgjh::btnNewClick() {
    if (!HasRight("qtcz", 1)) return;
    Session& s = session();
    s.PickedKey.clear();
    WindowRegistry::showModal<TF_Spxxgl_Add>();
    if (!s.PickedKey.isEmpty()) {
        // The new line goes under a number of the operator's own.
        ownDocNo();
        editEntryLine(0, s.PickedKey, QStringLiteral("cgjh_new"));
    }
    s.ModuleCode.clear();
    s.PickedKey.clear();
    reloadLines();
}

void TF_Cgjh::btnImportClick() {
    WindowRegistry::showModal<TF_Cgjh_Import>();
    reloadLines();
}

void TF_Cgjh::btnDjbzClick() {
    session().OpenerCode = QStringLiteral("jh");
    TF_Djbz& remarks = WindowRegistry::get<TF_Djbz>();
    if (Modal().run(remarks) == QDialog::Accepted && !remarks.chosen().isEmpty())
        ui->tnote->setText(remarks.chosen());
    session().OpenerCode.clear();
}

void TF_Cgjh::btnUserClick() {
    PickHandler(QStringLiteral("jh"));
}

void TF_Cgjh::btnContractClick() {
    Session& s = session();
    s.ModuleCode = s.CurContractSn.isEmpty() ? QStringLiteral("cgddadd") : QStringLiteral("modi");
    if (s.CurContractSn.isEmpty()) ui->lblContract->clear();
    s.HandOverValue = ui->comUser->currentText(); // the new contract's employee
    OpenMenuWindow(QStringLiteral("TF_Htgl_Sele"));
    s.HandOverValue.clear();
    if (!s.CurContractSn.isEmpty()) ui->lblContract->setText(QStringLiteral("合同编号：") + s.CurContractSn);
    s.ModuleCode.clear();
}
