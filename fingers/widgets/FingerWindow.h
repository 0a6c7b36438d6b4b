#pragma once
// The recognition window: which hand, how to photograph, five finger slots from the thumb,
// the code as it stands and the button that opens its reading in the main window.

#include "HandCode.h"

#include <QMainWindow>

#include <array>

class QLabel;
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

    // Fills the empty slots with `paths` in order, thumb first; the rest are left out.
    void fillEmptySlots(const QStringList &paths);
    SlotWidget *slot(int finger) const { return m_slots[std::size_t(finger)]; }
    QString code() const;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Files given to one slot: the first goes into it, the rest into the empty slots after
    // it, in order; those left over are left out.
    void fillFrom(SlotWidget *first, const QStringList &paths);
    void paste();
    void handChanged();
    void codeChanged();
    void showReading();

    QRadioButton *m_man;
    QRadioButton *m_woman;
    std::array<SlotWidget *, FingerCount> m_slots{};
    QLabel *m_code;
    QLabel *m_codeHint;
    QPushButton *m_showReading;
};

} // namespace fingers
