#pragma once
// The print templates the template window "报表设计" offers, one button each, in its order. Three
// buttons are kept but not shown; two buttons open the same price-tag template.
#include <QList>
#include <QString>

struct TemplateButton {
    const char* control; // the button's objectName
    const char* caption;
    const char* file; // under report/, by the name the settings use
    bool shown;
};
const QList<TemplateButton>& TemplateButtons();
const TemplateButton* FindTemplateButton(const QString& control);
