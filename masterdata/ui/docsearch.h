#pragma once
// The advanced search "高级查询" of the document queries: a party (typed, or taken in the query's own
// picker), the dates, the warehouse, the operator and a goods class. A query's dialog names its party
// field and opens its picker; the choice is read after "查询(F5)".
#include "recorddialog.h"
#include <QDate>
#include <memory>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTreeWidget;
class GoodsClassTree;
namespace Ui {
class TDocSearchDialog;
}

struct DocSearchChoice {
    QDate from, to;
    QString party;        // the party field's text, trimmed
    QString warehouseSn;  // empty for every warehouse
    QString operatorName; // empty for every operator
    QString classSn;      // empty for every class
};

class TQueryWindow;

class TDocSearchDialog : public TRecordDialog {
    Q_OBJECT
public:
    ~TDocSearchDialog() override;
    const DocSearchChoice& choice() const { return m_choice; }

protected:
    // partyLabel "客户名称：", partyField and pickButton the object names of the field and its button.
    TDocSearchDialog(const QString& partyLabel, const QString& partyField, const QString& pickButton,
                     QWidget* parent);
    void FormActivate() override;
    // The party picker, shown at pos; the name taken, empty when none was.
    virtual QString pickParty(const QPoint& pos) = 0;

private:
    void btnQueryClick();
    void takeClass();
    std::unique_ptr<Ui::TDocSearchDialog> ui;
    QLineEdit *m_party, *m_class;
    QDateEdit *m_from, *m_to;
    QComboBox *m_warehouse, *m_operator;
    QTreeWidget* m_tree;
    GoodsClassTree* m_classes;
    DocSearchChoice m_choice;
    QString m_classSn;
};

// The advanced search of a document query: once confirmed, its dates become the query's range and
// its party the query's key, and the whole choice is kept in kept for the query's filters. False
// when cancelled (kept unchanged).
bool RunDocSearch(TDocSearchDialog& dlg, TQueryWindow& query, QLineEdit* key, DocSearchChoice& kept);
