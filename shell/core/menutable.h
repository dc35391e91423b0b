#pragma once
// The main window's menu as data: every button of the top bar, the left column and the eight panels,
// and every item of its two pop-up menus, with the window it opens, the right it checks and the
// operation text of its refusal. The main window builds its buttons from this table.
#include <QList>
#include <QString>
#include <QStringList>

// Where an entry lives.
enum MenuPlace {
    kTopBar = 0,
    // 1..8: the panels RzPanel_Menu1 .. RzPanel_Menu8
    kPosMenu = 9,    // PopupMenu_Pos of the statistics panel
    kRepairMenu = 10 // PopupMenu_Wx of the top bar
};

// What the main window does besides (or instead of) opening a window.
enum class MenuAction {
    Open,        // check the right (when there is one), then open the window
    SameAs,      // run another entry's handler exactly
    Panel,       // one of the eight panel buttons
    ChangeOper,  // the change of operator
    RepairPopup, // pops up the repair menu
    PosPopup,    // pops up the point-of-sale report menu
    Exit,        // closes the main window (the exit question)
};

// The small picture drawn on a button.
enum class MenuGlyph {
    None,
    Purchase,
    PurchaseReturn,
    Sale,
    SaleReturn,
    Ledger,
    Query,
    Stock,
    Warehousing,
    Outbound,
    Express,
    Transfer,
    Split,
    Loss,
    Stocktake,
    Alarm,
    Serial,
    Cost,
    Goods,
    Supplier,
    Customer,
    Warehouse,
    Employee,
    Skin,
    Rebate,
    PriceProtect,
    Receivable,
    Payable,
    Invoice,
    Chart,
    Rank,
    Analysis,
    Pos,
    Payment,
    Summary,
    Contract,
    Salesman,
    Quote,
    Lend,
    AverageCost,
    Expense,
    Cash,
    Asset,
    Report,
    Operator,
    Settings,
    Maintenance,
    Gift,
    Note,
    ChangeOper,
    Repair,
    Member,
    Help,
    Exit,
    DocQuery
};

enum MenuFlag : unsigned {
    kNoFlag = 0,
    kNewDocToday = 1, // the window's new document is dated today (NewWindowDateFlag "0")
    kHidden = 2,      // built but never shown
    kShortcut = 4,    // the panel's right-hand column
    kStockPicture = 8 // the panel's clickable warehouse picture
};

struct MenuEntry {
    QString name;    // objectName of the button or menu item
    int place = 0;   // MenuPlace, or the panel number 1..8
    QString caption; // the caption its picture carries (or the menu item's text)
    MenuAction action = MenuAction::Open;
    QString window; // window class it opens ("" for none)
    QString column; // role column of its right ("" for no right check)
    int position = 0;
    QString refusal; // operation text of the refusal, ending in "！"
    QString sameAs;  // for SameAs: the entry whose handler it runs
    MenuGlyph glyph = MenuGlyph::None;
    int row = -1, col = -1; // grid cell on the panel's centre picture (or order in its column)
    unsigned flags = kNoFlag;

    bool checksRight() const { return !column.isEmpty(); }
};

struct MenuPanelDef {
    int number;      // 1..8
    QString button;  // menu1_btn ...
    QString panel;   // RzPanel_Menu1 ...
    QString caption; // group caption
    MenuGlyph glyph;
};

const QList<MenuEntry>& MenuTable();
// The eight panels in the left column's order (1, 2, 3, 7, 8, 4, 5, 6).
const QList<MenuPanelDef>& MenuPanels();
const MenuPanelDef* FindMenuPanel(int number);
const MenuEntry* FindMenuEntry(const QString& name);
// Follows SameAs to the entry whose handler really runs (the entry itself otherwise).
const MenuEntry* ResolveMenuEntry(const QString& name);
// Entries of one place in table order.
QList<const MenuEntry*> MenuEntriesOf(int place);

// What a panel button shows and hides, decided by the settings cache.
struct PanelVariant {
    bool alternativePicture = false; // img_MenuN_Center2 in place of img_MenuN_Center
    QStringList shown;
    QStringList hidden;
};
PanelVariant PanelOptions(int panel);
// Whether the panel has an alternative centre picture at all (panels 1, 2 and 8), and the buttons
// that are shown only with the main picture (the alternative one has no place for them).
bool PanelHasAlternativePicture(int panel);
QStringList PanelOptionalButtons(int panel);
// The document-flow panels draw arrows from button to button.
bool PanelShowsFlow(int panel);
