#pragma once

// The skin "(Good)" drawn by a style over the one in use: raised paper buttons, paper tabs,
// framed text boxes, drop-down lists and scroll bars with the skin's arrows, a shaded status
// bar and paper menus. TSkinData gives it to the controls it skins, one by one; a control
// without it keeps the plain look. Each control family is drawn in a file of its own.

#include <QProxyStyle>
#include <QStyleOption>

#include <memory>

class SkinStyle : public QProxyStyle {
public:
    SkinStyle();
    ~SkinStyle() override;

    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                         SubControl subControl, const QWidget *widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;

    // A control that had a style of its own keeps its behaviour (its style hints) under
    // the skin, e.g. a drop-down list that opens as a scrolling list.
    static void keepOwnStyle(QWidget *control, QStyle *own);

private:
    // Buttons (SkinButtons.cpp)
    static void drawButtonBevel(const QStyleOption *option, QPainter *painter);
    void drawButtonLabel(const QStyleOptionButton *option, QPainter *painter,
                         const QWidget *widget) const;

    // Page controls (SkinTabs.cpp)
    static void drawTabPane(const QStyleOption *option, QPainter *painter);
    void drawTab(const QStyleOptionTab *option, QPainter *painter, const QWidget *widget) const;
    void drawTabLabel(const QStyleOptionTab *option, QPainter *painter,
                      const QWidget *widget) const;
    static QSize tabSize(const QStyleOptionTab *option, QSize contents);
    QRect tabWidgetRect(SubElement element, const QStyleOption *option,
                        const QWidget *widget) const;

    // Text boxes, group frames, panels, the status bar and menus (SkinFrames.cpp)
    static void drawTextBoxFrame(const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget);
    void drawGroupBox(const QStyleOptionGroupBox *option, QPainter *painter,
                      const QWidget *widget) const;
    static void drawStatusBar(const QStyleOption *option, QPainter *painter);
    static void drawMenuFrame(const QStyleOption *option, QPainter *painter);
    void drawMenuItem(const QStyleOptionMenuItem *option, QPainter *painter,
                      const QWidget *widget) const;

    // Drop-down lists and scroll bars (SkinLists.cpp)
    void drawComboBox(const QStyleOptionComboBox *option, QPainter *painter,
                      const QWidget *widget) const;
    QRect comboBoxRect(const QStyleOptionComboBox *option, SubControl subControl) const;
    static QSize listRowSize(QSize text);
    void drawScrollBar(const QStyleOptionSlider *option, QPainter *painter,
                       const QWidget *widget) const;
    QRect scrollBarRect(const QStyleOptionSlider *option, SubControl subControl) const;

    // Menu entries are laid out the classic way: a narrow check column, the text close by.
    std::unique_ptr<QStyle> m_menuEntries;
};
