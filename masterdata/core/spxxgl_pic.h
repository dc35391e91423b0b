#pragma once
// Goods photos are files, one JPEG per goods item: picture/<goods code>.jpg under the program folder.
#include <QString>

// The photo file of the goods code; "" when the code could not be a plain file name (a separator, "..",
// a control character), so that no typed or imported code can lead outside picture/.
QString GoodsPhotoPath(const QString& goodsSn);
// The photo's path when the file exists, else "".
QString ExistingGoodsPhoto(const QString& goodsSn);
// Removes the goods photo; true when there is none afterwards.
bool RemoveGoodsPhoto(const QString& goodsSn);
