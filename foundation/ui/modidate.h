#pragma once
// "修改开单日期": shows a pending document's number and date; each date picked shows the next number
// of that date. The opener clears DateSavedFlag, calls setDocument(number, date) and runs the dialog;
// when DateSavedFlag is "1" it takes newNumber() and newDate() and moves the document with
// MoveDocToDate, then clears the flag. RedateDocument does all of that for one document.
#include "basewindow.h"
#include <QDate>
#include <functional>

namespace Ui {
class TF_ModiDate;
}

class TF_ModiDate : public TF_Base {
    Q_OBJECT
public:
    explicit TF_ModiDate(QWidget* parent = nullptr);
    ~TF_ModiDate() override;
    void setDocument(const QString& docNo, const QDate& date);
    QString newNumber() const;
    QDate newDate() const;

private:
    void dateCgChange();
    void btnSaveClick();
    Ui::TF_ModiDate* ui;
    QString m_oldNo;
};

// Runs the dialog on the document no of date; when the operator saved a new date, move(newNumber,
// newDate) moves the document and the answer is true.
bool RedateDocument(const QString& no, const QDate& date,
                    const std::function<void(const QString& newNumber, const QDate& newDate)>& move);
