/*
 * Lets the user open print templates in the report designer. The constructor ties the buttons
 * named in the template table to their files, and a click hands its file name to design().
 */
#include "bbsj.h"
#include "core/bbsj.h"
#include "errorhandler.h"
#include "reportdesigner.h"
#include "reporttemplate.h"
#include "ui_bbsj.h"
#include <QPushButton>

TF_Bbsj::TF_Bbsj(QWidget* parent) : QDialog(parent), ui(new Ui::TF_Bbsj) {
    ui->setupUi(this);
    for (const TemplateButton& b : TemplateButtons()) {
        auto* button = findChild<QPushButton*>(QLatin1String(b.control));
        // A table entry without a matching button on the form is skipped.
        if (!button) continue;
        const QString file = QString::fromUtf8(b.file);
        ConnectGuarded(button, &QPushButton::clicked, this, [this, file] { design(file); });
    }
}

TF_Bbsj::~TF_Bbsj() {
    delete ui;
}

void TF_Bbsj::design(const QString& file) {
    m_path = ReportTemplatePath(file);
    if (m_path.isEmpty()) return;
    DesignReportTemplate(m_path, this);
    m_path.clear();
}
