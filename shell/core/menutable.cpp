/*
 * Holds the back office menu as one constant list and answers questions about it by name, by place
 * and by panel. The list is built on the first call of MenuTable, and the lookups return pointers
 * into it, so it must not be copied or rebuilt behind them. Entries refer to one another by name:
 * a SameAs entry borrows the behaviour of another, and ResolveMenuEntry follows the names to the
 * entry that has an action of its own. PanelOptions stands apart, since it reads the system
 * parameters on each call and tells which buttons and pictures to swap.
 */
#include "menutable.h"
#include "settingscache.h"

namespace {
using G = MenuGlyph;

// The common builder: the other three call it and then change what differs. Column and position
// name the right to check, and refusal is the text that goes with it. Row and col stay at -1 for
// entries without a grid cell, such as those of the popup menus.
MenuEntry open(const char* name, int place, const char* caption, const char* window, const char* column,
               int position, const char* refusal, G glyph, int row = -1, int col = -1,
               unsigned flags = kNoFlag) {
    MenuEntry e;
    e.name = QString::fromLatin1(name);
    e.place = place;
    // Captions and refusals are Chinese and need fromUtf8; fromLatin1 would turn each byte into a
    // character of its own. Names, windows and columns are plain ASCII.
    e.caption = QString::fromUtf8(caption);
    e.action = MenuAction::Open;
    e.window = QString::fromLatin1(window);
    e.column = QString::fromLatin1(column);
    e.position = position;
    e.refusal = QString::fromUtf8(refusal);
    e.glyph = glyph;
    e.row = row;
    e.col = col;
    e.flags = flags;
    return e;
}

// A window opened without a right check.
MenuEntry unchecked(const char* name, int place, const char* caption, const char* window, G glyph,
                    int row = -1, int col = -1, unsigned flags = kNoFlag) {
    // The empty column and position 0 are all that sets such an entry apart from one with a right;
    // the action is Open in both cases.
    return open(name, place, caption, window, "", 0, "", glyph, row, col, flags);
}

// Keeps its own caption, glyph and cell but takes window and right from the entry named in sameAs.
// The name is looked up only when resolved, so an entry may point to one further down:
// btn_Menu1_Right1 on panel 1 refers to btn_Menu6_Btn1 on panel 6.
MenuEntry same(const char* name, int place, const char* caption, const char* sameAs, G glyph, int row = -1,
               int col = -1, unsigned flags = kNoFlag) {
    MenuEntry e = open(name, place, caption, "", "", 0, "", glyph, row, col, flags);
    e.action = MenuAction::SameAs;
    e.sameAs = QString::fromLatin1(sameAs);
    return e;
}

// For entries whose action says everything, such as Exit or Panel. Window and right stay empty, so
// nothing is left to check by column.
MenuEntry act(const char* name, int place, const char* caption, MenuAction action, G glyph, int row = -1,
              int col = -1, unsigned flags = kNoFlag) {
    MenuEntry e = open(name, place, caption, "", "", 0, "", glyph, row, col, flags);
    e.action = action;
    return e;
}

// Cells are counted separately for the main buttons, the shortcuts and the stock picture. On panel
// 1 btn_Menu1_Btn1, btn_Menu1_Right1 and img_Menu1_Cangku all sit at 0, 0, and only these flags
// tell them apart. Flags are bits and can be joined, as in R | kHidden.
constexpr unsigned R = kShortcut;
constexpr unsigned P = kStockPicture;

// The order counts: MenuEntriesOf returns entries in this sequence, and FindMenuEntry stops at the
// first match, so a repeated name would hide the later entry. The right belongs to the entry and
// not to the window: TF_Kccx is opened with cggl 5 from panel 1 but with kcgl 6 from panel 3. The
// target of a SameAs entry therefore also decides which right applies.
QList<MenuEntry> buildTable() {
    // Two pairs of main buttons share a cell: btn_Menu2_Btn2 with btn_Menu2_Btn7, and
    // btn_Menu4_Btn5 with btn_Menu4_BtnC. PanelOptions shows one of each pair and hides the other,
    // so a change to one cell has to be made to its partner as well.
    QList<MenuEntry> t;
    // Top bar, left to right.
    t << unchecked("btn_Bqjl", kTopBar, "便签记录", "TF_Bqjl", G::Note, 0, 0)
      << act("btn_Hbgl", kTopBar, "更换操作员", MenuAction::ChangeOper, G::ChangeOper, 0, 1)
      << open("btn_Djcx", kTopBar, "单据查询", "TF_Djcx", "rcgl", 14, "串号单据查询！", G::DocQuery, 0, 2)
      << act("btn_Kcgl", kTopBar, "维修管理", MenuAction::RepairPopup, G::Repair, 0, 3)
      << open("btn_Hygl", kTopBar, "会员管理", "TF_Hygl", "qtcz", 10, "会员管理！", G::Member, 0, 4)
      << unchecked("btn_Rjbz", kTopBar, "软件帮助", "TF_Rjbz", G::Help, 0, 5)
      << act("btn_Tcxt", kTopBar, "退出系统", MenuAction::Exit, G::Exit, 0, 6);
    // The repair menu of the top bar.
    t << open("btnRShwx", kRepairMenu, "售后维修(&Y)", "TF_Sjwx", "rcgl", 12, "维修管理！", G::Repair)
      << open("btnRZywx", kRepairMenu, "专业维修(&Z)", "TF_Wxgl", "rcgl", 12, "维修管理！", G::Repair);

    // Left column.
    t << act("menu1_btn", kTopBar, "采购管理", MenuAction::Panel, G::Purchase)
      << act("menu2_btn", kTopBar, "销售管理", MenuAction::Panel, G::Sale)
      << act("menu3_btn", kTopBar, "库存管理", MenuAction::Panel, G::Stock)
      << act("menu7_btn", kTopBar, "价保返利", MenuAction::Panel, G::Rebate)
      << act("menu8_btn", kTopBar, "往来帐款", MenuAction::Panel, G::Receivable)
      << act("menu4_btn", kTopBar, "统计报表", MenuAction::Panel, G::Chart)
      << act("menu5_btn", kTopBar, "日常管理", MenuAction::Panel, G::Contract)
      << act("menu6_btn", kTopBar, "其它操作", MenuAction::Panel, G::Settings);

    // Panel 1, purchase.
    t << open("btn_Menu1_Btn1", 1, "采购进货", "TF_Cgjh", "cggl", 1, "采购进货！", G::Purchase, 0, 0,
              kNewDocToday)
      << open("btn_Menu1_Btn6", 1, "商品入库", "TF_Cgrk", "cggl", 8, "商品入库！", G::Warehousing, 0, 1)
      << open("btn_Menu1_Btn3", 1, "往来账务", "TF_WlzwGhs", "cggl", 3, "往来账务！", G::Ledger, 0, 2)
      << open("btn_Menu1_Btn2", 1, "采购退货", "TF_Cgth", "cggl", 2, "采购退货！", G::PurchaseReturn, 1, 0)
      << open("btn_Menu1_Btn4", 1, "进退货查询", "TF_Jthcx", "cggl", 4, "进退货查询！", G::Query, 1, 1)
      << open("btn_Menu1_Btn5", 1, "当前库存查询", "TF_Kccx", "cggl", 5, "当前库存查询！", G::Stock, 1, 2)
      << same("img_Menu1_Cangku", 1, "当前库存", "btn_Menu1_Btn5", G::Warehouse, 0, 0, P)
      << same("btn_Menu1_Right1", 1, "商品信息", "btn_Menu6_Btn1", G::Goods, 0, 0, R)
      << same("btn_Menu1_Right2", 1, "供货商信息", "btn_Menu6_Btn2", G::Supplier, 1, 0, R)
      << same("btn_Menu1_Right3", 1, "仓库管理", "btn_Menu6_Btn5", G::Warehouse, 2, 0, R)
      << same("btn_Menu1_Right4", 1, "员工信息", "btn_Menu6_Btn7", G::Employee, 3, 0, R)
      << unchecked("btn_Menu1_Right5", 1, "更换皮肤", "TF_Skin", G::Skin, 4, 0, R);

    // Panel 2, sales.
    t << open("btn_Menu2_Btn1", 2, "商品销售", "TF_Spxs", "xsgl", 1, "商品销售！", G::Sale, 0, 0,
              kNewDocToday)
      << open("btn_Menu2_Btn3", 2, "商品出库", "TF_Spck", "xsgl", 6, "商品出库！", G::Outbound, 0, 1)
      << open("btn_Menu2_Btn5", 2, "往来账务", "TF_WlzwKh", "xsgl", 3, "往来账务！", G::Ledger, 0, 2)
      << open("btn_Menu2_Btn4", 2, "顾客退货", "TF_Xsth", "xsgl", 2, "顾客退货！", G::SaleReturn, 1, 0)
      << open("btn_Menu2_Btn6", 2, "销售退货查询", "TF_Xsdjcx", "xsgl", 4, "销售退货查询！", G::Query, 1, 1)
      << open("btn_Menu2_Btn2", 2, "快递单打印", "TF_Kdddy", "xsgl", 10, "快递打印！", G::Express, 1, 2)
      << same("btn_Menu2_Btn7", 2, "当前库存查询", "img_Menu2_Cangku", G::Stock, 1, 2)
      << open("img_Menu2_Cangku", 2, "当前库存", "TF_Kccx", "xsgl", 5, "当前库存查询！", G::Warehouse, 0, 0,
              P)
      << same("btn_Menu2_Right1", 2, "商品信息", "btn_Menu6_Btn1", G::Goods, 0, 0, R)
      << same("btn_Menu2_Right2", 2, "客户信息", "btn_Menu6_Btn6", G::Customer, 1, 0, R)
      << same("btn_Menu2_Right3", 2, "仓库管理", "btn_Menu6_Btn5", G::Warehouse, 2, 0, R)
      << same("btn_Menu2_Right4", 2, "员工信息", "btn_Menu6_Btn7", G::Employee, 3, 0, R)
      << same("btn_Menu2_Right5", 2, "更换皮肤", "btn_Menu1_Right5", G::Skin, 4, 0, R);

    // Panel 3, stock.
    t << open("btn_Menu3_Btn1", 3, "库存调拨", "TF_Kcdb", "kcgl", 1, "库存调拨！", G::Transfer, 0, 0)
      << open("btn_Menu3_Btn4", 3, "库存盘点", "TF_Kcpd", "kcgl", 2, "库存盘点！", G::Stocktake, 0, 1)
      << open("btn_Menu3_Btn3", 3, "商品报损/报溢", "TF_Bsby", "kcgl", 3, "报损报溢！", G::Loss, 0, 2)
      << open("btn_Menu3_Btn2", 3, "商品拆分捆绑", "TF_Cfkb", "kcgl", 5, "拆分、捆绑！", G::Split, 0, 3)
      << open("btn_Menu3_Btn7", 3, "串号更换", "TF_Chwh", "kcgl", 8, "串号更换！", G::Serial, 1, 0)
      << open("btn_Menu3_Btn6", 3, "库存报警查询", "TF_Kcbj", "kcgl", 4, "库存报警查询！", G::Alarm, 1, 1)
      << open("btn_Menu3_Btn5", 3, "当前库存查询", "TF_Kccx", "kcgl", 6, "库存商品变动查询！", G::Stock, 1, 2)
      << same("img_Menu3_Cangku", 3, "当前库存", "btn_Menu3_Btn5", G::Warehouse, 0, 0, P)
      << same("btn_Menu3_Right1", 3, "商品信息", "btn_Menu6_Btn1", G::Goods, 0, 0, R)
      << same("btn_Menu3_Right2", 3, "仓库管理", "btn_Menu6_Btn5", G::Warehouse, 1, 0, R)
      << open("btn_Menu3_Right3", 3, "库存成本统计", "TF_Kccb", "kcgl", 7, "库存成本统计！", G::Cost, 2, 0, R)
      << same("btn_Menu3_Right4", 3, "更换皮肤", "btn_Menu1_Right5", G::Skin, 3, 0, R);

    // Panel 7, price protection and rebates.
    t << open("btn_Menu7_Btn1", 7, "供货商价保单", "TF_Ghsjb", "jbfl", 1, "供货商价保！", G::PriceProtect, 0,
              0)
      << open("btn_Menu7_Btn2", 7, "供货商返利", "TF_Ghsfl", "jbfl", 2, "供货商返利！", G::Rebate, 0, 1)
      << open("btn_Menu7_Btn3", 7, "供货商价保、返利查询", "TF_Ghsjbflcx", "jbfl", 3, "供货商价保返利查询！",
              G::Query, 0, 2)
      << open("btn_Menu7_Btn4", 7, "客户价保单", "TF_Khjb", "jbfl", 4, "客户价保！", G::PriceProtect, 1, 0)
      << open("btn_Menu7_Btn5", 7, "客户返利", "TF_Khfl", "jbfl", 5, "客户返利！", G::Rebate, 1, 1)
      << open("btn_Menu7_Btn6", 7, "客户价保、返利查询", "TF_Khjbflcx", "jbfl", 6, "客户价保返利查询！",
              G::Query, 1, 2)
      << open("img_Menu7_Cangku", 7, "当前库存", "TF_Kccx", "jbfl", 7, "库存变动查询！", G::Warehouse, 0, 0,
              P)
      << same("btn_Menu7_Right1", 7, "商品信息", "btn_Menu4_Right1", G::Goods, 0, 0, R)
      << same("btn_Menu7_Right3", 7, "供货商信息", "btn_Menu4_Right2", G::Supplier, 1, 0, R)
      << same("btn_Menu7_Right4", 7, "客户信息", "btn_Menu4_Right3", G::Customer, 2, 0, R)
      << same("btn_Menu7_Right5", 7, "更换皮肤", "btn_Menu4_Right4", G::Skin, 3, 0, R);

    // Panel 8, current accounts.
    t << open("btn_Menu8_Btn1", 8, "应收款登记", "TF_Yskdj", "wlzk", 1, "应收登记！", G::Receivable, 0, 0)
      << open("btn_Menu8_Btn2", 8, "收款登记", "TF_Ysksk", "wlzk", 2, "收款登记！", G::Cash, 0, 1)
      << open("btn_Menu8_Btn3", 8, "应收款管理", "TF_Yskgl", "wlzk", 3, "应收帐表！", G::Ledger, 0, 2)
      << open("btn_Menu8_Btn7", 8, "进货发票管理", "TF_Fpcg", "wlzk", 12, "进货发票！", G::Invoice, 0, 3)
      << open("btn_Menu8_Btn4", 8, "应付款登记", "TF_Yfkdj", "wlzk", 4, "应付登记！", G::Payable, 1, 0)
      << open("btn_Menu8_Btn5", 8, "付款登记", "TF_Yfkfk", "wlzk", 5, "付款登记！", G::Payment, 1, 1)
      << open("btn_Menu8_Btn6", 8, "应付款管理", "TF_Yfkgl", "wlzk", 6, "应付帐表！", G::Ledger, 1, 2)
      << open("btn_Menu8_Btn8", 8, "销售发票管理", "TF_Fpxs", "wlzk", 13, "销售发票！", G::Invoice, 1, 3)
      << same("img_Menu8_Cangku", 8, "当前库存", "btn_Menu3_Btn5", G::Warehouse, 0, 0, P)
      << same("btn_Menu8_Right1", 8, "费用及收入", "btn_Menu5_Right1", G::Expense, 0, 0, R)
      << same("btn_Menu8_Right2", 8, "现金银行", "btn_Menu5_Right2", G::Cash, 1, 0, R)
      << same("btn_Menu8_Right3", 8, "固定资产", "btn_Menu5_Right3", G::Asset, 2, 0, R)
      << same("btn_Menu8_Right4", 8, "财务报表", "btn_Menu5_Right4", G::Report, 3, 0, R);

    // Panel 4, statistics.
    t << open("btn_Menu4_Btn1", 4, "入库日报月报", "TF_Rkrbyb", "tjgl", 1, "进货月报！", G::Report, 0, 0)
      << open("btn_Menu4_Btn2", 4, "商品采购统计", "TF_Spcgtj", "tjgl", 2, "商品采购统计！", G::Chart, 0, 1)
      << open("btn_Menu4_Btn3", 4, "业务员采购统计", "TF_Ywycgtj", "tjgl", 3, "业务员采购统计！", G::Salesman,
              0, 2)
      << open("btn_Menu4_Btn4", 4, "库存成本统计", "TF_Kccb", "tjgl", 8, "库存成本统计！", G::Cost, 0, 3)
      << open("btn_Menu4_Btn6", 4, "出库日报月报", "TF_Ckrbyb", "tjgl", 4, "出库月报！", G::Report, 1, 0)
      << open("btn_Menu4_Btn8", 4, "商品销售统计", "TF_Spxstj", "tjgl", 5, "商品销售统计！", G::Chart, 1, 1)
      << open("btn_Menu4_Btn7", 4, "业务员销售统计", "TF_Ywyxstj", "tjgl", 6, "业务员销售统计！", G::Salesman,
              1, 2)
      << open("btn_Menu4_Btn9", 4, "商品销售排行", "TF_Spxsph", "tjgl", 10, "商品销售排行！", G::Rank, 1, 3)
      << open("btn_Menu4_BtnA", 4, "营业分析", "TF_Yyfx", "tjgl", 9, "营业分析！", G::Analysis, 2, 0)
      << open("btn_Menu4_BtnJ", 4, "进销存统计", "TF_Jxctj", "tjgl", 12, "进销存统计！", G::Summary, 2, 1)
      << open("btn_Menu4_Btn5", 4, "当前库存查询", "TF_Kccx", "tjgl", 7, "库存商品变动查询！", G::Stock, 2, 2)
      << open("btn_Menu4_BtnC", 4, "微信支付宝业务查询", "TF_Wxcx", "tjgl", 19, "微信支付宝查询！",
              G::Payment, 2, 2)
      << act("btn_Menu4_BtnB", 4, "POS报表", MenuAction::PosPopup, G::Pos, 2, 3)
      << same("img_Menu4_Cangku", 4, "当前库存", "btn_Menu4_Btn5", G::Warehouse, 0, 0, P)
      << same("btn_Menu4_Right1", 4, "商品信息", "btn_Menu6_Btn1", G::Goods, 0, 0, R)
      << same("btn_Menu4_Right2", 4, "供货商信息", "btn_Menu6_Btn2", G::Supplier, 1, 0, R)
      << same("btn_Menu4_Right3", 4, "客户信息", "btn_Menu6_Btn6", G::Customer, 2, 0, R)
      << same("btn_Menu4_Right4", 4, "更换皮肤", "btn_Menu1_Right5", G::Skin, 3, 0, R);

    // The point-of-sale report menu of the statistics panel.
    t << open("btn_Poslsz", kPosMenu, "POS销售流水账(&T)", "TF_Posxs_Lsz", "tjgl", 13, "POS销售流水账！",
              G::Pos)
      << open("btn_Posxstj", kPosMenu, "POS商品销售统计(&U)", "TF_Posxs_Tj", "tjgl", 14, "POS商品销售统计！",
              G::Pos)
      << open("btn_Posxsph", kPosMenu, "POS销售排行(&V)", "TF_Posxs_Ph", "tjgl", 15, "POS销售排行！", G::Pos)
      << open("btn_Hyxftj", kPosMenu, "会员消费统计(&W)", "TF_Posxs_Hy", "tjgl", 16, "会员消费统计！", G::Pos)
      << open("btn_Syytj", kPosMenu, "收银员收银统计(&X)", "TF_Posxs_Sytj", "tjgl", 17, "收银员收银统计！",
              G::Pos)
      << open("btn_Syycrk", kPosMenu, "收银员出入款管理(&Y)", "TF_Posxs_Crk", "tjgl", 18,
              "收银员出入款管理！", G::Pos)
      << open("btn_Posrj", kPosMenu, "POS日结管理(&Z)", "TF_Posxs_Rj", "tjgl", 12, "POS日结管理！", G::Pos);

    // Panel 5, daily management.
    t << open("btn_Menu5_Btn1", 5, "供货商管理", "TF_GhsZhgl", "rcgl", 1, "供货商管理！", G::Supplier, 0, 0)
      << open("btn_Menu5_Btn2", 5, "合同管理", "TF_Htgl", "rcgl", 3, "合同管理！", G::Contract, 0, 1)
      << open("btn_Menu5_Btn3", 5, "业务员管理", "TF_Ywygl", "rcgl", 5, "业务员管理！", G::Salesman, 0, 2)
      << open("btn_Menu5_Btn4", 5, "报价管理", "TF_Bjgl", "rcgl", 6, "报价管理！", G::Quote, 0, 3)
      << open("btn_Menu5_Btn5", 5, "客户管理", "TF_Khzhgl", "rcgl", 2, "客户综合管理！", G::Customer, 1, 0)
      << open("btn_Menu5_Btn6", 5, "客户借货管理", "TF_Khjhgl", "rcgl", 4, "客户借货管理！", G::Lend, 1, 1)
      << open("btn_Menu5_Btn8", 5, "商品均价修改", "TF_Spjjxg", "rcgl", 13, "商品均价修改！", G::AverageCost,
              1, 2)
      << same("btn_Menu5_Btn9", 5, "单据查询", "btn_Djcx", G::DocQuery, 1, 3)
      << open("img_Menu5_Cangku", 5, "当前库存", "TF_Kccx", "rcgl", 11, "库存变动查询！", G::Warehouse, 0, 0,
              P)
      << open("btn_Menu5_Right1", 5, "费用及收入", "TF_Fyjsr", "rcgl", 7, "费用及收入！", G::Expense, 0, 0, R)
      << open("btn_Menu5_Right2", 5, "现金银行", "TF_Xjyh", "rcgl", 8, "现金银行！", G::Cash, 1, 0, R)
      << open("btn_Menu5_Right3", 5, "固定资产", "TF_Gdzc", "rcgl", 9, "固定资产！", G::Asset, 2, 0, R)
      << open("btn_Menu5_Right4", 5, "财务报表", "TF_Cwbb", "rcgl", 10, "财务报表！", G::Report, 3, 0, R)
      << same("btn_Menu5_Right5", 5, "更换皮肤", "btn_Menu1_Right5", G::Skin, 4, 0, R);

    // Panel 6, other operations.
    t << open("btn_Menu6_Btn1", 6, "商品信息管理", "TF_Spxxgl", "qtcz", 1, "商品信息管理！", G::Goods, 0, 0)
      << open("btn_Menu6_Btn2", 6, "供货商信息", "TF_Ghsgl", "qtcz", 2, "供货商管理！", G::Supplier, 0, 1)
      << open("btn_Menu6_Btn6", 6, "客户信息", "TF_Khgl", "qtcz", 3, "客户管理！", G::Customer, 0, 2)
      << open("btn_Menu6_Btn5", 6, "仓库管理", "TF_Ckgl", "qtcz", 5, "仓库设置！", G::Warehouse, 0, 3)
      << open("btn_Menu6_Btn7", 6, "员工信息", "TF_User", "qtcz", 4, "员工管理！", G::Employee, 1, 0)
      << open("btn_Menu6_Btn3", 6, "操作员设置", "TF_Admin", "qtcz", 6, "操作员设置！", G::Operator, 1, 1)
      << open("btn_Menu6_Btn4", 6, "系统设置", "TF_Xtcs", "qtcz", 11, "系统设置！", G::Settings, 1, 2)
      << unchecked("btn_Menu6_Btn9", 6, "系统维护", "TF_Xtwh", G::Maintenance, 1, 3)
      << open("btn_Menu6_BtnA", 6, "赠品管理", "TF_Zpgl", "qtcz", 18, "赠品管理！", G::Gift, 2, 0)
      // The account-set window stays out of reach: its button is built but nothing shows it.
      << open("btn_Menu6_Right1", 6, "帐套管理", "TF_Ztgl", "qtcz", 19, "帐套管理！", G::Report, 0, 0,
              R | kHidden)
      << same("btn_Menu6_Right5", 6, "更换皮肤", "btn_Menu1_Right5", G::Skin, 1, 0, R);
    return t;
}
} // namespace

