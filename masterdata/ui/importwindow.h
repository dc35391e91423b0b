#pragma once
// The import windows of goods, customers, suppliers and of other subsystems' records
// (ImportRecords): pages of one stacked widget (introduction and class for goods only, then fields
// and rows), the pairing grid and the staged rows.
#include "core/spxxgl_import.h"
#include <QDialog>

class GoodsClassTree;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QStackedWidget;
class QTableWidget;

class TImportWindow : public QDialog {
    Q_OBJECT
public:
    TImportWindow(ImportKind kind, QWidget* parent);
    TImportWindow(std::shared_ptr<ImportRecords> records, QWidget* parent);
    MasterImport& importer() { return m_import; }

public slots:
    virtual void FormActivate();
    void btnStartClick();
    void DBTreeViewClick();
    void btnNext2Click();
    void btnOpenClick();
    void setcxGrid4Value();
    void chkAllClick();
    void btnImportClick();
    void lnkTemplateClick();

protected:
    // Binds the pages and controls by their names; call after setupUi.
    void bindWindow();
    void showEvent(QShowEvent* e) override;
    // What follows a run that wrote rows: the summary box.
    virtual void importFinished(const ImportResult& r);
    void showPage(const char* name);
    void keyPressEvent(QKeyEvent* e) override;

private:
    QWidget* page(const char* name) const;
    void fillPairing();
    void fillStaged();
    void pairTicked(int row, bool on);
    QString rowsCaption(int count) const;
    bool coupledPairing() const { return m_kind != ImportKind::Customers; }

    ImportKind m_kind;
    MasterImport m_import;
    QStackedWidget* m_pages = nullptr;
    QTableWidget* m_fields = nullptr;
    QTableWidget* m_rows = nullptr;
    QGroupBox* m_grpFields = nullptr;
    QGroupBox* m_grpRows = nullptr;
    QPushButton *m_next2 = nullptr, *m_next3 = nullptr, *m_import_ = nullptr;
    QCheckBox *m_auto = nullptr, *m_all = nullptr, *m_unique = nullptr;
    GoodsClassTree* m_tree = nullptr;
    bool m_filling = false;
};
