#include "tips.h"
#include "clock.h"
#include "errorhandler.h"
#include "ui_tips.h"
#include "uikit.h"
#include <QGuiApplication>
#include <QScreen>

TF_Tips::TF_Tips(QWidget* parent) : QDialog(parent), ui(new Ui::TF_Tips) {
    ui->setupUi(this);
    // A tool window with a caption and no border icons, which never takes the focus from the window
    // the user is working in.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(size());
    Timer1.setInterval(1);
    Timer2.setInterval(1);
    ConnectGuarded(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    ConnectGuarded(&Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
}

TF_Tips::~TF_Tips() {
    delete ui;
}

void TF_Tips::Popup(const QString& msg) {
    TF_Tips& t = WindowRegistry::get<TF_Tips>();
    t.tipMsg = msg;
    if (t.isVisible())
        t.FormActivate();
    else
        t.show();
}

QRect TF_Tips::workArea() const {
    if (m_workArea.isValid()) return m_workArea;
    if (QScreen* s = QGuiApplication::primaryScreen()) return s->availableGeometry();
    return QRect(0, 0, 1024, 768);
}

int TF_Tips::rightAlignedX() const {
    // The right edge one pixel inside the work area.
    const QRect a = workArea();
    return a.x() + a.width() - 1 - width();
}

void TF_Tips::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Guard([this] { FormActivate(); });
}

void TF_Tips::FormActivate() {
    Timer2.stop();
    Timer1.start();
    setWindowOpacity(1.0);
    const QRect a = workArea();
    move(rightAlignedX(), a.y() + a.height());
    raise();
    ui->Label1->setText(tipMsg);
    Step = 1;
    speed = 2;
}

void TF_Tips::Timer1Timer() {
    const QRect a = workArea();
    switch (Step) {
    case 1:
        move(rightAlignedX(), y() - speed);
        if (y() <= a.y() + a.height() - 100) {
            ShowBeginTime = Clock::now();
            Step = 2;
        }
        break;
    case 2:
        // More than two whole seconds: at least three have gone by.
        if (ShowBeginTime.secsTo(Clock::now()) > 2) Step = 3;
        break;
    default:
        Timer1.stop();
        Timer2.start();
        Step = 1;
        break;
    }
}

void TF_Tips::Timer2Timer() {
    const QRect a = workArea();
    switch (Step) {
    case 1:
        move(rightAlignedX(), y() + speed);
        if (y() >= a.y() + a.height()) Step = 2;
        break;
    case 2:
        Step = 3;
        break;
    default:
        Timer2.stop();
        close();
        break;
    }
}
