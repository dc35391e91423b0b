/*
 * Imports goods, customers, suppliers or other records from an Excel sheet in three steps that
 * must follow each other. openWorkbook pairs the sheet's headers with the fields listed in
 * jxc_import, stage turns the sheet's rows into a preview list, and run writes the ticked rows.
 * The steps share the path, the pairing and the staged rows; a staged row holds only its text, its
 * state and its row number in the sheet, so run reads the workbook again. Each row is written in a
 * transaction of its own inside one for the whole run, so a refused row is undone alone and its
 * reason is shown in its status.
 */
#include "spxxgl_import.h"
#include "clock.h"
#include "commonroutines.h"
#include "dataaccess.h"
#include "dberror.h"
#include "defaults.h"
#include "goodskey.h"
#include "ledger.h"
#include "mdutil.h"
#include "monthrows.h"
#include "numbering.h"
#include "pinyin.h"
#include "session.h"
#include "sheets.h"
#include "transaction.h"
#include <QHash>
#include <QPair>
#include <optional>

namespace {
// Codes and names get this replacement both in the preview and when written, so the duplicate
// checks look for the text as it is stored.
const QString kApostrophe = QStringLiteral("'");
const QString kApostropheStored = QStringLiteral("‘");

// One insert built column by column; the column names are this file's own.
class Insert {
public:
    // Column and value are added together, so the two lists stay the same length and in step.
    void add(const QString& column, const QVariant& value) {
        m_columns << column;
        m_values << value;
    }
    void run(const QString& table) const {
        // Table and column names go into the SQL text itself, so they must come from the code;
        // cell contents are passed only as bound values.
        RunSql(QStringLiteral("insert into %1 (%2) values (%3)")
                   .arg(table, m_columns.join(QStringLiteral(", ")), Placeholders(int(m_values.size()))),
               m_values);
    }

private:
    QStringList m_columns;
    QVariantList m_values;
};

using RowRefused = ImportRowRefused;

QString firstLine(const QString& text) {
    return text.section('\n', 0, 0).trimmed();
}
} // namespace

struct MasterImport::Sheet {
    SheetTable table;
};

QString ImportResult::summary() const {
    const QString gap = QStringLiteral("\r\n\r\n");
    return QStringLiteral("导入完毕") + gap + QStringLiteral("共") + QString::number(counted) +
           QStringLiteral("条记录") + gap + QStringLiteral("成功导入") + QString::number(imported) +
           QStringLiteral("条") + gap + QStringLiteral("失败") + QString::number(failed()) +
           QStringLiteral("条") + gap + QStringLiteral("取消导入") + QString::number(cancelled) +
           QStringLiteral("条");
}

MasterImport::MasterImport(ImportKind kind) : m_kind(kind) {}

// Kind Records and a set of records belong together: targetTable and templateFileName use
// m_records for that kind without testing it, while stage and run test m_records instead of the
// kind.
MasterImport::MasterImport(std::shared_ptr<ImportRecords> records)
    : m_kind(ImportKind::Records), m_records(std::move(records)) {}

QString MasterImport::targetTable() const {
    switch (m_kind) {
    case ImportKind::Goods:
        return QStringLiteral("jxc_goods");
    case ImportKind::Customers:
        return QStringLiteral("jxc_khxx");
    case ImportKind::Suppliers:
        return QStringLiteral("jxc_ghsxx");
    case ImportKind::Records:
        return m_records->table();
    }
    return {};
}

QString MasterImport::templateFileName() const {
    switch (m_kind) {
    case ImportKind::Goods:
        return QStringLiteral("商品信息模板.xls");
    case ImportKind::Customers:
        return QStringLiteral("客户模板.xls");
    case ImportKind::Suppliers:
        return QStringLiteral("供货商模板.xls");
    case ImportKind::Records:
        return m_records->templateFileName();
    }
    return {};
}

const QList<ImportField>& MasterImport::fields() {
    // Read once and kept, since fieldName and the pairing ask for the list again and again. reset
    // makes the next call read it anew, into the same list that earlier callers hold by reference.
    if (!m_fieldsLoaded) {
        QSqlQuery q = SelectSql(
            QStringLiteral("select i_fieldid, i_fieldname from jxc_import where i_tablename = ? order by id"),
            {targetTable()});
        m_fields.clear();
        while (q.next())
            m_fields << ImportField{ValueText(q.value(0)), ValueText(q.value(1))};
        m_fieldsLoaded = true;
    }
    return m_fields;
}

