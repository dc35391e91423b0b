#include "mainform.h"
#include "backupfiles.h"
#include "clock.h"
#include "desktop.h"
#include "errorhandler.h"
#include "login.h"
#include "mainroutines.h"
#include "menupictures.h"
#include "menuregistry.h"
#include "menutable.h"
#include "messages.h"
#include "monthrows.h"
#include "mryt.h"
#include "productinfo.h"
#include "programfolder.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "skin.h"
#include "tipofday.h"
#include "ui_mainform.h"
#include "uikit.h"
#include "windowcatalog.h"
#include "xtsd.h"
#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QUrl>

namespace {
// Picture buttons draw nothing but their picture, whatever skin is on: one style sheet over the
// window's client area for all of them (a sheet of its own on each button cost every button a style
// of its own at start).
const char* kPictureButtonSheet = "QToolButton[picture=\"true\"] { border: none; background: transparent; padding: 0; }"
                                  "QToolButton[picture=\"true\"]:checked { background: transparent; }";

// The product title in the top bar.
void drawTitle(QPainter& p, const QRect& room) {
    QFont f = p.font();
    f.setPixelSize(18);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255, 230));
    p.drawText(room.adjusted(8, 0, -8, 0), Qt::AlignCenter, Product().productTitle);
}
} // namespace

