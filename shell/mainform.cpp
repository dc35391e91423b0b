#include "mainform.h"
#include "errorhandler.h"
#include "login.h"
#include "productinfo.h"
#include "session.h"
#include "uikit.h"
#include <QLabel>
#include <QStatusBar>

TF_MainForm::TF_MainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName("TF_MainForm");
    setWindowTitle(Product().productTitle);
    auto* centre = new QLabel(Product().productTitle, this);
    centre->setAlignment(Qt::AlignCenter);
    setCentralWidget(centre);
    m_operator = new QLabel(this);
    m_account = new QLabel(this);
    statusBar()->addWidget(m_operator);
    statusBar()->addWidget(m_account);
}

bool TF_MainForm::FormShow() {
    session().ModuleCode.clear();
    WindowRegistry::showModal<TF_Login>();
    if (EndRequested() || session().LoginDoneFlag != QLatin1String("1")) return false;
    refreshStatus();
    return true;
}

void TF_MainForm::refreshStatus() {
    m_operator->setText(QStringLiteral("操作员：") + session().CurOperName);
    m_account->setText(QStringLiteral("当前帐套:") + session().CurAccountName);
}
