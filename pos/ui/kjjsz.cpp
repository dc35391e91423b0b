/*
 * Keeps a list of input fields in step with HotKeySettingsOrder(): the index of a field in
 * m_fields selects the function whose key it shows and saves. Activation fills and locks the
 * fields, the start button unlocks them, and the event filter catches their key events and passes
 * them to saveValue.
 */
#include "kjjsz.h"
#include "hotkeys.h"
#include "ui_kjjsz.h"
#include <QKeyEvent>

TF_Kjjsz::TF_Kjjsz(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Kjjsz) {
    ui->setupUi(this);
    for (int i = 0; i < HotKeySettingsOrder().size(); ++i) {
        // The form must hold edtKey0, edtKey1 and so on, one for each function, as the result is
        // used at once.
        auto* f = findChild<QLineEdit*>(QStringLiteral("edtKey%1").arg(i));
        f->installEventFilter(this);
        m_fields << f;
    }
    onClick(ui->btnStart, &TF_Kjjsz::btnStartClick);
    connect(ui->btnOK, &QPushButton::clicked, this, [this] { accept(); });
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
    bindKeys(ui->btnOK, ui->btnExit);
}

TF_Kjjsz::~TF_Kjjsz() {
    delete ui;
}

void TF_Kjjsz::FormActivate() {
    for (int i = 0; i < m_fields.size(); ++i) {
        m_fields[i]->setText(GetFuncHotKeyName(HotKeySettingsOrder()[i]));
        m_fields[i]->setEnabled(false);
    }
}

void TF_Kjjsz::btnStartClick() {
    for (QLineEdit* f : m_fields)
        f->setEnabled(true);
    m_fields.first()->setFocus();
}

// The field changes only after SaveHotKey succeeds, so a refused key leaves the old name standing;
// a refusal without text passes silently.
void TF_Kjjsz::saveValue(int field, int code) {
    const Outcome o = SaveHotKey(HotKeySettingsOrder()[field], code);
    if (!o) {
        if (!o.text.isEmpty()) ShowInfo(o.text, o.caption);
        return;
    }
    m_fields[field]->setText(o.text);
}

bool TF_Kjjsz::eventFilter(QObject* o, QEvent* e) {
    const int field = int(m_fields.indexOf(qobject_cast<QLineEdit*>(o)));
    if (field >= 0 && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Esc still closes; every other key is the key being set, not a command of the window.
        if (k->key() == Qt::Key_Escape) return TF_Base::eventFilter(o, e);
        // Saving on release, with auto-repeat skipped, stores a held key once.
        if (e->type() == QEvent::KeyRelease && !k->isAutoRepeat()) {
            const int code = VirtualKeyOf(k->key(), k->modifiers() & Qt::KeypadModifier);
            Guard([&] { saveValue(field, code); });
        }
        return true;
    }
    return TF_Base::eventFilter(o, e);
}
