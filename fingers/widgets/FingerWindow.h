#pragma once
// The recognition window: which hand, how to photograph, five finger slots from the thumb,
// the code as it stands and the button that opens its reading in the main window.

#include "HandCode.h"

#include <QMainWindow>

#include <array>

class QLabel;
class QLayout;
class QMimeData;
class QPushButton;
class QRadioButton;

namespace fingers {

class SlotWidget;

// A main window, so that screen readers see a frame.
class FingerWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit FingerWindow(QWidget *parent = nullptr);

    // Fills the empty slots from finger `from` on (the thumb is 0) with `paths` in order; the
    // rest are left out.
    void fillEmptySlots(const QStringList &paths, int from = 0);
    SlotWidget *slot(int finger) const { return m_slots[std::size_t(finger)]; }
    QString code() const;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Files given to one finger's slot: the first goes into it, the rest into the empty slots
    // after it.
    void fillFrom(int finger, const QStringList &paths);
    void paste();
    void handChanged();
    void codeChanged();
    void showReading();
    void openAtFullSize(const QWidget *content, const QLayout *bottom);

    QRadioButton *m_man;
    QRadioButton *m_woman;
    std::array<SlotWidget *, FingerCount> m_slots{};
    QLabel *m_code;
    QLabel *m_codeHint;
    QPushButton *m_showReading;
};

} // namespace fingers
