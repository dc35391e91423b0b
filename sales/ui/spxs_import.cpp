/*
 * Leads the user from a workbook to sale lines in two pages. btnOpenClick reads the file into
 * staged rows and keeps their counts, btnNextClick loads those rows for viewing, and
 * btnImportClick adds them to the sale on the entry page. m_counts links the steps: zero rows
 * means there is nothing to import. The warehouse is noted when the file is read and used again
 * for the import, so both steps work with the same one.
 */
#include "spxs_import.h"
#include "desktop.h"
#include "listwindow.h"
#include "programfolder.h"
#include "session.h"
#include "spxs.h"
#include "ui_spxs_import.h"
#include "uikit.h"
#include <QApplication>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QUrl>

using namespace sales;

namespace {
// The mark of a row as its icon: correct, importable with a problem, not importable.
class MarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Shows the mark as an icon only: the cell text is compared with the known marks and then
    // removed from the painted option, while the model keeps it.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString mark = index.data(Qt::DisplayRole).toString();
        // Whatever is neither kImportOk nor kImportWarning gets the error icon, an empty or
        // unknown mark included.
        const QStyle::StandardPixmap icon = mark == kImportOk        ? QStyle::SP_DialogApplyButton
                                            : mark == kImportWarning ? QStyle::SP_MessageBoxWarning
                                                                     : QStyle::SP_MessageBoxCritical;
        option->icon = QApplication::style()->standardIcon(icon);
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->text.clear();
    }
};

} // namespace

TF_Spxs_Import::TF_Spxs_Import(QWidget* parent)
    : TF_Base(parent), ui(new Ui::TF_Spxs_Import), m_review(new ListModel(this)) {
    ui->setupUi(this);
    m_pages = ui->pages;
    m_grid = ui->gridReview;
    m_file = ui->lblFile;
    // The legend of the marks, drawn with the style's icons as the rows are.
    for (const auto& [mark, icon] : {std::pair{ui->lblMarkOk, QStyle::SP_DialogApplyButton},
                                     std::pair{ui->lblMarkWarning, QStyle::SP_MessageBoxWarning},
                                     std::pair{ui->lblMarkError, QStyle::SP_MessageBoxCritical}})
        mark->setPixmap(QApplication::style()->standardIcon(icon).pixmap(16, 16));

    m_review->setColumns({{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
                          {"ghs_sn", QString(), 28},
                          {"g_sn", QStringLiteral("商品编号"), 90},
                          {"g_name", QStringLiteral("商品名称"), 150},
                          {"dw_name", QStringLiteral("单位"), 50},
                          {"gg_name", QStringLiteral("规格型号"), 90},
                          {"ts_dj", QStringLiteral("单价"), 80, "￥,0.00"},
                          {"ts_dzl", QStringLiteral("折扣"), 60, "0.00"},
                          {"ts_sl", QStringLiteral("数量"), 60, "0.##"},
                          {"ts_note", QStringLiteral("提示信息"), 160}});
    m_grid->setModel(m_review);
    m_grid->setColumnHidden(0, true);
    // The delegate is tied to column 1, the ghs_sn field that carries the mark. Moving the columns
    // means changing this index and the hidden column 0 too.
    m_grid->setItemDelegateForColumn(1, new MarkDelegate(m_grid));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_open = ui->btnOpen;
    m_prev = ui->btnPrev;
    m_next = ui->btnNext;
    m_import = ui->btnImport;
    m_exit = ui->btnExit;

    bindKeys(m_import, m_exit);
    onClick(m_open, &TF_Spxs_Import::btnOpenClick);
    onClick(m_prev, &TF_Spxs_Import::btnPrevClick);
    onClick(m_next, &TF_Spxs_Import::btnNextClick);
    onClick(m_import, &TF_Spxs_Import::btnImportClick);
    onClick(ui->btnTemplate, &TF_Spxs_Import::btnTemplateClick);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Spxs_Import::~TF_Spxs_Import() {
    delete ui;
}

// The counts are zeroed before btnPrevClick, because that method decides from them whether "next"
// is enabled. A reopened dialog thus starts on page one with no file.
void TF_Spxs_Import::FormActivate() {
    m_counts = ImportCounts{};
    m_file->clear();
    m_review->clearRows();
    btnPrevClick();
}

void TF_Spxs_Import::btnPrevClick() {
    m_pages->setCurrentIndex(0);
    m_next->setEnabled(m_counts.rows > 0);
    m_prev->setEnabled(false);
}

// Reads the staged rows afresh on every call, which is why btnOpenClick can use it to refresh page
// two.
void TF_Spxs_Import::btnNextClick() {
    m_pages->setCurrentIndex(1);
    QSqlQuery q = StagedImportRows();
    m_review->load(q);
    m_prev->setEnabled(true);
}

void TF_Spxs_Import::btnOpenClick() {
    const QString path = Files().openFile(this, QStringLiteral("打开文件"),
                                          ChooserFilter(QStringLiteral("(*.xls)|*.xls|(*.xlsx)|*.xlsx")));
    // An empty path means the file choice was cancelled; everything read before stays in place.
    if (path.isEmpty()) return;
    m_warehouseSn = WindowRegistry::get<TF_Spxs>().context().warehouseSn;
    // The counts go into a local first, so after a failed read m_counts and the shown file name
    // still have their earlier values.
    ImportCounts counts;
    if (!ReadSalesWorkbook(path, m_warehouseSn, &counts)) {
        ShowInfo(kWorkbookUnreadable, QStringLiteral("系统提示"));
        return;
    }
    m_counts = counts;
    m_file->setText(path);
    m_next->setEnabled(true);
    // If a new file is opened while page two is in front, its rows have to replace those of the
    // previous file at once.
    if (m_pages->currentIndex() == 1) btnNextClick();
}

void TF_Spxs_Import::btnImportClick() {
    TF_Spxs& sale = WindowRegistry::get<TF_Spxs>();
    // Covers both a file without rows and no file opened at all, since FormActivate sets the
    // counts to zero. The sale's number is asked for only after this test.
    if (m_counts.rows == 0) {
        ShowInfo(kWorkbookEmpty, QStringLiteral("系统提示"));
        return;
    }
    const ImportResult r = ImportSalesLines(sale.ownNumber(), m_warehouseSn, m_counts);
    ShowInfo(r.outcome.text, QStringLiteral("系统提示"));
    // The lines were added behind the sales window's back, so its entry grid has to be read again.
    sale.openGridViewData();
    // Clearing the counts keeps the same rows from being imported a second time.
    m_counts = ImportCounts{};
    accept();
}

void TF_Spxs_Import::btnTemplateClick() {
    OpenWithDesktop(QUrl::fromLocalFile(ProgramPath(QStringLiteral("模板文件/") + kSalesTemplateFile)));
}

// F2 opens a file like the button; returning true marks the key as handled, and other keys are
// left to the caller.
bool TF_Spxs_Import::functionKey(int key) {
    if (key == Qt::Key_F2) {
        Guard([this] { btnOpenClick(); });
        return true;
    }
    return false;
}

// Drops only the rows on display; the staged rows are not touched here.
void TF_Spxs_Import::FormClose() {
    m_review->clearRows();
}