// The static inside the function is built on first use, so the table is ready even for a caller
// that runs while other globals are still being set up. The pointers handed out by the lookups
// below refer to this one list.
const QList<MenuEntry>& MenuTable() {
    static const QList<MenuEntry> table = buildTable();
    return table;
}

// The sequence is that of the buttons in the left column, 1, 2, 3, 7, 8, 4, 5, 6, and not the
// numeric one. Caption and glyph are the same as in the menu1_btn to menu8_btn entries of the
// table, so a change has to be made in both places.
const QList<MenuPanelDef>& MenuPanels() {
    static const QList<MenuPanelDef> panels{
        {1, "menu1_btn", "RzPanel_Menu1", QStringLiteral("采购管理"), G::Purchase},
        {2, "menu2_btn", "RzPanel_Menu2", QStringLiteral("销售管理"), G::Sale},
        {3, "menu3_btn", "RzPanel_Menu3", QStringLiteral("库存管理"), G::Stock},
        {7, "menu7_btn", "RzPanel_Menu7", QStringLiteral("价保返利"), G::Rebate},
        {8, "menu8_btn", "RzPanel_Menu8", QStringLiteral("往来帐款"), G::Receivable},
        {4, "menu4_btn", "RzPanel_Menu4", QStringLiteral("统计报表"), G::Chart},
        {5, "menu5_btn", "RzPanel_Menu5", QStringLiteral("日常管理"), G::Contract},
        {6, "menu6_btn", "RzPanel_Menu6", QStringLiteral("其它操作"), G::Settings},
    };
    return panels;
}

