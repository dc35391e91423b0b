/*
 * Runs two searches over three lists: one finds documents and shows the lines of the focused one,
 * the other finds the movements of a serial. Lines follows Docs, while Serials changes only
 * through its own search and the reset on activation. Preview, the serial viewer and the remark
 * dialog take their document or goods from the focused row at the moment of the click.
 */
#include "djcx.h"
#include "clock.h"
#include "docreport.h"
#include "gridkit.h"
#include "listwindow.h"
#include "menuregistry.h"
#include "session.h"
#include "ui_djcx.h"
#include "ui_djcx_modi.h"
#include "uikit.h"

using namespace inventory;

TF_Djcx_Modi::TF_Djcx_Modi(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Djcx_Modi) {
    ui->setupUi(this);
    bindKeys(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Djcx_Modi::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Djcx_Modi::~TF_Djcx_Modi() {
    delete ui;
}

void TF_Djcx_Modi::FormActivate() {
    SaleRemark r;
    ReadSaleRemark(m_docNo, r);
    ui->lblNo->setText(r.docNo);
    ui->lblDate->setText(r.date);
    ui->lblCustomer->setText(r.customer);
    ui->memoNote->setPlainText(r.note);
}

void TF_Djcx_Modi::btnOKClick() {
    // The dialog stays open: the operator may correct the text again.
    const Outcome o = SaveSaleRemark(m_docNo, ui->memoNote->toPlainText());
    // refuse returns true for an accepted outcome, so this reports a successful save with the text
    // the outcome carries.
    if (refuse(o)) ShowInfo(o.text, o.caption);
}

TF_Djcx::TF_Djcx(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Djcx) {
    ui->setupUi(this);
    bindPeriod(ui->date1, ui->date2, ui->btnDate);
    addList(
        ui->gridDocs, DocumentColumns(),
        [this](const SourceParams& p) {
            return FindDocuments({p.from, p.to, ui->tKey->text(), ui->comKind->currentText()});
        },
        ui->lblDocFooter);
    addList(ui->gridLines, DocumentLineColumns(), RowsFetch(), ui->lblLinesFooter);
    addList(ui->gridSerials, SerialMovementColumns(), RowsFetch(), ui->lblSerialFooter);
    InstallSearchKeyFilter(ui->tKey);
    InstallSearchKeyFilter(ui->tSerial);
    ui->comKind->addItems(DocQueryKinds());
    bindKeys(nullptr, ui->btnExit);
    onClick(ui->btnCx, &TF_Djcx::btnCxClick);
    onClick(ui->btnCx2, &TF_Djcx::btnCx2Click);
    onClick(ui->btnSerials, &TF_Djcx::serialsClick);
    onClick(ui->btnRemark, &TF_Djcx::remarkClick);
    onClick(ui->btnView, [this] { viewDoc(ui->gridDocs, Docs, "djh"); });
    onClick(ui->btnView2, [this] { viewDoc(ui->gridSerials, Serials, "gl_djh"); });
    onClick(ui->btnExport, [this] { exportList(Docs); });
    onClick(ui->btnExport2, [this] { exportList(Serials); });
    for (QPushButton* b : {ui->btnExit, ui->btnExit2})
        connect(b, &QPushButton::clicked, this, &QDialog::close);
    onSignal(ui->tKey, &QLineEdit::returnPressed, [this] { btnCxClick(); });
    onSignal(ui->tSerial, &QLineEdit::returnPressed, [this] { btnCx2Click(); });
    onSignal(ui->gridDocs, &QTableView::clicked, [this] { showLines(); });
    onSignal(ui->gridDocs, &QTableView::doubleClicked, [this] { viewDoc(ui->gridDocs, Docs, "djh"); });
    onSignal(ui->gridSerials, &QTableView::doubleClicked,
             [this] { viewDoc(ui->gridSerials, Serials, "gl_djh"); });
}

TF_Djcx::~TF_Djcx() {
    delete ui;
}

void TF_Djcx::FormActivate() {
    TStatWindow::FormActivate();
    ui->tKey->clear();
    ui->tSerial->clear();
    ui->comKind->setCurrentIndex(0);
    ui->pages->setCurrentIndex(0);
    // The current month is found at once; other periods when asked for.
    const QDate today = Clock::now().date();
    ui->date1->setDate(QDate(today.year(), today.month(), 1));
    ui->date2->setDate(today);
    // The serial box was just cleared, and the search below fills only Docs and Lines, so rows of
    // an earlier opening would otherwise stay in Serials.
    showRows(Serials, SourceRows{});
    btnCxClick();
}

bool TF_Djcx::functionKey(int key) {
    // F2 repeats the search of the page in front; false tells the caller that the key was not
    // used.
    if (key != Qt::Key_F2) return false;
    Guard([this] {
        if (ui->pages->currentIndex() == 0)
            btnCxClick();
        else
            btnCx2Click();
    });
    return true;
}

// The documents must be loaded first, because showLines takes its number from the focused row. If
// nothing was found that number is empty, and both the caption and the lines are blanked.
void TF_Djcx::btnCxClick() {
    queryList(Docs);
    showLines();
}

void TF_Djcx::showLines() {
    const QString docNo = FocusedText(ui->gridDocs, list(Docs), "djh");
    ui->lblLines->setText(docNo.isEmpty() ? QString() : DocumentLinesCaption(docNo));
    showRows(Lines, docNo.isEmpty() ? SourceRows{} : DocumentLines(docNo));
}

void TF_Djcx::btnCx2Click() {
    SourceRows rows;
    // A refused search returns early and leaves the previous movements in the list.
    if (!refuse(FindSerialMovements(ui->tSerial->text(), rows))) return;
    showRows(Serials, rows);
}

// The caller names the field because the document number is "djh" in Docs but "gl_djh" in Serials.
void TF_Djcx::viewDoc(QTableView* grid, int i, const QString& field) {
    const QString docNo = FocusedText(grid, list(i), field);
    if (docNo.isEmpty() || !DocQueryPrintable(docNo)) return;
    PreviewStoredDoc(docNo, this);
}

void TF_Djcx::serialsClick() {
    if (list(Lines).rowCount() == 0) return;
    // A gift exchange's lines carry no serials: the viewer shows the goods with an empty list.
    session().PickedKey = FocusedText(ui->gridLines, list(Lines), "g_sn");
    session().ContextCode = FocusedText(ui->gridLines, list(Lines), "g_xlh");
    OpenMenuWindow(QStringLiteral("TF_Ckxlh"));
    session().PickedKey.clear();
    session().ContextCode.clear();
}

void TF_Djcx::remarkClick() {
    const QString docNo = FocusedText(ui->gridSerials, list(Serials), "gl_djh");
    // An empty number from a list without a focused row fails this test too, so no separate check
    // is needed.
    if (!docNo.startsWith(QLatin1String("XS"))) return;
    TF_Djcx_Modi& dialog = WindowRegistry::get<TF_Djcx_Modi>();
    // start must come before run, since the dialog reads and later saves the remark under the
    // number stored here.
    dialog.start(docNo);
    Modal().run(dialog);
}
