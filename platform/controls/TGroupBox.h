#pragma once

#include <QGroupBox>

// A frame around a group of controls.
class TGroupBox : public QGroupBox {
    Q_OBJECT

public:
    using QGroupBox::QGroupBox;
};