void TF_MainForm::PrepareFirstPaint() {
    // Drawn aside as the first paint draws them: the title's font found and loaded, and the glyphs
    // of the title and of the status line's texts made, which every later paint takes as they are.
    QImage aside(QSize(1200, 48), QImage::Format_ARGB32_Premultiplied);
    aside.fill(Qt::transparent);
    QPainter p(&aside);
    p.setFont(QApplication::font("QLabel"));
    // The status line's own texts, the account set's name (the product title until the settings
    // give another) and the letters and digits operators' names are mostly written in.
    p.drawText(aside.rect(), Qt::AlignLeft,
               QStringLiteral("操作员：当前帐套:按F2键锁定屏幕") + HelpPaneText() +
                   Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + Product().makerShortName +
                   QStringLiteral("软件") + Product().productTitle +
                   QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"));
    drawTitle(p, aside.rect());
    // The top bar's and the left column's backdrops, drawn at each size the window takes, once
    // small: the drawing itself is ready when the first paint draws them at their size.
    p.drawPixmap(0, 0, TopBarPicture(QSize(64, 48)));
    p.drawPixmap(0, 0, LeftColumnPicture(QSize(16, 48)));
}

TF_MainForm::TF_MainForm(QWidget* parent) : QMainWindow(parent), ui(new Ui::TF_MainForm) {
    Q_INIT_RESOURCE(menupictures);
    // The pictures of the first panel are decoded aside while the login runs; the first paint
    // takes them as they are (the "bg" picture tiled over the client area among them).
    ReadFirstMenuPicturesAhead(1);
    ui->setupUi(this);
    ui->centralwidget->setStyleSheet(QString::fromLatin1(kPictureButtonSheet));
    setWindowTitle(StartCaption());

    Timer1.setObjectName("Timer1");
    Timer1.setSingleShot(true);
    TimerBackUp.setObjectName("TimerBackUp");
    TimerMarquee.setObjectName("TimerMarquee");
    TimerMarquee.setInterval(100);
    ConnectGuarded(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    ConnectGuarded(&TimerBackUp, &QTimer::timeout, this, [this] { TimerBackUpTimer(); });
    // The backup window switches the timer when its settings change.
    SetBackupTimerControl([this](int ms) {
        if (ms > 0)
            TimerBackUp.start(ms);
        else
            TimerBackUp.stop();
    });
    ConnectGuarded(&TimerMarquee, &QTimer::timeout, this, [this] { TimerMarqueeTimer(); });
    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, this, [this] {
        ui->RzClockStatus1->setText(Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    });

    ui->centralwidget->setAutoFillBackground(false);
    ui->topBar->installEventFilter(this);
    ui->leftColumn->installEventFilter(this);
    ui->labelTX->installEventFilter(this);
    ui->labelTX->setCursor(Qt::PointingHandCursor);
    ui->labelTX->setStyleSheet(
        QStringLiteral("color: #c0392b; font-weight: bold; text-decoration: underline;"));
    ui->panelMarQueen->setStyleSheet(
        QStringLiteral("QFrame#panelMarQueen { background: rgba(255,255,255,225); border: 1px solid #9fb8d8;"
                       " border-radius: 4px; }"));
    ui->RzStatusPane_Help->installEventFilter(this);
    ui->RzStatusPane_Help->setCursor(Qt::PointingHandCursor);
    // The help pane is never narrower than its text and fills what the others leave.
    ui->RzStatusPane_Help->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    ui->statusFrame->setStyleSheet(
        QStringLiteral("QFrame#statusFrame { background: #e3eaf3; border-top: 1px solid #b4c4d8; }"
                       "QFrame#statusFrame QLabel { color: #1f3550; padding: 1px 6px; }"));
    // The account pane yields on a narrow screen: the others keep their whole text and it shows what
    // fits of its own (the whole of it in its tip).
    ui->RzStatusPane_Rj->setMinimumWidth(1);
    showAccountPane(Product().makerShortName + QStringLiteral("软件"));
    ui->RzClockStatus1->setMinimumWidth(150);

    buildMenu();
    RegisterShellWindows();
    // The form sees the keys before the control that has the focus.
    qApp->installEventFilter(this);
}

TF_MainForm::~TF_MainForm() {
    SetBackupTimerControl(nullptr);
    delete ui;
}

QToolButton* TF_MainForm::makeButton(const MenuEntry& e, QWidget* parent) {
    auto* b = parent->findChild<QToolButton*>(e.name);
    if (!b) {
        b = new QToolButton(parent);
        b->setObjectName(e.name);
    }
    b->setProperty("picture", true);
    b->setToolTip(e.caption);
    b->setAccessibleName(e.caption);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(MenuButtonIcon(e));
    b->setIconSize(MenuButtonSize(e));
    b->setFixedSize(MenuButtonSize(e));
    const QString name = e.name;
    ConnectGuarded(b, &QToolButton::clicked, this, [this, name] { MenuButtonClick(name); });
    return b;
}

void TF_MainForm::buildMenu() {
    for (const MenuEntry* e : MenuEntriesOf(kTopBar))
        makeButton(*e, ui->topBar);

    // Left column: the panel buttons, one of them checked.
    for (const MenuPanelDef& p : MenuPanels()) {
        auto* b = ui->leftColumn->findChild<QToolButton*>(p.button);
        // Lit under the mouse and while checked.
        b->setIcon(MenuPanelButtonIcon(p));
        b->setIconSize(kPanelButtonSize);
        b->setFixedSize(kPanelButtonSize);
        b->setCheckable(true);
        b->setProperty("picture", true);
        b->setCursor(Qt::PointingHandCursor);
        const int number = p.number;
        ConnectGuarded(b, &QToolButton::clicked, this, [this, number] {
            switch (number) {
            case 1:
                menu1_btnClick();
                break;
            case 2:
                menu2_btnClick();
                break;
            case 3:
                menu3_btnClick();
                break;
            case 4:
                menu4_btnClick();
                break;
            case 5:
                menu5_btnClick();
                break;
            case 6:
                menu6_btnClick();
                break;
            case 7:
                menu7_btnClick();
                break;
            case 8:
                menu8_btnClick();
                break;
            }
        });
    }

    for (int panel = 1; panel <= 8; ++panel)
        buildPanel(panel);

    // The two pop-up menus.
    auto buildPopup = [this](int place, const QString& name) {
        auto* menu = new QMenu(this);
        menu->setObjectName(name);
        for (const MenuEntry* e : MenuEntriesOf(place)) {
            QAction* a = menu->addAction(e->caption);
            a->setObjectName(e->name);
            a->setVisible(!(e->flags & kHidden));
            const QString item = e->name;
            ConnectGuarded(a, &QAction::triggered, this, [this, item] { MenuButtonClick(item); });
        }
        return menu;
    };
    m_repairMenu = buildPopup(kRepairMenu, QStringLiteral("PopupMenu_Wx"));
    m_posMenu = buildPopup(kPosMenu, QStringLiteral("PopupMenu_Pos"));
}

void TF_MainForm::buildPanel(int panel) {
    const QString n = QString::number(panel);
    auto* centre = findChild<QWidget*>(QStringLiteral("pnl_Menu%1_Center").arg(n));
    auto* right = findChild<QWidget*>(QStringLiteral("pnl_Menu%1_Right").arg(n));
    auto* rightLayout = qobject_cast<QVBoxLayout*>(right->layout());
    QList<const MenuEntry*> shortcuts;
    const MenuEntry* stock = nullptr;
    for (const MenuEntry* e : MenuEntriesOf(panel)) {
        if (e->flags & kStockPicture) {
            stock = e;
        } else if (e->flags & kShortcut) {
            shortcuts << e;
        } else {
            QToolButton* b = makeButton(*e, centre);
            b->move(MenuCellRect(e->row, e->col).topLeft());
            b->raise();
        }
    }
    if (stock) rightLayout->addWidget(makeButton(*stock, right));
    rightLayout->addSpacing(10);
    std::sort(shortcuts.begin(), shortcuts.end(), [](auto* a, auto* b) { return a->row < b->row; });
    for (const MenuEntry* e : shortcuts) {
        QToolButton* b = makeButton(*e, right);
        rightLayout->addWidget(b);
        if (e->flags & kHidden) b->hide();
    }
    rightLayout->addStretch();
    // The panel's picture and its column sit together in the middle, aligned at the top.
    auto* frameLayout =
        static_cast<QHBoxLayout*>(findChild<QFrame*>(QStringLiteral("RzPanel_Menu%1").arg(n))->layout());
    frameLayout->insertStretch(0);
    frameLayout->addStretch();
    frameLayout->setAlignment(centre, Qt::AlignTop);
    frameLayout->setAlignment(right, Qt::AlignTop);
    // The centre picture is as large as the panel's grid of buttons.
    centre->setFixedSize(PanelGrid(panel).size);
    for (QLabel* picture : centre->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        picture->setGeometry(QRect(QPoint(0, 0), centre->size()));

    auto* img = findChild<QLabel*>(QStringLiteral("img_Menu%1_Center").arg(n));
    // Read from its resource when the panel is first shown.
    SetPanelCenterPictureWhenShown(img, panel, false);
    img->lower();
    if (auto* img2 = findChild<QLabel*>(QStringLiteral("img_Menu%1_Center2").arg(n))) {
        SetPanelCenterPictureWhenShown(img2, panel, true);
        img2->lower();
        img2->hide();
    }
    findChild<QFrame*>(QStringLiteral("RzPanel_Menu%1").arg(n))->hide();
}

// ---- Life of the window -------------------------------------------------------------------------

bool TF_MainForm::FormShow() {
    // The purchase panel starts with its alternative picture and without the warehousing button;
    // the first activation finishes it from the settings.
    ui->img_Menu1_Center->hide();
    ui->img_Menu1_Center2->show();
    findChild<QToolButton*>("btn_Menu1_Btn6")->hide();
    setWindowTitle(StartCaption());
    showAccountPane(Product().makerShortName + QStringLiteral("软件"));
    // The look before anyone has logged in (the start-up has put it on already; the same sheet is
    // not set again).
    Guard([] { WindowRegistry::get<TF_Skin>().setStartSkin(); });
    session().ModuleCode.clear();
    WindowRegistry::showModal<TF_Login>();
    if (EndRequested() || session().LoginDoneFlag != QLatin1String("1")) return false;
    refreshStatusPanes();
    Timer1.start(200);
    return true;
}

void TF_MainForm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // The activation runs once each time the window comes up, not when a dialog it opened closes.
    if (!m_activated) {
        m_activated = true;
        m_clock.start();
        ui->RzClockStatus1->setText(Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        Guard([this] { FormActivate(); });
    }
}

void TF_MainForm::hideEvent(QHideEvent* e) {
    QMainWindow::hideEvent(e);
    if (!isMinimized()) m_activated = false;
}

void TF_MainForm::FormActivate() {
    LoadSystemParams();
    // The account-set title comes with the settings, which the first login runs before loading.
    refreshStatusPanes();
    ui->RzStatusPane_Help->setText(HelpPaneText());
    session().NewWindowDateFlag.clear();
    session().ReturnSourceDocNo.clear();
    InitMonthStockRows(Today().left(7));
    setWindowTitle(MainCaption(CompanyShortName()));
    if (const int ms = BackupTimerInterval(); ms > 0)
        TimerBackUp.start(ms);
    else
        TimerBackUp.stop();
    setTXMarQueen();
    menu1_btnClick();
}

void TF_MainForm::refreshStatusPanes() {
    ui->RzStatusPane_Admin->setText(QStringLiteral("操作员：") + session().CurOperName);
    showAccountPane(QStringLiteral("当前帐套:") + session().CurAccountName);
}

void TF_MainForm::showAccountPane(const QString& text) {
    m_accountPane = text;
    fitAccountPane();
}

void TF_MainForm::fitAccountPane() {
    QLabel* pane = ui->RzStatusPane_Rj;
    QString shown = m_accountPane;
    // Laid out only once shown: before that the line's width says nothing.
    if (isVisible()) {
        int room = ui->statusFrame->contentsRect().width();
        const QMargins m = ui->statusLayout->contentsMargins();
        room -= m.left() + m.right() + 4 * ui->statusLayout->spacing();
        for (QLabel* l : {ui->RzStatusPane_Admin, ui->RzClockStatus1, ui->RzStatusPane_Help, ui->RzStatusPane_Btns})
            room -= l->sizeHint().width();
        // The pane's frame and padding around its text.
        room -= pane->sizeHint().width() - pane->fontMetrics().horizontalAdvance(pane->text());
        if (pane->fontMetrics().horizontalAdvance(shown) > room)
            shown = pane->fontMetrics().elidedText(shown, Qt::ElideRight, std::max(room, 0));
    }
    pane->setText(shown);
    pane->setToolTip(shown == m_accountPane ? QString() : m_accountPane);
}

void TF_MainForm::Timer1Timer() {
    Timer1.stop();
    if (TipOfDayAtStart()) WindowRegistry::showModal<TF_Mryt>();
    if (RemindersAtStart()) OpenMenuWindow(QStringLiteral("TF_Sjtx"));
}

void TF_MainForm::TimerBackUpTimer() {
    RunBackupDatabase();
}

// ---- Reminder ticker ----------------------------------------------------------------------------

void TF_MainForm::setTXMarQueen() {
    TimerMarquee.stop();
    ui->labelTX->clear();
    ui->labelTX->setProperty("reminderId", QString());
    ui->labelTX->setToolTip(QString());
    const auto reminder = TodayReminder();
    if (!reminder) return;
    if (isVisible() && isMaximized() && width() < 1024) {
        showNormal();
        showMaximized();
    }
    ui->labelTX->setText(TickerText(reminder->note));
    ui->labelTX->setProperty("reminderId", reminder->id);
    ui->labelTX->setToolTip(reminder->note.left(120));
    ui->labelTX->adjustSize();
    placeTicker();
    ui->labelTX->move(ui->panelMarQueen->width() - 2,
                      (ui->panelMarQueen->height() - ui->labelTX->height()) / 2);
    TimerMarquee.start(100);
}

void TF_MainForm::placeTicker() {
    const TickerPlace place = TickerGeometry(width());
    ui->panelMarQueen->setFixedWidth(place.width);
    // Where a place is given, the space after the ticker puts its left edge there.
    if (place.x >= 0) {
        const int tail =
            std::max(0, width() - place.x - place.width - ui->topLayout->contentsMargins().right());
        ui->topBarTail->setFixedWidth(tail);
    } else {
        ui->topBarTail->setFixedWidth(252);
    }
}

void TF_MainForm::TimerMarqueeTimer() {
    QLabel* l = ui->labelTX;
    l->move(TickerStep(l->x(), l->width(), ui->panelMarQueen->width()), l->y());
}

void TF_MainForm::labelTXClick() {
    const QString id = ui->labelTX->property("reminderId").toString();
    if (id.isEmpty()) return;
    session().PickedKey = id;
    OpenMenuWindow(QStringLiteral("TF_Sjtx_Tx"));
    session().PickedKey.clear();
}

void TF_MainForm::RzStatusPane_HelpClick() {
    OpenWithDesktop(QUrl(Product().webAddress));
}

// ---- Menu ---------------------------------------------------------------------------------------

void TF_MainForm::dispMsg(const QString& operation) {
    ShowInfo(MenuNoRightText(operation));
}

void TF_MainForm::MenuButtonClick(const QString& name) {
    const MenuEntry* e = ResolveMenuEntry(name);
    if (!e) return;
    switch (e->action) {
    case MenuAction::Panel:
        showPanel(e->name.mid(4, 1).toInt());
        return;
    case MenuAction::ChangeOper:
        btn_HbglClick();
        return;
    case MenuAction::RepairPopup:
        if (auto* b = findChild<QWidget*>(e->name)) m_repairMenu->popup(b->mapToGlobal(QPoint(0, 58)));
        return;
    case MenuAction::PosPopup:
        if (auto* b = findChild<QWidget*>(e->name)) m_posMenu->popup(b->mapToGlobal(QPoint(-35, 78)));
        return;
    case MenuAction::Exit:
        close();
        return;
    case MenuAction::SameAs: // resolved above
    case MenuAction::Open:
        break;
    }
    if (e->checksRight() && !HasRight(e->column, e->position)) {
        dispMsg(e->refusal);
        return;
    }
    if (!IsMenuWindowRegistered(e->window)) return;
    if (e->flags & kNewDocToday) session().NewWindowDateFlag = QStringLiteral("0");
    OpenMenuWindow(e->window);
}

void TF_MainForm::btn_HbglClick() {
    session().ModuleCode = QStringLiteral("hb");
    WindowRegistry::showModal<TF_Login>();
    session().ModuleCode.clear();
    if (EndRequested()) return;
    refreshStatusPanes();
    LoadSystemParams();
}

void TF_MainForm::showPanel(int panel) {
    if (!FindMenuPanel(panel)) return;
    // The panel's optional parts first, then the panel itself alone.
    const PanelVariant v = PanelOptions(panel);
    for (const QString& name : v.hidden)
        if (auto* w = findChild<QWidget*>(name)) w->hide();
    for (const QString& name : v.shown)
        if (auto* w = findChild<QWidget*>(name)) w->show();
    for (const MenuPanelDef& p : MenuPanels()) {
        const bool on = p.number == panel;
        findChild<QWidget*>(p.panel)->setVisible(on);
        findChild<QToolButton*>(p.button)->setChecked(on);
    }
    m_panel = panel;
}

void TF_MainForm::menu1_btnClick() {
    showPanel(1);
}
void TF_MainForm::menu2_btnClick() {
    showPanel(2);
}
void TF_MainForm::menu3_btnClick() {
    showPanel(3);
}
void TF_MainForm::menu4_btnClick() {
    showPanel(4);
}
void TF_MainForm::menu5_btnClick() {
    showPanel(5);
}
void TF_MainForm::menu6_btnClick() {
    showPanel(6);
}
void TF_MainForm::menu7_btnClick() {
    showPanel(7);
}
void TF_MainForm::menu8_btnClick() {
    showPanel(8);
}

// ---- Keys, painting and the end -----------------------------------------------------------------

bool TF_MainForm::FormKeyDown(int key) {
    switch (key) {
    case Qt::Key_F2:
        WindowRegistry::showModal<TF_Xtsd>();
        return true;
    case Qt::Key_F1:
        OpenWithDesktop(QUrl::fromLocalFile(ProgramPath(QStringLiteral("readme.htm"))));
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        return false;
    }
}

bool TF_MainForm::eventFilter(QObject* o, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress:
        if (auto* w = qobject_cast<QWidget*>(o); w && w->window() == this) {
            bool handled = false;
            const int key = static_cast<QKeyEvent*>(e)->key();
            Guard([&] { handled = FormKeyDown(key); });
            if (handled) return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (o == ui->labelTX) {
            Guard([this] { labelTXClick(); });
            return true;
        }
        if (o == ui->RzStatusPane_Help) {
            Guard([this] { RzStatusPane_HelpClick(); });
            return true;
        }
        break;
    case QEvent::Paint:
        if (o == ui->topBar || o == ui->leftColumn) {
            auto* w = static_cast<QWidget*>(o);
            QPainter p(w);
            // Drawn once for each size the bar or the column takes, not at every paint.
            QPixmap& picture = o == ui->topBar ? m_topBarPicture : m_leftColumnPicture;
            if (picture.size() != w->size())
                picture = o == ui->topBar ? TopBarPicture(w->size()) : LeftColumnPicture(w->size());
            p.drawPixmap(0, 0, picture);
            // The product title sits in the space after the ticker.
            if (o == ui->topBar) drawTitle(p, ui->topBarTail->geometry());
            return true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(o, e);
}

void TF_MainForm::paintEvent(QPaintEvent*) {
    // The background picture is tiled from the top-left corner over the whole client area.
    QPainter p(this);
    if (m_bg.isNull()) m_bg = MenuBackgroundTile();
    for (int y = 0; y < height(); y += m_bg.height())
        for (int x = 0; x < width(); x += m_bg.width())
            p.drawPixmap(x, y, m_bg);
}

void TF_MainForm::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    fitAccountPane();
    if (!ui->labelTX->text().isEmpty()) placeTicker();
}

bool TF_MainForm::FormClose() {
    if (!AskYesNo(QStringLiteral("是否要退出系统？"))) return false;
    WriteExitLog();
    if (BackupOnExit()) Guard([] { RunBackupDatabase(); });
    EndProgram(0);
    return true;
}

void TF_MainForm::closeEvent(QCloseEvent* e) {
    bool closing = false;
    Guard([&] { closing = FormClose(); });
    if (closing)
        e->accept();
    else
        e->ignore();
}
