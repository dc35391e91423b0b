#pragma once
// The Excel imports of master records: goods (with their opening stock), customers and suppliers.
// The operator pairs sheet columns with fields, the rows are staged with a tick each, and the import
// writes one record per ticked row with a status per row.
//
// Pairing and staged rows belong to the import that made them and are kept with it, not in a table
// that every operator's import shares: two operators importing at the same time must not see or
// overwrite each other's rows.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// Records owns the target: an import of another subsystem's records (ImportRecords).
enum class ImportKind { Goods, Customers, Suppliers, Records };

struct ImportField {
    QString fieldId;   // column of the target table
    QString fieldName; // the caption a sheet column carries to be paired by itself
};

struct ImportPairRow {
    QString excelField; // the sheet column's header
    QString fieldId;    // paired field; "" when none
    bool sele = false;
    int image = 0;
};

// Status images of staged rows.
enum ImportImage { kImportStaged = 1, kImportDone = 2, kImportFailed = 3 };

struct ImportStagedRow {
    QString text;
    bool sele = true;
    int image = kImportStaged;
    QString status;
    int sheetRow = -1; // the sheet row it stands for
};

struct ImportResult {
    QString refusal; // set when the import did not start
    int counted = 0, imported = 0, cancelled = 0;
    int failed() const { return counted - imported - cancelled; }
    // "导入完毕 ... 共 n 条记录 ..." as the summary box shows it.
    QString summary() const;
};

inline const QString kWorkbookUnreadableText =
    QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！");
inline const QString kNothingToImportText = QStringLiteral("模板中没有数据，不能进行导入操作！");
inline const QString kImportFinishedText =
    QStringLiteral("这些数据已经导入完毕，不能重复导入！请重新选择要导入的数据。");

// A row that cannot be imported; its text becomes the row's status.
struct ImportRowRefused {
    QString status;
};

// The cells of one sheet row by the fields they are paired with.
class ImportCells {
public:
    ImportCells(const QStringList& cells, const QHash<QString, int>& columns) : m_cells(cells), m_columns(columns) {}
    bool paired(const QString& field) const { return m_columns.contains(field); }
    // The cell as read; "" when the field is not paired.
    QString raw(const QString& field) const {
        const int c = m_columns.value(field, -1);
        return c >= 0 ? m_cells.value(c) : QString();
    }
    QString trimmed(const QString& field) const { return raw(field).trimmed(); }
    // No cell of the row holds anything.
    bool blank() const {
        for (const QString& c : m_cells)
            if (!c.trimmed().isEmpty()) return false;
        return true;
    }

private:
    const QStringList& m_cells;
    const QHash<QString, int>& m_columns;
};

class MasterImport;

// The records an import of another subsystem writes: the wizard, the pairing, the staging and the
// run with its status per row stay the shared ones; these say what the rows are and how one is
// written.
class ImportRecords {
public:
    virtual ~ImportRecords() = default;
    virtual QString table() const = 0;            // the jxc_import catalogue's i_tablename
    virtual QString templateFileName() const = 0; // under 模板文件/
    virtual QString rowsWhat() const = 0;         // "会员资料" in "选择要导入的 会员资料（共n条记录）"
    // Before the sheet rows are staged (again).
    virtual void beginStaging(MasterImport&) {}
    // The staged text of a sheet row, "" to leave the row out. Rows are staged in sheet order.
    virtual QString stageText(const ImportCells& row, MasterImport& imp) = 0;
    // A refusal before anything is written; "" to go on.
    virtual QString checkRun(MasterImport&) { return {}; }
    // Writes the row inside its own savepoint; throws ImportRowRefused. Returns the warning of a row
    // imported with one (its status, shown as staged), "" for a plain "导入成功".
    virtual QString importRow(const ImportCells& row, MasterImport& imp) = 0;
};

class MasterImport {
public:
    explicit MasterImport(ImportKind kind);
    explicit MasterImport(std::shared_ptr<ImportRecords> records);
    ImportRecords* records() const { return m_records.get(); }
    ImportKind kind() const { return m_kind; }
    QString targetTable() const;
    // The importable fields of the target table (jxc_import, by id); read on first use.
    const QList<ImportField>& fields();
    QString fieldName(const QString& fieldId);
    // The template of this import under 模板文件/.
    QString templateFileName() const;

    // Forgets the workbook's pairing and the staged rows.
    void reset();
    // Reads the first sheet's header row; each column is paired with the field whose caption equals
    // its header. False (nothing changed) when the file cannot be read as a workbook.
    bool openWorkbook(const QString& path);
    const QString& workbook() const { return m_path; }
    // The refusal of a workbook that could not be read, with the reader's reason on a second line.
    QString unreadableText() const;
    QList<ImportPairRow>& pairing() { return m_pairing; }
    // The field chosen for a column ("" clears the pairing).
    void setPairField(int row, const QString& fieldId);

    // Goods: the class every imported goods record goes into (a class without sub-classes).
    void setTargetClass(int cid, const QString& classCode, const QString& className);
    int targetClassCid() const { return m_classCid; }
    const QString& targetClassName() const { return m_className; }
    bool autoNumber = true;   // "自动编号"
    bool uniqueNames = false; // "商品名称不允许重复"
    bool selectAll = true;    // "全选": the tick of newly staged rows

    // Stages the sheet rows; false when the sheet cannot be read.
    bool stage();
    QList<ImportStagedRow>& staged() { return m_staged; }
    // Ticks or clears every staged row.
    void tickAll(bool on);

    // Imports every ticked staged row: one transaction for the file, every row in a savepoint of its
    // own, so a row that fails leaves nothing behind and is reported in its status.
    ImportResult run();
    // True once run() has written the staged rows; staging again (or another workbook) clears it.
    bool finished() const { return m_finished; }

private:
    struct Sheet;
    bool readSheet(Sheet* sheet);
    QString goodsStageText(const QStringList& cells, const QString& runningCode, int codeCol,
                           int nameCol) const;
    QString partyStageText(const QStringList& cells, int nameCol) const;
    int pairedColumn(const QString& fieldId) const;
    QHash<QString, int> pairedColumns();

    ImportKind m_kind;
    std::shared_ptr<ImportRecords> m_records;
    QList<ImportField> m_fields;
    bool m_fieldsLoaded = false;
    QString m_path;
    QList<ImportPairRow> m_pairing;
    QList<ImportStagedRow> m_staged;
    int m_classCid = 0;
    QString m_classCode, m_className;
    int m_sheetRows = 0;
    QString m_readError;
    bool m_finished = false;
};
