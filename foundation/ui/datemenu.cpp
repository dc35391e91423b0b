#include "datemenu.h"
#include "clock.h"
#include "datepresets.h"
#include "errorhandler.h"
#include <QDateEdit>
#include <QMenu>
#include <QToolButton>

QToolButton* DatePresetButton(QWidget* owner, QDateEdit* from, QDateEdit* to, std::function<void()> search) {
    auto* button = new QToolButton(owner);
    button->setObjectName(QStringLiteral("btnPresets"));
    button->setText(QStringLiteral("..."));
    auto* menu = new QMenu(button);
    const QList<DatePreset> presets = DatePresets(Clock::now().date());
    for (int i = 0; i < presets.size(); ++i) {
        QAction* a = menu->addAction(presets[i].caption);
        a->setObjectName(QStringLiteral("actPreset%1").arg(i));
        QObject::connect(a, &QAction::triggered, owner, [=] {
            Guard([&] {
                // Taken when chosen: a window kept open over midnight moves on.
                const DatePreset p = DatePresets(Clock::now().date()).value(i);
                from->setDate(p.from);
                to->setDate(p.to);
                search();
            });
        });
    }
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}
