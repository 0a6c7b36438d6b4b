#pragma once

#include <QLabel>

// A picture. The form data names a JPEG resource in Picture; it is decoded by libjpeg
// when set, and a picture that cannot be decoded is reported through the application's
// error handler while the window comes up without it. On a high-density screen a
// double-size sibling ("name@2x.jpg"), where there is one, is shown instead.
class TImage : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Picture READ Picture WRITE setPicture)

public:
    explicit TImage(QWidget *parent = nullptr);

    QString Picture() const { return m_picture; }
    void setPicture(const QString &resource);

private:
    QString m_picture;
};
