#pragma once
// The template designer: a template's bands and the items on them placed in millimetres on the
// page, a property pane, pickers for the fields of the data sets and the variables the template
// declares, paper presets (A4, continuous forms, receipt rolls, custom forms with a background
// picture that is never printed), undo, and saving back to the same file.
#include "basewindow.h"
#include "reporttemplate.h"
#include <QList>
#include <QString>

namespace Ui {
class TF_ReportDesigner;
}
class QGraphicsScene;
class DataSource;

// Opens the template file in the designer, modally (through the modal runner); a file that is not
// there opens as a new A4 portrait template with 10 mm margins. True when the operator saved.
bool DesignReportTemplate(const QString& path, QWidget* parent = nullptr);

// A list source that templates print from under the data set name: the field picker of a band of
// that data set offers the source's columns (captions as tips) besides what the template declares.
void RegisterDesignerSource(const QString& dataSet, const DataSource& source);
void ClearDesignerSources(); // tests

// A template that has not been designed yet.
ReportTemplate NewReportTemplate(const QString& title = QString());

class TF_ReportDesigner : public TF_Base {
    Q_OBJECT
public:
    explicit TF_ReportDesigner(QWidget* parent = nullptr);
    ~TF_ReportDesigner() override;

    // Loads the file (or a new template when it is missing or unreadable: *error says why).
    void openFile(const QString& path);
    const QString& filePath() const { return m_path; }
    const ReportTemplate& templ() const { return m_tpl; }
    bool saved() const { return m_saved; }
    bool modified() const { return m_tpl != m_cleanState; }

    // The selection: a band (item -1) or an item of it; -1, -1 for none.
    void select(int band, int item = -1);
    int selectedBand() const { return m_band; }
    int selectedItem() const { return m_item; }
    // Moves the selected item by dx, dy millimetres (the page view's drag and the arrow keys).
    void moveSelectedItem(double dx, double dy);

public slots:
    void btnSaveClick();
    void btnUndoClick();
    void btnAddBandClick();
    void btnAddTextClick();
    void btnAddBarcodeClick();
    void btnAddLineClick();
    void btnAddRectClick();
    void btnDeleteClick();
    void btnBackgroundClick();
    void btnClearBackgroundClick();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class DesignerItemBox;
    // Every change goes through here: the state before it is kept for undo.
    void change(const std::function<void(ReportTemplate&)>& edit);
    void addItem(ItemType type);
    void rebuild();
    void fillTree();
    void fillPaper();
    void fillProperties();
    void applyProperty(const QString& field);
    void paperChosen();
    void insertPlaceholder(const QString& name);
    double bandTop(int band) const;
    ReportItem* currentItem();
    Ui::TF_ReportDesigner* ui;
    QGraphicsScene* m_scene;
    ReportTemplate m_tpl, m_cleanState;
    QList<ReportTemplate> m_undo;
    QString m_path;
    int m_band = -1, m_item = -1;
    bool m_saved = false;
    bool m_filling = false;
};
