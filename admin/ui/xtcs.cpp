/*
 * Fills, reads back and saves the settings dialog by walking the table ParamFields() returns,
 * where an entry names its control, column and kind. The constructor prepares the controls from
 * that table, fill() loads values into them and keeps the loaded copy in m_loaded, and values()
 * collects them again for btnOKClick(). Since values() skips columns absent from m_loaded, fill()
 * has to run before a save. m_loading keeps the two linked check boxes quiet while fill() sets
 * them.
 */
#include "xtcs.h"
#include "desktop.h"
#include "errorhandler.h"
#include "programfolder.h"
#include "rights.h"
#include "secrets.h"
#include "settingscache.h"
#include "ui_xtcs.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QUrl>

TF_Xtcs::TF_Xtcs(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Xtcs) {
    ui->setupUi(this);
    // The parameters page has more rows than a 768-high screen holds: it scrolls instead of
    // squeezing its check boxes below their text.
    {
        // Position and title are read before removeTab(), since the page has neither afterwards.
        // removeTab() does not delete the page, so the scroll area can take it over.
        const int at = ui->pcMain->indexOf(ui->tsParams);
        const QString title = ui->pcMain->tabText(at);
        ui->pcMain->removeTab(at);
        auto* scroll = new QScrollArea;
        scroll->setObjectName("scrollParams");
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(ui->tsParams);
        ui->pcMain->insertTab(at, scroll, title);
    }
    for (const ParamField& f : ParamFields()) {
        if (auto* combo = findChild<QComboBox*>(f.control)) combo->addItems(f.items);
        if (auto* edit = findChild<QLineEdit*>(f.control); edit && f.kind == ParamKind::Number) {
            // With decimals 2 the pattern is ^-?\d*(\.\d{0,2})?$, which takes "-3.25" but not
            // "3.255"; with 0 it takes digits alone, without a sign. Both let the empty text
            // through.
            const QString pattern = f.decimals > 0 ? QStringLiteral("^-?\\d*(\\.\\d{0,%1})?$").arg(f.decimals)
                                                   : QStringLiteral("^\\d*$");
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
        }
        if (!f.shown) {
            // Hiding a field takes its caption and note along. The control itself stays, so fill()
            // and values() still carry its value through a save.
            for (const QString& name :
                 {f.control, QStringLiteral("lbl_") + f.control, QStringLiteral("note_") + f.control})
                if (QWidget* w = findChild<QWidget*>(name)) w->setVisible(false);
        }
    }
    ui->gbScale->setVisible(false);
    bindButtons(ui->btnOK, ui->btnCancel);
    onClick(ui->btnOK, &TF_Xtcs::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    onClick(ui->btnDefault, &TF_Xtcs::btnDefaultClick);
    onSignal(ui->chkCgyh, &QCheckBox::toggled, [this] { chkCgyhClick(); });
    onSignal(ui->chkShtc, &QCheckBox::toggled, [this] { chkShtcClick(); });
    onSignal(ui->lSqb, &QLabel::linkActivated, [this] { lSqbClick(); });
}

TF_Xtcs::~TF_Xtcs() {
    delete ui;
}

bool TF_Xtcs::paymentShown() const {
    return IsSystemAdmin();
}

void TF_Xtcs::fill() {
    // setChecked() emits toggled; without this flag the linked handlers would change a box while
    // the loaded values are still being put in.
    m_loading = true;
    const bool admin = paymentShown();
    ui->gbPay->setVisible(admin);
    m_loaded = LoadParamValues(admin);
    for (const ParamField& f : ParamFields()) {
        // A column without a value gives an empty string: the box is unticked, the list goes to
        // index 0 and the edit is empty.
        const QString v = m_loaded.value(f.column);
        if (auto* box = findChild<QCheckBox*>(f.control))
            box->setChecked(v == QLatin1String("1"));
        else if (auto* combo = findChild<QComboBox*>(f.control))
            combo->setCurrentIndex(v.toInt());
        else if (auto* edit = findChild<QLineEdit*>(f.control)) {
            // The placeholder is visible while the edit is empty, and it is set on both outcomes
            // so that a message from an earlier fill does not linger.
            edit->setText(v);
            if (f.kind == ParamKind::Secret)
                edit->setPlaceholderText(ParamSecretUnreadable(f.column) ? kSecretUnreadableText : QString());
        }
    }
    m_loading = false;
}

void TF_Xtcs::FormActivate() {
    fill();
    ui->pcMain->setCurrentWidget(ui->tsCompany);
}

ParamValues TF_Xtcs::values() const {
    ParamValues v;
    for (const ParamField& f : ParamFields()) {
        if (!m_loaded.contains(f.column)) continue; // the payment group of another role
        if (auto* box = findChild<QCheckBox*>(f.control))
            v.insert(f.column, box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        else if (auto* combo = findChild<QComboBox*>(f.control))
            v.insert(f.column, QString::number(combo->currentIndex()));
        else if (auto* edit = findChild<QLineEdit*>(f.control))
            v.insert(f.column, edit->text());
    }
    return v;
}

void TF_Xtcs::btnOKClick() {
    const ParamSave r = SaveParamValues(values(), m_loaded, paymentShown());
    // Done before the outcome is looked at, so the box is cleared on success and failure alike.
    // m_loading is false here, so the linked handlers react to it.
    if (!r.untick.isEmpty()) {
        if (const ParamField* f = FindParamField(r.untick))
            if (auto* box = findChild<QCheckBox*>(f->control)) box->setChecked(false);
    }
    if (!r.outcome) {
        if (!r.outcome.text.isEmpty()) ShowInfo(r.outcome.text, r.outcome.caption);
        return;
    }
    LoadSystemParams();
    accept();
}

void TF_Xtcs::btnDefaultClick() {
    const Outcome o = RestoreDefaultParams();
    if (!o) {
        if (!o.text.isEmpty()) ShowInfo(o.text, o.caption);
        return;
    }
    // Besides refreshing the controls, this replaces m_loaded, so the next OK hands over the
    // restored values as its baseline.
    fill();
    ui->pcMain->setCurrentWidget(ui->tsParams);
    LoadSystemParams();
    ShowInfo(o.text, o.caption);
}

// Together with chkShtcClick() this keeps one rule: chkShtc is ticked only while chkCgyh is.
// Ticking chkShtc ticks chkCgyh, whose own handler then finds it checked and does nothing, so the
// two do not call each other endlessly.
void TF_Xtcs::chkCgyhClick() {
    if (m_loading) return;
    if (!ui->chkCgyh->isChecked()) ui->chkShtc->setChecked(false);
}

void TF_Xtcs::chkShtcClick() {
    if (m_loading) return;
    if (ui->chkShtc->isChecked()) ui->chkCgyh->setChecked(true);
}

void TF_Xtcs::lSqbClick() {
    OpenWithDesktop(QUrl::fromLocalFile(ProgramPath(QStringLiteral("模板文件/微信支付商户资料表.xls"))));
}
