#pragma once
// The serial viewer of a document line: the goods it shows beside the line's serial list.
#include <QString>

namespace inventory {

struct ViewerGoods {
    QString sn, name, spec, color; // all empty when the goods no longer exists
};
ViewerGoods SerialViewerGoods(const QString& goodsSn);

} // namespace inventory
