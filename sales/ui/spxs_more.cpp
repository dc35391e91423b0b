// The sales window's gift lines ("添加赠品" on both pages) and the "导入、导出" menu of the entry page.
#include "listwindow.h"
#include "session.h"
#include "spxs.h"
#include "spxs_add2.h"
#include "spxs_import.h"
#include "ui_spxs.h"
#include "uikit.h"
#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <functional>

namespace {
// Puts the button right after the anchor in the anchor's row of buttons.
void insertAfter(QWidget* anchor, QPushButton* b) {
    QWidget* parent = anchor->parentWidget();
    // Searches the layouts depth first, because the anchor may sit in a nested row. It is a
    // std::function so that the lambda can call itself.
    std::function<bool(QLayout*)> visit = [&](QLayout* l) {
        for (int i = 0; i < l->count(); ++i) {
            QLayoutItem* it = l->itemAt(i);
            if (it->widget() == anchor) {
                // Only a box layout can take a widget at a given position. An anchor in a grid or
                // form layout ends the search with false.
                if (auto* box = qobject_cast<QBoxLayout*>(l)) {
                    box->insertWidget(i + 1, b);
                    return true;
                }
                return false;
            }
            if (it->layout() && visit(it->layout())) return true;
        }
        return false;
    };
    // If no box layout holds the anchor, the button remains a child of the same parent but has no
    // place in a layout.
    if (!parent || !parent->layout() || !visit(parent->layout())) b->setParent(parent);
}
QPushButton* newButton(QWidget* anchor, const QString& name, const QString& text) {
    // The button gets the anchor's parent from the start, as widgets in one layout must share
    // their parent.
    auto* b = new QPushButton(text, anchor->parentWidget());
    b->setObjectName(name);
    insertAfter(anchor, b);
    return b;
}
} // namespace

// Needs the pending page built beforehand: btnShAdd is looked up in it by name and used as an
// anchor without a null test.
void TF_Spxs::installMoreCommands() {
    onClick(newButton(ui->btnAdd, "btnZp", QStringLiteral("添加赠品")), &TF_Spxs::btnZpClick);
    onClick(
        newButton(m_pendingPage->findChild<QPushButton*>("btnShAdd"), "btnShZp", QStringLiteral("添加赠品")),
        &TF_Spxs::btnShZpClick);
    QPushButton* io = newButton(ui->btnPreview, "btnImport", QStringLiteral("导入、导出"));
    m_importMenu = new QMenu(this);
    m_importMenu->addActions({ui->actImportEntry, ui->actExportEntry});
    onTriggered(ui->actImportEntry, &TF_Spxs::importLines);
    onTriggered(ui->actExportEntry, &TF_Spxs::exportLines);
    io->setMenu(m_importMenu);
}

void TF_Spxs::btnZpClick() {
    if (ui->comCk->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    session().SubModuleCode = QStringLiteral("spxs");
    // The totals are refreshed however the picker closes, but the focus moves to the handler list
    // only when it was accepted.
    const bool copied = WindowRegistry::showModal<TF_Spxs_Add2>() == QDialog::Accepted;
    updateBottomJe();
    if (copied) ui->comUser->setFocus();
}

void TF_Spxs::btnShZpClick() {
    if (currentPendingId() == 0) return;
    // The gift picker reads this code on activation and then works on the pending sale. It is set
    // back to "spxs" afterwards, so that the next picker opened serves the entry page again.
    session().SubModuleCode = QStringLiteral("spxssh");
    WindowRegistry::showModal<TF_Spxs_Add2>();
    session().SubModuleCode = QStringLiteral("spxs");
    updateCheckShdjYfje();
}

void TF_Spxs::importLines() {
    // Set anew although it is the usual value, so the import doesn't depend on what another
    // command left in the session.
    session().SubModuleCode = QStringLiteral("spxs");
    WindowRegistry::showModal<TF_Spxs_Import>();
    updateBottomJe();
}

void TF_Spxs::exportLines() {
    ExportGrid(this, ui->cxGrid1View, lines());
}
