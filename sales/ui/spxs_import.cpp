#include "spxs_import.h"
#include "desktop.h"
#include "listwindow.h"
#include "programfolder.h"
#include "session.h"
#include "spxs.h"
#include "uikit.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

using namespace sales;

namespace {
// The mark of a row as its icon: correct, importable with a problem, not importable.
class MarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString mark = index.data(Qt::DisplayRole).toString();
        const QStyle::StandardPixmap icon = mark == kImportOk        ? QStyle::SP_DialogApplyButton
                                            : mark == kImportWarning ? QStyle::SP_MessageBoxWarning
                                                                     : QStyle::SP_MessageBoxCritical;
        option->icon = QApplication::style()->standardIcon(icon);
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->text.clear();
    }
};

QPushButton* button(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}
QLabel* label(QWidget* parent, const QString& text, const QString& name = QString()) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty()) l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}
} // namespace

TF_Spxs_Import::TF_Spxs_Import(QWidget* parent)
    : TF_Base(parent), m_pages(new QStackedWidget(this)), m_grid(new QTableView(this)),
      m_review(new ListModel(this)) {
    setObjectName("TF_Spxs_Import");
    setWindowTitle(QStringLiteral("销售单数据导入"));
    resize(820, 520);
    m_pages->setObjectName("pages");

    auto* first = new QWidget(m_pages);
    auto* firstLayout = new QVBoxLayout(first);
    firstLayout->addWidget(label(first, QStringLiteral("第一步：准备导入数据")));
    firstLayout->addWidget(
        label(first,
              QStringLiteral("1. 按软件提供的Excel模板填写商品销售单：第一行为标题，其下每行一个商品，"
                             "A列商品编号，B列商品名称，F列单价，G列打折率，H列数量，J列串号。\n"
                             "2. 点击“打开文件(F2)”选择填好的文件（.xls或.xlsx），软件逐行检查数据。\n"
                             "3. 点击“下一步(&N)”查看检查结果，再点击“导入(F5)”把可导入的商品加入销售单。")));
    auto* link = button(first, "btnTemplate", QStringLiteral("软件提供的Excel模板"));
    link->setFlat(true);
    firstLayout->addWidget(link);
    m_file = label(first, QString(), "lblFile");
    firstLayout->addWidget(m_file);
    firstLayout->addStretch();
    m_pages->addWidget(first);

    auto* second = new QWidget(m_pages);
    auto* secondLayout = new QVBoxLayout(second);
    secondLayout->addWidget(label(second, QStringLiteral("选择要导入的 供货商")));
    m_grid->setObjectName("gridReview");
    m_grid->setParent(second);
    secondLayout->addWidget(m_grid);
    auto* legend = new QHBoxLayout;
    legend->addWidget(label(second, QStringLiteral("符号：")));
    const auto icon = [second, legend](QStyle::StandardPixmap p, const QString& text) {
        auto* i = new QLabel(second);
        i->setPixmap(QApplication::style()->standardIcon(p).pixmap(16, 16));
        legend->addWidget(i);
        legend->addWidget(new QLabel(text, second));
    };
    icon(QStyle::SP_DialogApplyButton, QStringLiteral("表示数据正确"));
    icon(QStyle::SP_MessageBoxWarning, QStringLiteral("表示数据存在问题，但可导入"));
    icon(QStyle::SP_MessageBoxCritical, QStringLiteral("表示不可导入"));
    legend->addWidget(new QLabel(QStringLiteral("“提示信息”列有详细说明"), second));
    legend->addStretch();
    secondLayout->addLayout(legend);
    m_pages->addWidget(second);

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
    m_grid->setItemDelegateForColumn(1, new MarkDelegate(m_grid));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_open = button(this, "btnOpen", QStringLiteral("打开文件(F2)"));
    m_prev = button(this, "btnPrev", QStringLiteral("上一步(&P)"));
    m_next = button(this, "btnNext", QStringLiteral("下一步(&N)"));
    m_import = button(this, "btnImport", QStringLiteral("导入(F5)"));
    m_exit = button(this, "btnExit", QStringLiteral("退出"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_open);
    buttons->addStretch();
    for (QPushButton* b : {m_prev, m_next, m_import, m_exit})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);

    bindKeys(m_import, m_exit);
    onClick(m_open, &TF_Spxs_Import::btnOpenClick);
    onClick(m_prev, &TF_Spxs_Import::btnPrevClick);
    onClick(m_next, &TF_Spxs_Import::btnNextClick);
    onClick(m_import, &TF_Spxs_Import::btnImportClick);
    onClick(link, &TF_Spxs_Import::btnTemplateClick);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
}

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

void TF_Spxs_Import::btnNextClick() {
    m_pages->setCurrentIndex(1);
    QSqlQuery q = StagedImportRows();
    m_review->load(q);
    m_prev->setEnabled(true);
}

void TF_Spxs_Import::btnOpenClick() {
    const QString path = Files().openFile(this, QStringLiteral("打开文件"),
                                          ChooserFilter(QStringLiteral("(*.xls)|*.xls|(*.xlsx)|*.xlsx")));
    if (path.isEmpty()) return;
    m_warehouseSn = WindowRegistry::get<TF_Spxs>().context().warehouseSn;
    ImportCounts counts;
    if (!ReadSalesWorkbook(path, m_warehouseSn, &counts)) {
        ShowInfo(kWorkbookUnreadable, QStringLiteral("系统提示"));
        return;
    }
    m_counts = counts;
    m_file->setText(path);
    m_next->setEnabled(true);
    if (m_pages->currentIndex() == 1) btnNextClick();
}

void TF_Spxs_Import::btnImportClick() {
    TF_Spxs& sale = WindowRegistry::get<TF_Spxs>();
    if (m_counts.rows == 0) {
        ShowInfo(kWorkbookEmpty, QStringLiteral("系统提示"));
        return;
    }
    const ImportResult r = ImportSalesLines(sale.ownNumber(), m_warehouseSn, m_counts);
    ShowInfo(r.outcome.text, QStringLiteral("系统提示"));
    sale.openGridViewData();
    m_counts = ImportCounts{};
    accept();
}

void TF_Spxs_Import::btnTemplateClick() {
    OpenWithDesktop(QUrl::fromLocalFile(ProgramPath(QStringLiteral("模板文件/") + kSalesTemplateFile)));
}

bool TF_Spxs_Import::functionKey(int key) {
    if (key == Qt::Key_F2) {
        Guard([this] { btnOpenClick(); });
        return true;
    }
    return false;
}

void TF_Spxs_Import::FormClose() {
    m_review->clearRows();
}