QString MasterImport::fieldName(const QString& fieldId) {
    for (const ImportField& f : fields())
        if (f.fieldId == fieldId) return f.fieldName;
    return QString();
}

void MasterImport::reset() {
    // Forgets the workbook and all that was derived from it. The target class and the options
    // (autoNumber, selectAll, uniqueNames) are settings and stay.
    m_path.clear();
    m_pairing.clear();
    m_staged.clear();
    m_sheetRows = 0;
    m_fieldsLoaded = false;
    m_finished = false;
}

QString MasterImport::unreadableText() const {
    return m_readError.isEmpty() ? kWorkbookUnreadableText : kWorkbookUnreadableText + '\n' + m_readError;
}

bool MasterImport::readSheet(Sheet* sheet) {
    if (m_path.isEmpty()) return false;
    OpenExcelConn(m_path);
    m_readError.clear();
    const bool ok = ReadExcelConn(&sheet->table, &m_readError);
    // The connection is closed whether or not the read succeeded; the result is kept in ok until
    // then.
    CloseExcelConn();
    return ok;
}

bool MasterImport::openWorkbook(const QString& path) {
    const QString previous = m_path;
    // readSheet takes its path from m_path, so the new path must be set before the read. When the
    // read fails or finds no header, the old path returns, and the old pairing and staged rows,
    // not yet touched, still match it.
    m_path = path;
    Sheet sheet;
    if (!readSheet(&sheet) || sheet.table.header.isEmpty()) {
        m_path = previous;
        return false;
    }
    m_pairing.clear();
    m_staged.clear();
    m_finished = false;
    for (const QString& header : sheet.table.header) {
        // One pairing row per header, also for a header that matches no field: the position in
        // m_pairing is the column number in the sheet, which pairedColumn relies on.
        ImportPairRow r;
        r.excelField = header;
        for (const ImportField& f : fields()) {
            // A header is matched by the field's display name exactly, apart from blanks around
            // the header. Without a match the id stays empty and the row unticked, for the user to
            // pair by hand.
            if (f.fieldName == header.trimmed()) {
                r.fieldId = f.fieldId;
                break;
            }
        }
        r.sele = !r.fieldId.isEmpty();
        m_pairing << r;
    }
    return true;
}

void MasterImport::setPairField(int row, const QString& fieldId) {
    // A row outside the list is ignored. An empty field id unpairs the column, since pairedColumn
    // skips such rows.
    if (row < 0 || row >= m_pairing.size()) return;
    m_pairing[row].fieldId = fieldId;
}

void MasterImport::setTargetClass(int cid, const QString& classCode, const QString& className) {
    m_classCid = cid;
    m_classCode = classCode;
    m_className = className;
}

QHash<QString, int> MasterImport::pairedColumns() {
    QHash<QString, int> columns;
    // Fields without a column are left out of the map instead of entered as -1, so that a row can
    // tell "not paired" from "paired but empty".
    for (const ImportField& f : fields()) {
        const int c = pairedColumn(f.fieldId);
        if (c >= 0) columns.insert(f.fieldId, c);
    }
    return columns;
}

int MasterImport::pairedColumn(const QString& fieldId) const {
    int col = -1;
    // No break, so the whole list is searched: with columns 1 and 4 both paired to g_name the
    // result is 4. No match gives -1.
    for (int i = 0; i < m_pairing.size(); ++i)
        if (!m_pairing[i].fieldId.isEmpty() && m_pairing[i].fieldId == fieldId) col = i; // a later row wins
    return col;
}

