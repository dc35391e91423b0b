#include "cgjh_import.h"
#include "cgjh.h"
#include "desktop.h"
#include "docfields.h"
#include "programfolder.h"
#include "uikit.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace purchasing;

namespace {
const QString kTemplate = QStringLiteral("采购进货单模板.xls");
} // namespace

TF_Cgjh_Import::TF_Cgjh_Import(QWidget* parent) : TRecordDialog(parent), m_review(new ListModel(this)) {
    setObjectName("TF_Cgjh_Import");
    setWindowTitle(QStringLiteral("采购单据导入"));
    resize(760, 480);
    auto* v = new QVBoxLayout(this);

    m_step1 = new QWidget(this);
    m_step1->setObjectName("pnlStep1");
    v->addWidget(m_step1);
    auto* s1 = new QVBoxLayout(m_step1);
    s1->addWidget(new QLabel(QStringLiteral("第一步：准备导入数据"), m_step1));
    s1->addWidget(new QLabel(QStringLiteral("操作说明："), m_step1));
    auto* line1 = new QHBoxLayout;
    s1->addLayout(line1);
    line1->addWidget(new QLabel(QStringLiteral("1、编辑处理您要导入的Excel文件。格式必须和"), m_step1));
    auto* link = new QLabel(
        QStringLiteral("<a href=\"template\" style=\"color:blue\">软件提供的Excel模板</a>"), m_step1);
    link->setObjectName("lnkTemplate");
    line1->addWidget(link);
    line1->addWidget(new QLabel(
        QStringLiteral("中的数据格式一致。") + QStringLiteral("否则，会导致导入操作失败。"), m_step1));
    line1->addStretch();
    connect(link, &QLabel::linkActivated, this, [this] { lnkTemplateClick(); });
    for (const QString& t :
         {QStringLiteral("2、点击“打开文件”按钮，浏览打开整理好的Excel数据文件，点击“下一步”按钮，进入下个") +
              QStringLiteral("操作步骤的面板。"),
          QStringLiteral(
              "3、在该面板上，每行数据第一列的符号，将标示出哪些数据记录可以导入，哪些是有问题的。") +
              QStringLiteral(
                  "此时，用户可以点击“上一步”按钮，返回本面板重新编辑数据文件，或者点击“导入”按钮") +
              QStringLiteral("导入正确的数据记录。"),
          QStringLiteral("4、导入操作完成。点击“完成”按钮，结束当前导入操作。")}) {
        auto* l = new QLabel(t, m_step1);
        l->setWordWrap(true);
        s1->addWidget(l);
    }
    s1->addStretch();
    auto* b1 = new QHBoxLayout;
    s1->addLayout(b1);
    m_open = NamedButton(m_step1, "btnOpen", QStringLiteral("打开文件(F2)"));
    m_next = NamedButton(m_step1, "btnNext", QStringLiteral("下一步(&N)"));
    m_cancel1 = NamedButton(m_step1, "btnCancel1", QStringLiteral("取消(Esc)"));
    b1->addStretch();
    b1->addWidget(m_open);
    b1->addWidget(m_next);
    b1->addWidget(m_cancel1);

    m_step2 = new QWidget(this);
    m_step2->setObjectName("pnlStep2");
    v->addWidget(m_step2);
    auto* s2 = new QVBoxLayout(m_step2);
    s2->addWidget(new QLabel(QStringLiteral("选择要导入的 商品"), m_step2));
    // Rows marked 1 or 2 are not imported.
    s2->addWidget(
        new QLabel(QStringLiteral("符号：0 表示数据正确，1 表示数据存在问题，不能导入，2 表示不可导入，"
                                  "“提示信息”列有详细说明"),
                   m_step2));
    m_grid = new QTableView(m_step2);
    m_grid->setObjectName("gridReview");
    s2->addWidget(m_grid);
    auto* b2 = new QHBoxLayout;
    s2->addLayout(b2);
    m_back = NamedButton(m_step2, "btnBack", QStringLiteral("上一步(&P)"));
    m_import = NamedButton(m_step2, "btnImport", QStringLiteral("导入(F5)"));
    m_cancel2 = NamedButton(m_step2, "btnCancel2", QStringLiteral("取消(Esc)"));
    b2->addStretch();
    b2->addWidget(m_back);
    b2->addWidget(m_import);
    b2->addWidget(m_cancel2);
    BindGrid(m_grid, m_review,
             {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
              {"ts_dzl", QStringLiteral("符号"), 40, "0"},
              {"g_sn", QStringLiteral("商品编号"), 90},
              {"g_name", QStringLiteral("商品名称"), 150},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gg_name", QStringLiteral("规格型号"), 80},
              {"ts_dj", QStringLiteral("单价"), 80, "0.00"},
              {"ts_sl", QStringLiteral("数量"), 60, "0.##"},
              {"ts_note", QStringLiteral("提示信息"), 160}});

    bindButtons(m_import, m_cancel2);
    onClick(m_open, &TF_Cgjh_Import::btnOpenClick);
    onClick(m_next, &TF_Cgjh_Import::btnNextClick);
    onClick(m_back, &TF_Cgjh_Import::firstPanel);
    onClick(m_import, &TF_Cgjh_Import::btnImportClick);
    connect(m_cancel1, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cancel2, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Cgjh_Import::FormActivate() {
    firstPanel();
}

void TF_Cgjh_Import::firstPanel() {
    m_run = ImportRun{};
    m_review->clearRows();
    m_step1->show();
    m_step2->hide();
    m_next->setEnabled(false);
}

bool TF_Cgjh_Import::functionKey(int key) {
    if (key == Qt::Key_F2 && m_step1->isVisible()) {
        btnOpenClick();
        return true;
    }
    return false;
}

void TF_Cgjh_Import::btnOpenClick() {
    const QString path = Files().openFile(this, QStringLiteral("打开文件"),
                                          ChooserFilter(QStringLiteral("(*.xls)|*.xls|(*.xlsx)|*.xlsx")));
    if (path.isEmpty()) return;
    if (!ReadPurchaseWorkbook(path, &m_run)) {
        ShowInfo(kImportUnreadableText);
        return;
    }
    m_next->setEnabled(true);
}

void TF_Cgjh_Import::btnNextClick() {
    QSqlQuery q = ImportReview();
    m_review->load(q);
    m_step1->hide();
    m_step2->show();
}

void TF_Cgjh_Import::btnImportClick() {
    TF_Cgjh& w = WindowRegistry::get<TF_Cgjh>();
    QString no = w.docNo();
    const Outcome r = ImportStagedRows(&no, w.dateText(), m_run);
    ShowInfo(r.text, r.caption);
    if (!r.ok) return;
    if (no != w.docNo()) w.takeDocNo(no);
    w.openGridViewData();
    m_run = ImportRun{};
    accept();
}

void TF_Cgjh_Import::lnkTemplateClick() {
    OpenWithDesktop(QUrl::fromLocalFile(ProgramPath(QStringLiteral("模板文件/") + kTemplate)));
}
