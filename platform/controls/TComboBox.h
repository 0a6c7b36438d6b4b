#pragma once

#include "Classes.h"

#include <QComboBox>

// A drop-down list. Every change of the selected entry, by mouse or keyboard, raises
// OnChange once; the entries set up by the form data raise nothing. The opened list shows
// maxVisibleItems entries at a time and scrolls.
class TComboBox : public QComboBox, public TControl {
    Q_OBJECT

public:
    explicit TComboBox(QWidget *parent = nullptr);

    // The text of the selected entry.
    QString Text() const { return currentText(); }

    TNotifyEvent OnChange;
    TNotifyEvent *Event(QByteArrayView name) override;

    void showPopup() override;
};
