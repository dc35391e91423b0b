/*
 * Lets the operator pick a remark from the common ones or from the history, and add, change or
 * delete common ones. TF_Djbz loads both lists when it is activated and keeps the picked text
 * until the next activation. Its add and change buttons hand an id and a text to TF_Djbz_Add, run
 * it modally and then reload the lists, whether or not something was saved.
 */
#include "djbz.h"
#include "remarks.h"
#include "ui_djbz.h"
#include "ui_djbz_add.h"
#include "uikit.h"
#include <QTableView>

TF_Djbz_Add::TF_Djbz_Add(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Djbz_Add) {
    ui->setupUi(this);
    bindButtons(ui->btnSave, ui->btnExit);
    InstallSearchKeyFilter(ui->tname);
    onClick(ui->btnSave, &TF_Djbz_Add::btnSaveClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Djbz_Add::~TF_Djbz_Add() {
    delete ui;
}

// Only stores the values; FormActivate puts them into the edit box, so this must be called before
// the dialog is run.
void TF_Djbz_Add::setRemark(qint64 id, const QString& text) {
    m_id = id;
    m_text = text;
}

void TF_Djbz_Add::FormActivate() {
    setWindowTitle(m_id == 0 ? QStringLiteral("增加常用备注信息") : QStringLiteral("修改常用备注信息"));
    ui->tname->setText(m_text);
    ui->tname->setFocus();
}

void TF_Djbz_Add::btnSaveClick() {
    // A refused save leaves the dialog open with the typed text, so the operator can correct it.
    if (!refuse(SaveRemark(m_id, ui->tname->text()))) return;
    accept();
}

TF_Djbz::TF_Djbz(QWidget* parent)
    : TF_Base(parent), ui(new Ui::TF_Djbz), m_common(new ListModel(this)), m_history(new ListModel(this)) {
    ui->setupUi(this);
    m_common->setColumns({{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
                          {"dj_sn", QStringLiteral("编号"), 80},
                          {"dj_name", QStringLiteral("内容"), 260}});
    ui->cxGrid1->setModel(m_common);
    ui->cxGrid1->setColumnHidden(0, true);
    m_history->setColumns({{"j_note", QStringLiteral("单据备注录入历史"), 340}});
    ui->cxGrid2->setModel(m_history);
    for (QTableView* g : {ui->cxGrid1, ui->cxGrid2}) {
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    bindKeys(ui->btnOK, ui->btnCancel);
    onClick(ui->btnAdd, &TF_Djbz::btnAddClick);
    onClick(ui->btnModi, &TF_Djbz::btnModiClick);
    onClick(ui->btnDele, &TF_Djbz::btnDeleClick);
    onClick(ui->btnOK, &TF_Djbz::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    onSignal(ui->cxGrid1, &QTableView::doubleClicked, [this] { btnOKClick(); });
}

TF_Djbz::~TF_Djbz() {
    delete ui;
}

void TF_Djbz::FormActivate() {
    // Cancel, or OK without rows, must not hand back the text picked last time.
    m_chosen.clear();
    ui->cxPage->setCurrentIndex(0);
    reload();
}

void TF_Djbz::reload() {
    m_common->load(CommonRemarks());
    m_history->load(RemarkHistory());
}

int TF_Djbz::currentRow() const {
    if (m_common->rowCount() == 0) return -1;
    // With rows but no current one the index row is -1, which becomes 0, so the first remark is
    // taken.
    return std::max(0, ui->cxGrid1->currentIndex().row());
}

void TF_Djbz::btnAddClick() {
    TF_Djbz_Add& add = WindowRegistry::get<TF_Djbz_Add>();
    add.setRemark(0, QString());
    Modal().run(add);
    reload();
}

void TF_Djbz::btnModiClick() {
    const int r = currentRow();
    if (r < 0) return;
    TF_Djbz_Add& add = WindowRegistry::get<TF_Djbz_Add>();
    add.setRemark(m_common->value(r, "id").toLongLong(), m_common->text(r, "dj_name"));
    Modal().run(add);
    reload();
}

void TF_Djbz::btnDeleClick() {
    const int r = currentRow();
    if (r < 0 || !AskYesNo(QStringLiteral("您确定要删除当前备注信息吗！"))) return;
    DeleteRemark(m_common->value(r, "id").toLongLong());
    reload();
}

void TF_Djbz::btnOKClick() {
    // Page 0 is the common list, any other the history. With no row on the open page m_chosen
    // stays empty as FormActivate left it, and the dialog is still accepted.
    if (ui->cxPage->currentIndex() == 0) {
        const int r = currentRow();
        if (r >= 0) m_chosen = m_common->text(r, "dj_name");
    } else if (m_history->rowCount() > 0) {
        m_chosen = m_history->text(std::max(0, ui->cxGrid2->currentIndex().row()), "j_note");
    }
    accept();
}
