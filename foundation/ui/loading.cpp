#include "loading.h"
#include "errorhandler.h"
#include "productinfo.h"
#include "ui_loading.h"
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace {
// The splash picture, drawn rather than shipped.
QPixmap splashPicture(const QSize& size) {
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(0x1d, 0x4e, 0x89));
    g.setColorAt(1, QColor(0x2f, 0x9c, 0xb8));
    p.fillRect(pm.rect(), g);
    p.setPen(QColor(255, 255, 255, 40));
    for (int i = -size.height(); i < size.width(); i += 18) p.drawLine(i, size.height(), i + size.height(), 0);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPointSize(22);
    f.setBold(true);
    p.setFont(f);
    const ProductInfo& info = Product();
    p.drawText(QRect(0, size.height() / 3, size.width(), 48), Qt::AlignCenter, info.productTitle);
    f.setPointSize(11);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, size.height() / 3 + 52, size.width(), 24), Qt::AlignCenter,
               info.makerFullName + "  " + info.versionLabel);
    return pm;
}
} // namespace

TF_Loading::TF_Loading(QWidget* parent) : QDialog(parent), ui(new Ui::TF_Loading) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    Timer1.setObjectName("Timer1");
    ConnectGuarded(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

TF_Loading::~TF_Loading() { delete ui; }

void TF_Loading::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Guard([this] { FormActivate(); });
}

void TF_Loading::FormActivate() {
    InitProductInfo();
    const ProductInfo& info = Product();
    setWindowTitle(info.makerShortName + info.productTitle);
    ui->Image1->setPixmap(splashPicture(ui->Image1->minimumSize()));
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    Timer1.start(1000);
    ui->lMsg->setText(QStringLiteral("正在装载系统......"));
    m_step = 1;
}

void TF_Loading::setStartUpWork(std::function<void()> work) {
    m_work = std::move(work);
    m_workDone = false;
}

void TF_Loading::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    // The work waits for the next turn of the event loop: by then this paint is on the screen.
    if (m_work && !m_workDone) QTimer::singleShot(0, this, [this] { runStartUpWork(); });
}

void TF_Loading::runStartUpWork() {
    if (!m_work || m_workDone) return;
    m_workDone = true;
    const std::function<void()> work = std::move(m_work);
    m_work = nullptr;
    Guard(work);
}

void TF_Loading::done(int r) {
    // Closed before its work ran (Esc at once): the work still comes first.
    runStartUpWork();
    QDialog::done(r);
}

void TF_Loading::Timer1Timer() {
    // A splash that was never painted (no screen to paint on) still does its work, at the first tick.
    runStartUpWork();
    if (m_step == 1) {
        ui->lMsg->setText(QStringLiteral("正在设置环境参数......"));
        m_step = 2;
    } else if (m_step == 2) {
        ui->lMsg->setText(QStringLiteral("系统即将启动......"));
        m_step = 3;
    } else {
        Timer1.stop();
        accept();
    }
}
