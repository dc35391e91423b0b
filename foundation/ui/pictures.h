#pragma once
// Pictures of the shell's small windows, drawn rather than shipped as files.
#include <QPixmap>
#include <QSize>

// The screen lock's full-size picture: a quiet backdrop with a padlock and the product title.
QPixmap LockPicture(const QSize& size);
// The about window's picture: product title, maker, version and service telephone.
QPixmap AboutPicture(const QSize& size);
