#pragma once
// The file dialog's filter: the pictures phones, cameras, scanners and chat programs make,
// also by their names in capitals, since some desktops' own dialogs (GTK's) match names case
// by case.

#include <QString>

namespace fingers {

inline QString pictureFilter()
{
    return QStringLiteral(
        "图片 (*.jpg *.jpeg *.png *.webp *.heic *.heif *.tif *.tiff *.bmp "
        "*.JPG *.JPEG *.PNG *.WEBP *.HEIC *.HEIF *.TIF *.TIFF *.BMP);;所有文件 (*)");
}

} // namespace fingers
