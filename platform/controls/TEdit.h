#pragma once

#include <QLineEdit>

// A single-line text field.
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

    QString Text() const { return text(); }
};