QString MasterImport::goodsStageText(const QStringList& cells, const QString& runningCode, int codeCol,
                                     int nameCol) const {
    // value() gives an empty text for a column beyond a short row's end, so such a row needs no
    // check of its own.
    QString code = autoNumber ? runningCode : (codeCol >= 0 ? cells.value(codeCol) : QString());
    QString name = nameCol >= 0 ? cells.value(nameCol).left(64) : QString();
    code.replace(kApostrophe, kApostropheStored);
    name.replace(kApostrophe, kApostropheStored);
    // An empty text tells stage to leave the row out. Code 1001 with name 茶杯 gives "[1001]茶杯".
    if (code.isEmpty() || name.isEmpty()) return QString();
    return QLatin1Char('[') + code + QLatin1Char(']') + name;
}

QString MasterImport::partyStageText(const QStringList& cells, int nameCol) const {
    return nameCol >= 0 ? cells.value(nameCol) : QString();
}

bool MasterImport::stage() {
    Sheet sheet;
    if (!readSheet(&sheet)) return false;
    // The old list is dropped only after the sheet could be read. Clearing m_finished here lets
    // run work again, on the newly staged rows.
    m_staged.clear();
    m_finished = false;
    m_sheetRows = int(sheet.table.rows.size());
    if (m_kind == ImportKind::Goods) {
        const int codeCol = pairedColumn(QStringLiteral("g_sn")),
                  nameCol = pairedColumn(QStringLiteral("g_name"));
        // These codes are a preview only. run starts its own count and moves on only after a row
        // is written, so with 101, 102 and 103 shown and the second row unticked, the third is
        // stored as 102.
        QString running = autoNumber ? GetNewGoodsSn(QString::number(m_classCid)) : QString();
        for (int i = 0; i < sheet.table.rows.size(); ++i) {
            const QString text = goodsStageText(sheet.table.rows[i], running, codeCol, nameCol);
            // i is the row's index in the sheet, not in the list: skipped rows make the two
            // differ, and run finds the cells by it.
            if (!text.isEmpty()) m_staged << ImportStagedRow{text, selectAll, kImportStaged, QString(), i};
            // The preview numbers every sheet row, staged or not.
            if (autoNumber) running = QString::number(running.toLongLong() + 1);
        }
    } else if (m_records) {
        const QHash<QString, int> columns = pairedColumns();
        // Called once before the first row, so that the records can prepare what stageText needs
        // for all of them.
        m_records->beginStaging(*this);
        for (int i = 0; i < sheet.table.rows.size(); ++i) {
            const QString text = m_records->stageText(ImportCells(sheet.table.rows[i], columns), *this);
            if (!text.isEmpty()) m_staged << ImportStagedRow{text, selectAll, kImportStaged, QString(), i};
        }
    } else {
        const int nameCol = pairedColumn(m_kind == ImportKind::Customers ? QStringLiteral("kh_name")
                                                                         : QStringLiteral("ghs_name"));
        for (int i = 0; i < sheet.table.rows.size(); ++i) {
            const QString text = partyStageText(sheet.table.rows[i], nameCol);
            if (!text.isEmpty()) m_staged << ImportStagedRow{text, selectAll, kImportStaged, QString(), i};
        }
    }
    return true;
}

void MasterImport::tickAll(bool on) {
    // Also kept as the default, so rows staged later start with the same tick.
    selectAll = on;
    for (ImportStagedRow& r : m_staged)
        r.sele = on;
}

