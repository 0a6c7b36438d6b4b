#pragma once

#include <QStatusBar>

class StatusPanel;

// A status bar of text panels, set by the form data as a list of texts; the last panel
// runs to the right edge. Its text is drawn in the system's tooltip font and the bar's
// button-text colour (the skin's when the bar is skinned), not in the font or text colour
// of the window; only the Chinese characters that the system face lacks come from the
// window's face.
class TStatusBar : public QStatusBar {
    Q_OBJECT
    Q_PROPERTY(QStringList Panels READ Panels WRITE setPanels)

public:
    explicit TStatusBar(QWidget *parent = nullptr);

    QStringList Panels() const;
    void setPanels(const QStringList &texts);

protected:
    void changeEvent(QEvent *event) override;

private:
    void useSystemFont();

    QList<StatusPanel *> m_panels;
};