// Searches by number because position and number differ: panel 7 is the fourth element. A number
// without a panel, such as 0 or 9, gives null.
const MenuPanelDef* FindMenuPanel(int number) {
    for (const MenuPanelDef& p : MenuPanels())
        if (p.number == number) return &p;
    return nullptr;
}

// Compares the exact name, including case, and returns the entry as written, so a SameAs entry
// comes back unresolved. An unknown name gives null, which callers have to expect.
const MenuEntry* FindMenuEntry(const QString& name) {
    for (const MenuEntry& e : MenuTable())
        if (e.name == name) return &e;
    return nullptr;
}

// Finds the entry that does the work behind a name. btn_Menu7_Right5 leads to btn_Menu4_Right4 and
// from there to btn_Menu1_Right5, which opens TF_Skin after two hops. An unknown name, or a target
// missing from the table, ends the loop with null.
const MenuEntry* ResolveMenuEntry(const QString& name) {
    const MenuEntry* e = FindMenuEntry(name);
    // The chains are short (at most three links); the bound guards against a loop in the table.
    for (int hops = 0; e && e->action == MenuAction::SameAs && hops < 8; ++hops)
        e = FindMenuEntry(e->sameAs);
    // An entry that is still SameAs here has used up its eight hops and counts as unresolved. The
    // caller thus gets either null or an entry with its own action. A null e passes through
    // unchanged, because the test before the question mark is then false.
    return e && e->action == MenuAction::SameAs ? nullptr : e;
}

