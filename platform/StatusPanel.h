#pragma once

#include <QFont>
#include <QLabel>

// One text panel of a status bar. Its text is drawn in the label's own font, the system
// face, and the characters that face lacks are drawn in a second face the window has
// loaded already. Qt could find those characters itself, but only by asking fontconfig for
// every installed face in order of likeness, once for each script in the text; that search
// cost more than all the rest of the panel.
class StatusPanel : public QLabel {
    Q_OBJECT

public:
    StatusPanel(const QString &text, QWidget *parent);

    // systemFace draws what it has; fallbackFace draws the rest.
    void setFaces(const QFont &systemFace, const QFont &fallbackFace);
    QFont fallbackFace() const { return m_fallbackFace; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The text in runs of one face each, and how they sit on one line.
    struct Run {
        QString text;
        bool inFallbackFace;
        qreal advance = 0;
    };
    struct Line {
        QList<Run> runs;
        qreal width = 0;
        qreal ascent = 0;
        qreal height = 0;
    };
    Line line() const;

    QFont m_fallbackFace;
};
