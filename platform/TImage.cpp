/*
 * Shows a JPEG resource in a label, reading and decoding it inside a handler given to Dispatch.
 */
#include "TImage.h"

#include "JpegDecoder.h"
#include "SysUtils.h"
#include "TApplication.h"

#include <QFile>
#include <QPixmap>

TImage::TImage(QWidget *parent)
    : QLabel(parent)
{
}

void TImage::setPicture(const QString &resource)
{
    m_picture = resource;
    // The old picture goes first, so it does not linger when the new one fails to load.
    clear();
    Application->Dispatch(
        [this](TObject *) {
            QFile file(m_picture);
            if (!file.open(QIODevice::ReadOnly))
                throw Exception(QStringLiteral("找不到图片“%1”").arg(m_picture));
            setPixmap(QPixmap::fromImage(DecodeJpeg(file.readAll())));
        },
        this);
}
