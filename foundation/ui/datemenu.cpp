/*
 * Builds a popup menu with one item per date preset; a chosen item works out its dates afresh,
 * writes them into the two date editors and then runs the caller's search. DatePresetButton hangs
 * the same menu on a tool button that opens it at once on a click.
 */
#include "datemenu.h"
#include "clock.h"
#include "datepresets.h"
#include "errorhandler.h"
#include <QDateEdit>
#include <QMenu>
#include <QToolButton>

QMenu* DatePresetMenu(QWidget* menuParent, QDateEdit* from, QDateEdit* to, std::function<void()> search) {
    auto* menu = new QMenu(menuParent);
    const QList<DatePreset> presets = DatePresets(Clock::now().date());
    for (int i = 0; i < presets.size(); ++i) {
        QAction* a = menu->addAction(presets[i].caption);
        a->setObjectName(QStringLiteral("actPreset%1").arg(i));
        // The captions stay as built while the dates are looked up again by i, so DatePresets must
        // keep its order from day to day.
        ConnectGuarded(a, &QAction::triggered, menu, [=] {
            // Taken when chosen: a window kept open over midnight moves on.
            const DatePreset p = DatePresets(Clock::now().date()).value(i);
            from->setDate(p.from);
            to->setDate(p.to);
            search();
        });
    }
    return menu;
}

QToolButton* DatePresetButton(QWidget* owner, QDateEdit* from, QDateEdit* to, std::function<void()> search) {
    auto* button = new QToolButton(owner);
    button->setObjectName(QStringLiteral("btnPresets"));
    button->setText(QStringLiteral("..."));
    button->setMenu(DatePresetMenu(button, from, to, std::move(search)));
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}
