/*
 * Loads one goods record into the shared form and writes it back. The id comes from setRecordId
 * or, when it is 0, from the code in ModuleCode. A successful save puts the code, which may have
 * changed, into ModuleCode for the caller to focus.
 */
#include "spxxgl_modi.h"
#include "classtree.h"
#include "core/spxxgl.h"
#include "core/spxxgl_modi.h"
#include "core/spxxgl_pic.h"
#include "dataaccess.h"
#include "errorhandler.h"
#include "session.h"
#include "ui_spxxgl_modi.h"

TF_Spxxgl_Modi::TF_Spxxgl_Modi(QWidget* parent) : TGoodsForm(parent), ui(new Ui::TF_Spxxgl_Modi) {
    ui->setupUi(this);
    bindForm(QStringLiteral("spxxgl_modi"));
    onClick(ui->btnSave, &TF_Spxxgl_Modi::btnSaveClick);
}

TF_Spxxgl_Modi::~TF_Spxxgl_Modi() {
    delete ui;
}

bool TF_Spxxgl_Modi::codeLocked() const {
    return g_sn->isReadOnly();
}

void TF_Spxxgl_Modi::FormActivate() {
    session().OpenerCode = QStringLiteral("spxxgl_modi");
    RzPanel_Class->hide();
    refillColours(QString());
    refillUnits(QString());
    m_tree->reload();
    m_tree->selectNth(1);
    if (m_id == 0 && !session().ModuleCode.isEmpty()) m_id = GoodsIdOfCode(session().ModuleCode);
    bool found = false;
    const GoodsRecord rec = LoadGoodsRecord(m_id, &found);
    QString className;
    // The first class with the record's code gives the name; without a match it stays empty.
    for (const GoodsClass& c : m_tree->classes())
        if (c.sn == rec.gcSn && className.isEmpty()) className = c.name;
    setChosenClass(rec.gcSn, rec.gcCid, className);
    showRecord(rec);
    showPhoto(ExistingGoodsPhoto(rec.sn));
    // A code that documents, the ledger, stock or serials refer to stays as it is.
    g_sn->setReadOnly(found && GoodsCodeInUse(rec.sn));
    applyRetailPriceVisibility();
    g_name->setFocus();
}

void TF_Spxxgl_Modi::btnSaveClick() {
    const Outcome o = UpdateGoods(m_id, readRecord());
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    session().ModuleCode = g_sn->text().trimmed();
    accept();
}

// QDialog passes both accept and reject through here, so the id is reset however the form closes
// and the next opening cannot pick up an old record.
void TF_Spxxgl_Modi::done(int r) {
    session().PickedKey.clear();
    session().OpenerCode.clear();
    m_id = 0;
    TGoodsForm::done(r);
}
