// The sale screen's key settings: the legend and the keys it dispatches follow the window.
#include "kjjsz.h"
#include "posxs.h"
#include "uikit.h"

void TF_Posxs::menuHotKeyClick() {
    if (WindowRegistry::showModal<TF_Kjjsz>() == QDialog::Accepted) fillLegend();
    m_keys.loadKey();
}
