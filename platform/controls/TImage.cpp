#include "TImage.h"

#include "EventDispatcher.h"
#include "JpegDecoder.h"
#include "SysUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QPixmap>

namespace {

// On a screen of 1.5 device pixels per pixel or more, a picture drawn at twice the size
// ("banner@2x.jpg" beside "banner.jpg") is shown in place of the stretched one.
QString pictureForScreen(const QString &resource, qreal devicePixelRatio)
{
    if (devicePixelRatio < 1.5)
        return resource;
    const QFileInfo info(resource);
    const QString doubleSize =
        info.path() + u'/' + info.completeBaseName() + QStringLiteral("@2x.") + info.suffix();
    return QFile::exists(doubleSize) ? doubleSize : resource;
}

} // namespace

TImage::TImage(QWidget *parent)
    : QLabel(parent)
{
}

void TImage::setPicture(const QString &resource)
{
    m_picture = resource;
    clear();
    dispatchEvent(
        [this](TObject *) {
            const QString path = pictureForScreen(m_picture, devicePixelRatioF());
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw Exception(QStringLiteral("找不到图片“%1”").arg(path));
            QPixmap picture = QPixmap::fromImage(decodeJpeg(file.readAll()));
            if (path != m_picture)
                picture.setDevicePixelRatio(2);
            setPixmap(picture);
        },
        this);
}
