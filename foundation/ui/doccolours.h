#pragma once
// The colours of the document queries' tables: the type of a document returned whole in red, an
// amount settled later ("hkje") in blue, an amount owing ("wfje") in red. The grid's model is a
// ListModel; the mark of a document returned whole is the field given, "1" when it was.
#include "decimal.h"
#include "listwindow.h"
#include <QStyledItemDelegate>

class DocTableColours : public QStyledItemDelegate {
public:
    DocTableColours(QObject* parent, const QString& returnedWholeField)
        : QStyledItemDelegate(parent), m_whole(returnedWholeField) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto* m = static_cast<const ListModel*>(index.model());
        const QString field = m->columns().value(index.column()).field;
        QColor c;
        if (field == QLatin1String("gtype") && m->text(index.row(), m_whole) == QLatin1String("1"))
            c = Qt::red;
        else if (field == QLatin1String("hkje") &&
                 !Decimal::fromVariant(m->value(index.row(), "hkje")).isZero())
            c = Qt::blue;
        else if (field == QLatin1String("wfje") &&
                 !Decimal::fromVariant(m->value(index.row(), "wfje")).isZero())
            c = Qt::red;
        if (!c.isValid()) return;
        option->palette.setColor(QPalette::Text, c);
        option->palette.setColor(QPalette::HighlightedText, c);
    }

private:
    QString m_whole;
};