namespace {
using RowCells = ImportCells;

// A numeric cell: 0 when empty or not paired; a cell that is no number refuses the row, so that no
// text lands in a price or quantity column.
Decimal numberCell(const RowCells& row, const QString& field, const QString& caption) {
    const QString t = row.trimmed(field);
    if (t.isEmpty()) return Decimal();
    bool ok = false;
    const Decimal d = Decimal::fromString(t, &ok);
    if (!ok) throw RowRefused{QStringLiteral("导入失败,") + caption + QStringLiteral("不是数字!")};
    return d;
}

// What all goods rows of one run have in common; run fills it once before the first row.
struct GoodsContext {
    QString classCode;
    int classCid = 0;
    QString supplierSn;
    QString warehouseSn, warehouseName;
    QString salesman;
    QString today;
};

// Writes one goods item with all that belongs to it: the goods record, a unit or colour not yet
// listed, the stock row and the opening ledger entry. It runs inside the row's transaction in run,
// so a failure at any point leaves none of them behind. The caller has checked code, name and
// unit.
void importGoodsRow(const RowCells& row, const QString& code, MasterImport& imp, const GoodsContext& ctx) {
    QString name = row.trimmed("g_name");
    name.replace(kApostrophe, kApostropheStored);
    name = name.left(64);
    const QString unit = row.trimmed("dw_name");
    const QString colour = row.trimmed("color_name");
    const QString spec = row.trimmed("gg_name");
    // All number cells are read before the first insert, so a cell that is no number refuses the
    // row before anything is written.
    const Decimal jj = numberCell(row, "g_jj", imp.fieldName("g_jj"));
    const Decimal kc = numberCell(row, "g_kc", imp.fieldName("g_kc"));
    Decimal prices[7];
    const char* priceFields[7] = {"g_sj", "g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5", "g_lsj"};
    for (int i = 0; i < 7; ++i)
        prices[i] = numberCell(row, priceFields[i], imp.fieldName(priceFields[i]));
    // A column that is not paired is left out of the insert, so the table's own default applies; a
    // paired but empty cell is written as 0. The two cases need an optional to be told apart.
    std::optional<Decimal> zdkc, bzq;
    if (row.paired("g_zdkc")) zdkc = numberCell(row, "g_zdkc", imp.fieldName("g_zdkc"));
    if (row.paired("g_bzq")) bzq = numberCell(row, "g_bzq", imp.fieldName("g_bzq"));
    const QString note = row.trimmed("g_bz");

    const QString shortCode = GetPinyinCode(row.trimmed("g_name")).left(32);
    auto pairedText = [&row](const char* field) {
        return row.paired(field) ? QVariant(row.trimmed(field)) : QVariant();
    };
    Insert goods;
    goods.add("g_sn", code);
    goods.add("g_name", name);
    goods.add("g_jm", shortCode);
    // The same six texts in the same order as recordValues uses for the add and edit forms; the
    // keys must be built alike for the list's search to treat imported goods the same.
    goods.add(kGoodsSearchKeyColumn, GoodsSearchKey({shortCode, name, code, pairedText("gg_name"),
                                                     pairedText("g_sptm"), pairedText("color_name")}));
    // All four cost columns start at the purchase price, as for goods added by the form.
    for (const char* c : {"g_jj", "g_scjj", "g_cbj", "g_pjjj"})
        goods.add(c, jj.toVariant());
    for (int i = 0; i < 7; ++i)
        goods.add(priceFields[i], prices[i].toVariant());
    goods.add("g_kc", kc.toVariant());
    // Rounded to a whole number before the scale is divided away: 10.6 is stored as 11.
    if (zdkc) goods.add("g_zdkc", int(zdkc->rounded(0).raw() / Decimal::Scale));
    if (bzq) goods.add("g_bzq", bzq->toVariant());
    for (const char* c : {"g_sccs", "g_bz", "g_sptm"})
        if (row.paired(c)) goods.add(c, row.trimmed(c));
    goods.add("dw_name", unit);
    if (row.paired("gg_name")) goods.add("gg_name", spec);
    if (row.paired("color_name")) goods.add("color_name", colour);
    goods.add("ghs_sn", ctx.supplierSn);
    goods.add("gc_cid", ctx.classCid);
    goods.add("gc_sn", ctx.classCode);
    // Flags and counters the sheet does not supply start at 0; for g_tclb that is the kind without
    // commission.
    for (const char* c : {"g_tjsp", "g_cgpl", "g_xspl", "g_jy", "g_iszp", "g_tclb", "g_tc", "g_sy", "g_tcje"})
        goods.add(c, 0);
    goods.run("jxc_goods");

    // A new unit or colour is added to its list once; later rows with the same name find it, as
    // they read within the same transaction.
    if (!unit.isEmpty() && !md::AnyRow("select 1 from jxc_dw where dw_name = ? limit 1", {unit}))
        RunSql("insert into jxc_dw (dw_sn, dw_name) values (?, ?)", {GetNextSn("jxc_dw", "dw_sn"), unit});
    if (!colour.isEmpty() && !md::AnyRow("select 1 from jxc_color where color_name = ? limit 1", {colour}))
        RunSql("insert into jxc_color (color_sn, color_name) values (?, ?)",
               {GetNextSn("jxc_color", "color_sn"), colour});

    // Opening stock in the default warehouse, also for a quantity of 0.
    RunSql("insert into jxc_kcsp (kc_sl, kc_cbj, kc_xssl, g_sn, ck_sn, kc_zsl) values (?, ?, 0, ?, ?, ?)",
           {kc.toVariant(), jj.toVariant(), code, ctx.warehouseSn, kc.toVariant()});
    // With a price of 2.5 and a quantity of 40 the amount is 100. The three amount columns below,
    // gl_zje, gl_kczje and gl_je, take it, since the opening entry is the only movement and
    // carries no tax.
    const Decimal amount = jj * kc;
    Insert ledger;
    ledger.add("gl_flag", "qc");
    ledger.add("gl_djh", "");
    ledger.add("gl_kdrq", ctx.today);
    ledger.add("gl_chkrq", ctx.today);
    ledger.add("g_sn", code);
    ledger.add("g_name", name);
    ledger.add("g_jm", GetPinyinCode(row.trimmed("g_name")).left(32));
    ledger.add("dw_name", unit);
    ledger.add("gg_name", row.paired("gg_name") ? spec : QString());
    ledger.add("color_name", row.paired("color_name") ? colour : QString());
    ledger.add("gl_dj", jj.toVariant());
    ledger.add("gl_sl", kc.toVariant());
    ledger.add("gl_zje", amount.toVariant());
    ledger.add("gl_lr", 0);
    ledger.add("gl_dzl", 1);
    ledger.add("u_name", ctx.salesman);
    ledger.add("a_name", session().CurOperName);
    ledger.add("gl_checker", session().CurOperName);
    ledger.add("ck_sn", ctx.warehouseSn);
    ledger.add("ck_name", ctx.warehouseName);
    // An opening entry comes from no supplier, so the code stays empty and the name says what the
    // entry is.
    ledger.add("ghs_sn", "");
    ledger.add("ghs_name", QStringLiteral("期初建账"));
    ledger.add("gl_sysl", kc.toVariant());
    ledger.add("gl_fdmc", "");
    ledger.add("gl_dqkc", 0);
    ledger.add("g_xlh", "");
    ledger.add("gl_kc", kc.toVariant());
    ledger.add("gl_pjjj", jj.toVariant());
    ledger.add("gl_kczje", amount.toVariant());
    ledger.add("gl_sqsl", 0);
    ledger.add("gl_sqje", 0);
    ledger.add("gl_note", note);
    ledger.add("gl_tax", 0);
    ledger.add("gl_taxdj", jj.toVariant());
    ledger.add("gl_taxje", 0);
    ledger.add("gl_je", amount.toVariant());
    ledger.add("gl_lsj", 0);
    ledger.run("jxc_goodslist");
    // The running state of the pair comes from the posting engine, as for every other movement.
    RecalcMovingCostFrom(code, ctx.warehouseSn, ctx.today);
}

struct PartyColumns {
    // partyColumns fills these by position, so a new member needs its column name at the same
    // place in both lists there.
    QString table, sn, name, jm, contact, phone, address, note, isDefault, forbid, balance;
};

PartyColumns partyColumns(ImportKind kind) {
    if (kind == ImportKind::Customers)
        return {"jxc_khxx",   "kh_sn",   "kh_name",    "kh_jm",     "kh_lxr", "kh_tele",
                "kh_address", "kh_note", "kh_default", "kh_forbid", "kh_lwje"};
    return {"jxc_ghsxx",   "ghs_sn",   "ghs_name",    "ghs_jm",     "ghs_lxr", "ghs_tele",
            "ghs_address", "ghs_note", "ghs_default", "ghs_forbid", "ghs_lwje"};
}

void importPartyRow(const RowCells& row, ImportKind kind) {
    const PartyColumns p = partyColumns(kind);
    const bool customers = kind == ImportKind::Customers;
    const QString name = row.trimmed(p.name);
    if (name.isEmpty())
        throw RowRefused{customers ? QStringLiteral("导入失败,客户名称不能为空!")
                                   : QStringLiteral("导入失败,供货商名称不能为空!")};
    // Also refuses the second of two rows with the same name in one sheet, because the first is
    // already inserted when the second is checked.
    if (md::AnyRow(QStringLiteral("select 1 from %1 where %2 = ? limit 1").arg(p.table, p.name), {name}))
        throw RowRefused{customers ? QStringLiteral("导入失败,客户已经存在!")
                                   : QStringLiteral("导入失败,供货商已经存在!")};

    Insert party;
    party.add(p.sn, GetNextSn(p.table, p.sn));
    party.add(p.name, name.left(64));
    party.add(p.jm, GetPinyinCode(name));
    // Column and the length its text is cut to. A column that is not paired is left out of the
    // insert.
    const QPair<QString, int> texts[] = {{p.contact, 16}, {p.phone, 32}, {p.address, 64}, {p.note, 200}};
    for (const auto& t : texts)
        if (row.paired(t.first)) party.add(t.first, row.trimmed(t.first).left(t.second));
    QString zone;
    if (row.paired("z_name")) {
        zone = row.trimmed("z_name").left(16);
        party.add("z_name", zone);
    }
    if (customers) {
        // A customer type must already exist: without a paired column, or with a type name that is
        // not in jxc_khtype, the customer gets type 1000. A supplier type, in contrast, is added
        // to its list when missing.
        QString typeSn = QStringLiteral("1000");
        QString typeName =
            GetSqlValue("select kt_name from jxc_khtype where kt_sn = ? order by id limit 1", {typeSn});
        if (row.paired("kt_name")) {
            QSqlQuery q =
                SelectSql("select kt_sn, kt_name from jxc_khtype where kt_name = ? order by id limit 1",
                          {row.trimmed("kt_name").left(16)});
            if (q.next()) {
                typeSn = ValueText(q.value(0));
                typeName = ValueText(q.value(1));
            }
        }
        party.add("kt_sn", typeSn);
        party.add("kt_name", typeName);
    } else {
        const QString type = row.paired("gt_name") ? row.trimmed("gt_name").left(16) : QString();
        party.add("gt_name", type);
        if (!type.isEmpty() && !md::AnyRow("select 1 from jxc_ghstype where gt_name = ? limit 1", {type}))
            RunSql("insert into jxc_ghstype (gt_sn, gt_name, gt_default) values (?, ?, 0)",
                   {GetNextSn("jxc_ghstype", "gt_sn"), type});
    }
    party.add(p.isDefault, 0);
    party.add(p.forbid, 0);
    party.add(p.balance, 0);
    // Not tied to one warehouse: -1 goes with the name for all warehouses.
    party.add("ck_sn", "-1");
    party.add("ck_name", QStringLiteral("所有仓库"));
    party.run(p.table);

    AddZoneIfMissing(zone);
}
} // namespace