// Lists one place in table order. The Panel entries are left out, so the top bar yields its own
// buttons without the left column, which MenuPanels describes. Entries flagged kHidden are
// included; the caller has to look at the flags.
QList<const MenuEntry*> MenuEntriesOf(int place) {
    QList<const MenuEntry*> list;
    for (const MenuEntry& e : MenuTable())
        if (e.place == place && e.action != MenuAction::Panel) list << &e;
    return list;
}

// Names the panels for which PanelOptions can set alternativePicture. A panel added to one has to
// be added to the other.
bool PanelHasAlternativePicture(int panel) {
    return panel == 1 || panel == 2 || panel == 8;
}

// Lists the buttons that come and go together with the panel's centre picture, whatever the
// settings say at the moment. The pairs that merely swap within a cell, on panels 2 and 4, are not
// part of it.
QStringList PanelOptionalButtons(int panel) {
    switch (panel) {
    case 1:
        return {"btn_Menu1_Btn6"};
    case 2:
        return {"btn_Menu2_Btn3"};
    case 8:
        return {"btn_Menu8_Btn7", "btn_Menu8_Btn8"};
    // The other panels have no button tied to a centre picture, and an unknown number is treated
    // the same way.
    default:
        return {};
    }
}

// Holds for the three panels that have img_Menu Center pictures in PanelOptions. The set equals
// that of PanelHasAlternativePicture today, but each function keeps its own list.
bool PanelShowsFlow(int panel) {
    return panel == 1 || panel == 2 || panel == 8;
}

