#pragma once

// The main window's controls as plain Qt classes, for the same-frame floor: the generated
// form of ui/Unit1.ui compiles against these instead of the program's own. Each is the Qt
// class the form data says it extends, with the few setters the form calls. The banner is
// read by Qt's own image reader, the status bar's panel is a label in the system's tooltip
// face, and the skin component does nothing.

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolTip>

class TButton : public QPushButton {
public:
    using QPushButton::QPushButton;
};

class TComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
};

class TEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
};

class TGroupBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;
};

class TLabel : public QLabel {
public:
    using QLabel::QLabel;
};

class TMemo : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
};

class TPageControl : public QTabWidget {
public:
    using QTabWidget::QTabWidget;
};

class TImage : public QLabel {
public:
    using QLabel::QLabel;
    void setPicture(const QString &resource) { setPixmap(QPixmap(resource)); }
};

class TStatusBar : public QStatusBar {
public:
    using QStatusBar::QStatusBar;
    void setPanels(const QStringList &texts)
    {
        setSizeGripEnabled(false);
        for (const QString &text : texts) {
            auto *panel = new QLabel(text, this);
            panel->setFont(QToolTip::font());
            addWidget(panel, 1);
        }
    }
};

class TSkinData : public QObject {
public:
    enum Setting {
        sfMainform,
        xcMainMenu,
        xcPopupMenu,
        xcToolbar,
        xcControlbar,
        xcCombo,
        xcCheckBox,
        xcRadioButton,
        xcProgress,
        xcScrollbar,
        xcEdit,
        xcButton,
        xcBitBtn,
        xcSpeedButton,
        xcSpin,
        xcPanel,
        xcGroupBox,
        xcStatusBar,
        xcTab,
        xcTrackBar,
        xoPreview,
        xoToolbarBK,
        xoCaptionButtonHint
    };
    using QObject::QObject;
    template <class Value> void setActive(const Value &) {}
    template <class Value> void setSkinFormtype(const Value &) {}
    template <class Value> void setSkinStore(const Value &) {}
    template <class Value> void setSkinStream(const Value &) {}
    template <class Value> void setSkinControls(const Value &) {}
    template <class Value> void setOptions(const Value &) {}
    template <class Value> void setDisableTag(const Value &) {}
    template <class Value> void setMenuUpdate(const Value &) {}
    template <class Value> void setMenuMerge(const Value &) {}
    template <class Value> void setVersion(const Value &) {}
    template <class Value> void setSkin3rd(const Value &) {}
};