ImportResult MasterImport::run() {
    ImportResult result;
    // Taken from the pairing as it is now, so a pairing changed after staging decides what is
    // written, though the list still shows the earlier texts.
    const QHash<QString, int> columns = pairedColumns();
    if (m_staged.isEmpty()) {
        result.refusal = kNothingToImportText;
        return result;
    }
    // The staged rows were written once: a second run would add every goods again, with opening
    // stock that then keeps them from ever being deleted.
    if (m_finished) {
        result.refusal = kImportFinishedText;
        return result;
    }
    GoodsContext ctx;
    if (m_kind == ImportKind::Goods) {
        ctx.warehouseSn = GetDefaultWarehouseSn();
        // Opening stock needs a warehouse to lie in.
        if (ctx.warehouseSn.isEmpty()) {
            result.refusal = QStringLiteral("请先添加仓库信息！");
            return result;
        }
        ctx.warehouseName = GetDefaultWarehouseName();
        ctx.supplierSn = GetSqlValue(
            "select ghs_sn from jxc_ghsxx where coalesce(ghs_default, 0) <> 0 order by id limit 1");
        ctx.salesman = GetDefaultUserName();
        ctx.classCode = m_classCode;
        ctx.classCid = m_classCid;
        ctx.today = Today();
    }
    if (m_records) {
        // The records may refuse the whole run with a text of their own; an empty text lets it go
        // on.
        result.refusal = m_records->checkRun(*this);
        if (!result.refusal.isEmpty()) return result;
    }
    Sheet sheet;
    // The staged rows point into this fresh read by index, so the workbook's rows must still be in
    // the order they had when staged.
    if (!readSheet(&sheet)) {
        result.refusal = kWorkbookUnreadableText;
        return result;
    }

    QString running = m_kind == ImportKind::Goods ? GetNewGoodsSn(QString::number(m_classCid)) : QString();
    // Goods and other records list every row they count; a party row without a name is never
    // listed and counts as failed.
    result.counted = m_kind == ImportKind::Goods || m_records ? int(m_staged.size()) : int(sheet.table.rows.size());
    // Holds the rows and the month figures together. An error that the loop does not catch leaves
    // run before the commit, with m_finished still false.
    Transaction file;
    for (ImportStagedRow& staged : m_staged) {
        if (!staged.sele) {
            ++result.cancelled;
            continue;
        }
        const QStringList cells = sheet.table.rows.value(staged.sheetRow);
        const RowCells row(cells, columns);
        try {
            // Ends with the try block, so a row that throws never reaches its commit and its
            // writes are undone before the next row starts.
            Transaction savepoint;
            QString warning;
            if (m_records) {
                warning = m_records->importRow(row, *this);
            } else if (m_kind == ImportKind::Goods) {
                QString code = row.trimmed("g_sn");
                code.replace(kApostrophe, kApostropheStored);
                QString name = row.trimmed("g_name");
                name.replace(kApostrophe, kApostropheStored);
                if (code.isEmpty()) throw RowRefused{QStringLiteral("导入失败,商品编号不能为空!")};
                if (name.isEmpty()) throw RowRefused{QStringLiteral("导入失败,商品名称不能为空!")};
                if (row.trimmed("dw_name").isEmpty())
                    throw RowRefused{QStringLiteral("导入失败,单位不能为空!")};
                // With automatic numbers the sheet's code is replaced below, so a clash of that
                // code does not matter.
                if (!autoNumber && md::AnyRow("select 1 from jxc_goods where g_sn = ? limit 1", {code}))
                    throw RowRefused{QStringLiteral("导入失败,商品编号已经存在!")};
                if (uniqueNames && md::AnyRow("select 1 from jxc_goods where g_name = ? limit 1", {name}))
                    throw RowRefused{QStringLiteral("导入失败,商品名称已经存在!")};
                if (autoNumber) {
                    // A running code that some other class already took is passed over.
                    while (md::AnyRow("select 1 from jxc_goods where g_sn = ? limit 1", {running}))
                        running = QString::number(running.toLongLong() + 1);
                    code = running;
                }
                importGoodsRow(row, code, *this, ctx);
                // Advanced only after the row was written: a refused row uses up no number.
                if (autoNumber) running = QString::number(running.toLongLong() + 1);
            } else {
                importPartyRow(row, m_kind);
            }
            // Committed before the status is set, so an error of the commit itself is still caught
            // below and shown as a failure instead of counting as imported.
            savepoint.commit();
            staged.status = warning.isEmpty() ? QStringLiteral("导入成功") : warning;
            // A row with a warning was written and counts as imported, but keeps the staged image
            // so that it stands out from the plain successes.
            staged.image = warning.isEmpty() ? kImportDone : kImportStaged;
            ++result.imported;
        } catch (const RowRefused& r) {
            staged.status = r.status;
            staged.image = kImportFailed;
        } catch (const DbError& e) {
            // Only the first line fits the status column's one-line text; the loop then goes on
            // with the next row.
            staged.status = QStringLiteral("导入失败,") + firstLine(e.text());
            staged.image = kImportFailed;
        }
    }
    // Opening stock changes the month's figures, which customers and suppliers do not touch. Done
    // once after the last row and before the commit, so the month figures are stored together with
    // the rows or not at all.
    if (m_kind == ImportKind::Goods && result.imported > 0) {
        const QString month = Today().left(7);
        InitMonthStockRows(month);
        UpdateMonthStockTotal(ctx.warehouseSn, month);
    }
    file.commit();
    // Set only after the commit, so a run that broke off can be repeated, while a completed one
    // needs a new staging first.
    m_finished = true;
    return result;
}