// Turns the current settings into two lists of names, to show and to hide. For panels 3, 5, 6 and
// 7 both stay empty, which means nothing is to be switched and not that nothing is to be shown.
PanelVariant PanelOptions(int panel) {
    PanelVariant v;
    const TSystemParams& s = SysParams();
    // Puts both groups to use on each call: one goes to shown, the other to hidden. The losing
    // group has to be named too, since a button shown under an earlier setting would otherwise
    // stay on screen.
    auto pick = [&v](bool on, const QStringList& whenOn, const QStringList& whenOff) {
        v.shown << (on ? whenOn : whenOff);
        v.hidden << (on ? whenOff : whenOn);
    };
    switch (panel) {
    case 1: {
        // With cs_sprk on, the result shows img_Menu1_Center and btn_Menu1_Btn6 and hides
        // img_Menu1_Center2. With it off the lists trade places and alternativePicture becomes
        // true.
        const bool on = StrIsTrue(s.cs_sprk);
        pick(on, {"img_Menu1_Center", "btn_Menu1_Btn6"}, {"img_Menu1_Center2"});
        v.alternativePicture = !on;
        break;
    }
    case 2: {
        // Panel 2 has two independent settings, so its lists are filled by two picks. With cs_spck
        // off and cs_kddy on, shown holds img_Menu2_Center2 and btn_Menu2_Btn2, hidden holds
        // img_Menu2_Center, btn_Menu2_Btn3 and btn_Menu2_Btn7, and alternativePicture is true.
        const bool on = StrIsTrue(s.cs_spck);
        pick(on, {"img_Menu2_Center", "btn_Menu2_Btn3"}, {"img_Menu2_Center2"});
        v.alternativePicture = !on;
        // The two buttons share cell 1, 2, so exactly one may be visible. This choice does not
        // touch the picture, which depends on cs_spck alone.
        pick(StrIsTrue(s.cs_kddy), {"btn_Menu2_Btn2"}, {"btn_Menu2_Btn7"});
        break;
    }
    case 4:
        // Both buttons sit in cell 2, 2. Hiding btn_Menu4_Btn5 does not disable img_Menu4_Cangku,
        // which refers to it: the name is resolved through the table, not through the visible
        // button.
        pick(StrIsTrue(s.cs_wxzf), {"btn_Menu4_BtnC"}, {"btn_Menu4_Btn5"});
        break;
    case 8: {
        // One setting governs both invoice buttons, so they appear or vanish together with the
        // picture that has room for them.
        const bool on = StrIsTrue(s.cs_kp);
        pick(on, {"img_Menu8_Center", "btn_Menu8_Btn7", "btn_Menu8_Btn8"}, {"img_Menu8_Center2"});
        v.alternativePicture = !on;
        break;
    }
    default:
        break;
    }
    return v;
}
