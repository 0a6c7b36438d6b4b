#pragma once
// The file dialog's filter: the pictures phones, cameras and chat programs make.

#include <QString>

namespace fingers {

inline QString pictureFilter()
{
    return QStringLiteral("图片 (*.jpg *.jpeg *.png *.webp *.heic *.heif *.tif *.tiff *.bmp "
                          "*.JPG *.JPEG *.PNG *.WEBP *.HEIC *.HEIF);;所有文件 (*)");
}

} // namespace fingers
