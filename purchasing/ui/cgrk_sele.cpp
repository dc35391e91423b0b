#include "cgrk_sele.h"
#include "clock.h"
#include "docfields.h"
#include "listwindow.h"
#include "serialbox.h"
#include "session.h"
#include "uikit.h"
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
QString qtyText(const Decimal& d) {
    return d.toString();
}
} // namespace

TInstalmentLineEditor::TInstalmentLineEditor(InstalmentSide side, QWidget* parent)
    : TRecordDialog(parent), m_side(side) {
    const bool in = side == InstalmentSide::Warehousing;
    setObjectName(in ? "TF_Cgrk_Sele" : "TF_Spck_Sele");
    setWindowTitle(in ? QStringLiteral("商品信息(商品入库)") : QStringLiteral("商品信息(商品出库)"));
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    v->addLayout(form);
    auto label = [this, form](const char* name, const QString& caption) {
        auto* l = NamedWidget<QLabel>(this, name);
        form->addRow(caption, l);
        return l;
    };
    m_sn = label("lblSn", QStringLiteral("商品编号："));
    m_name = label("lblName", QStringLiteral("商品名称："));
    m_spec = label("lblSpec", QStringLiteral("规格型号："));
    m_unit = label("lblUnit", QStringLiteral("单        位："));
    m_color = label("lblColor", QStringLiteral("颜        色："));
    m_maker = label("lblMaker", QStringLiteral("生产厂商："));
    m_note = label("lblNote", QStringLiteral("备        注："));
    m_qtyBought = label("lblQty", in ? QStringLiteral("进货数量：") : QStringLiteral("销售数量："));
    m_done = label("lblDone", in ? QStringLiteral("已入库数：") : QStringLiteral("已出库数："));
    m_source = label("lblSource", in ? QStringLiteral("进货单号：") : QStringLiteral("销售单号："));
    m_stock = label("lblStock", QStringLiteral("当前库存："));
    m_qty = NamedWidget<QLineEdit>(this, "tsl");
    m_qty->setMaxLength(9);
    // Two decimals, never negative.
    m_qty->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,9}(\\.\\d{0,2})?"), m_qty));
    form->addRow(in ? QStringLiteral("入库数量：") : QStringLiteral("出库数量："), m_qty);
    m_date = NamedWidget<QDateEdit>(this, "dateJh");
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat("yyyy-MM-dd");
    form->addRow(QStringLiteral("交货日期："), m_date);
    v->addWidget(new QLabel(in ? QStringLiteral("一行一个手机串号,每输完一个串号请回车")
                               : QStringLiteral("输入串号,支持手工输入或扫描输入"),
                            this));
    m_serials = NamedWidget<QPlainTextEdit>(this, "mXlh");
    InstallSerialBoxFilter(m_serials);
    v->addWidget(m_serials);
    auto* buttons = new QHBoxLayout;
    v->addLayout(buttons);
    buttons->addStretch();
    m_ok = NamedButton(this, "btnOK", QStringLiteral("确定(F5)"));
    m_exit = NamedButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    buttons->addWidget(m_ok);
    buttons->addWidget(m_exit);
    bindButtons(m_ok, m_exit);
    onClick(m_ok, &TInstalmentLineEditor::btnOKClick);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_serials, &QPlainTextEdit::textChanged, this, [this] { Guard([this] { serialsChanged(); }); });
}

void TInstalmentLineEditor::FormActivate() {
    m_written = false;
    const SourceLineShare s =
        ShareOfSourceLine(m_side, m_target.sourceLineId, m_target.warehouseSn,
                          m_target.mode == InstalmentLineTarget::Mode::DocLine ? m_target.rowId : 0,
                          m_target.mode == InstalmentLineTarget::Mode::StagedRow ? m_target.rowId : 0);
    m_sn->setText(s.goods);
    m_name->setText(s.name);
    m_spec->setText(s.spec);
    m_unit->setText(s.unit);
    m_color->setText(s.color);
    m_maker->setText(s.maker);
    m_note->setText(s.note);
    m_qtyBought->setText(qtyText(s.qty));
    m_done->setText(qtyText(s.done));
    m_source->setText(s.sourceNo);
    m_stock->setText(qtyText(s.stock));
    m_filling = true;
    if (m_target.mode == InstalmentLineTarget::Mode::StageNew) {
        // The open rest, and the serials of the line no other document holds yet.
        m_serials->setPlainText(s.serials.trimmed().replace("\r\n", "\n"));
        m_qty->setText(qtyText(s.open));
        m_date->setDate(QDate::fromString(Today(), "yyyy-MM-dd"));
    } else {
        m_serials->setPlainText(m_target.serials.trimmed().replace("\r\n", "\n"));
        m_qty->setText(qtyText(m_target.qty));
        const QDate d = QDate::fromString(m_target.deliveryDate, "yyyy-MM-dd");
        m_date->setDate(d.isValid() ? d : QDate::fromString(Today(), "yyyy-MM-dd"));
    }
    m_filling = false;
    // A serial list decides the quantity as soon as it is shown.
    if (!m_serials->toPlainText().trimmed().isEmpty()) serialsChanged();
    m_qty->setFocus();
    m_qty->selectAll();
}

void TInstalmentLineEditor::serialsChanged() {
    if (m_filling) return;
    QString text = m_serials->toPlainText();
    QString kept;
    for (const QChar c : text)
        if (!IsIgnoredSearchChar(c)) kept += c;
    if (kept != text) {
        m_filling = true;
        m_serials->setPlainText(kept);
        m_filling = false;
        text = kept;
    }
    int lines = 0;
    for (const QString& l : text.split('\n'))
        if (!l.trimmed().isEmpty()) ++lines;
    m_qty->setText(QString::number(lines == 0 ? 1 : lines));
}

void TInstalmentLineEditor::btnOKClick() {
    const LineEntry e = CheckInstalmentLine(
        m_side, m_target.sourceLineId, m_target.warehouseSn, Decimal::fromString(m_qty->text().trimmed()),
        m_serials->toPlainText(), m_target.mode == InstalmentLineTarget::Mode::DocLine ? m_target.rowId : 0,
        m_target.mode == InstalmentLineTarget::Mode::StagedRow ? m_target.rowId : 0);
    if (!refuse(e.outcome)) return;
    const QString date = m_date->date().toString("yyyy-MM-dd");
    switch (m_target.mode) {
    case InstalmentLineTarget::Mode::StageNew:
        StageChoice(m_side, m_target.sourceLineId, e, date);
        break;
    case InstalmentLineTarget::Mode::StagedRow:
        UpdateStagedChoice(m_target.rowId, e, date);
        break;
    case InstalmentLineTarget::Mode::DocLine:
        UpdateInstalmentLine(m_side, m_target.rowId, e, date);
        break;
    }
    m_written = true;
    accept();
}

bool EditInstalmentLine(InstalmentSide side, const InstalmentLineTarget& target) {
    TInstalmentLineEditor& editor =
        side == InstalmentSide::Warehousing
            ? static_cast<TInstalmentLineEditor&>(WindowRegistry::get<TF_Cgrk_Sele>())
            : WindowRegistry::get<TF_Spck_Sele>();
    editor.setTarget(target);
    Modal().run(editor);
    return editor.written();
}
