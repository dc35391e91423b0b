#pragma once
// The financial statements: who owes what (the parties' balances and the current-account entries
// behind one party), the operating statement of a period beside all time, the balance sheet at the
// end of one day and the figures of the income and expense charts.
//
// The statements are built into the current operator's scratch rows of jxc_tempspxf (g_sn the line
// code, ts_note the indented caption, ts_zje the all-time or closing amount, ts_dj the period amount)
// and read back from there; every build first clears that operator's rows, so two operators building
// at once each keep their own.
//
// They count as the statistics do: the current-account ledger and the stock ledger hold approved
// documents only and a return is stored with its amount negated, so sums over them net the returns;
// of the expenses and income only approved entries (fy_chk "1") count, and the sales of the income
// pie are the approved sales and returns.
#include "datasource.h"
#include "decimal.h"
#include <QList>
#include <QString>

struct StatementLine {
    QString code;    // g_sn: the lines are ordered by it as text
    QString caption; // ts_note, indented by two blanks for a subject and four for a type or account
    Decimal period;  // ts_dj: the amount in the period (operating statement only)
    Decimal amount;  // ts_zje: all time, the day's end, or a pie slice
};

// --- who owes what -----------------------------------------------------------------------------
// Customers and suppliers with a balance that are not forbidden, whose code, name or short code
// begins with the typed text (trimmed, made safe for searching); fields dwmc, dwlx ("客户" or
// "供货商"), sn, ysje (receivable), yfje (payable); ordered by type text, then code.
DataSource PartyBalanceSource(const QString& typed);

enum class PartyEntryFilter { All, Open, Settled }; // "所有单据", "仅欠款单据", "不欠款的单据"
// The ledger entries of one party dated from..to ("yyyy-MM-dd", both days whole), newest first:
// k_rq, gl_djh, k_djtxt, k_yfje, k_sfje, qkje (due less paid, hidden), a_name, u_name, k_note.
DataSource PartyEntrySource(bool supplier, const QString& partySn, const QString& from, const QString& to,
                            PartyEntryFilter filter);
// The balance of one party at the end of the day: the running balance of its last entry up to it.
Decimal PartyBalanceAt(bool supplier, const QString& partySn, const QString& day);
// The sum of every party's balance at the end of the day (one kind of party).
Decimal PartyBalancesAt(bool suppliers, const QString& day);

// --- the operating statement -------------------------------------------------------------------
// Builds lines 100 "[收入类]", 101 sales, 102 other income with one line per income type (102101…),
// 200 "[支出类]", 201 purchases, 202 other expenses with one line per expense type (202101…) and
// 300 "[总利润]": amount all time, period from..to ("yyyy-MM-dd", both days whole).
void BuildOperatingStatement(const QString& from, const QString& to);
// The entries behind a line of the statement, dated from..to: dates, text (sm), amount (je), number,
// handler and note. Lines 100, 200 and 300 have none (an invalid source: isValid false).
struct StatementDetail {
    bool isValid = false;
    DataSource source;
};
StatementDetail OperatingStatementDetail(const StatementLine& line, const QString& from, const QString& to);

// --- the balance sheet -------------------------------------------------------------------------
// Builds lines 100 "[资产合计]", 101 stock, 102 fixed assets, 103 cash, 104 all bank accounts with
// one line per account (1041…), 109 receivables, 200 "[负债合计]" and 201 payables, at the end of
// the day ("yyyy-MM-dd").
void BuildBalanceSheet(const QString& day);
// The text that names the day's end: the day and " 23:59:59".
QString DayEndText(const QString& day);
// The value of the stock at the end of the day: today's stock rows for today or a later day, else
// the stock ledger's value after the last row of each goods item and warehouse up to that day.
Decimal StockValueAt(const QString& day);
// The balance of a cash or bank account at the end of the day: the running balance of its last
// approved movement up to then (latest date, then highest id); none when it has no such movement.
struct AccountBalance {
    bool exists = false;
    Decimal balance;
};
AccountBalance AccountBalanceAt(const QString& accountName, const QString& day);

// --- the charts --------------------------------------------------------------------------------
// The income pie: 101 "销售收入" (approved sales and returns), then one slice per income type
// (1021…); the expense pie: 201 "销售成本" (cost of the sales and returns in the stock ledger), then
// one slice per expense type (2021…). Both all time, built into the scratch rows.
void BuildIncomePie();
void BuildExpensePie();
struct MonthFigure {
    QString month; // "yyyy-MM"
    Decimal amount;
};
// Per month from..to ("yyyy-MM", both included), ascending: the profit of the sales and returns of
// warehouses that exist, or the expenses.
QList<MonthFigure> MonthlyProfit(const QString& fromMonth, const QString& toMonth);
QList<MonthFigure> MonthlyExpense(const QString& fromMonth, const QString& toMonth);

// --- the scratch rows --------------------------------------------------------------------------
// The current operator's statement or pie lines ordered by code as text.
QList<StatementLine> StatementLines();
// The same as a list source (ts_note, ts_dj, ts_zje, g_sn hidden) for the grid, export and print.
DataSource StatementSource(bool withPeriod);
