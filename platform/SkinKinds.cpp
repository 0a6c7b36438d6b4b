/*
 * Two fixed tables lead from a control's class name to the skin flag that governs it:
 * KindOfClass() gives the kind, and ControlOfKind() turns the kind into a flag. For example,
 * "TMemo" gives "memo", and "memo" gives xcEdit. The kind strings tie the tables together, so a
 * kind added to the first needs an entry of the same spelling in the second, or its controls get
 * no flag.
 */
#include "SkinKinds.h"

#include <QHash>

namespace skin {

// Looks up the exact name, with regard to case and without following base classes.
// "QAbstractSpinBox" gives "spin" but "QSpinBox" gives an empty string, so a caller that wants
// derived classes covered has to try the base class names too.
QString KindOfClass(const char *className)
{
    // Built on the first call and only read afterwards. Several classes may share a kind, as
    // TPageControl and TTabControl share "tab".
    static const QHash<QByteArray, QString> kinds = {
        // Our controls, including those this window does not use.
        {"TButton", QStringLiteral("button")},
        {"TBitBtn", QStringLiteral("bitbtn")},
        {"TSpeedButton", QStringLiteral("speedbutton")},
        {"TComboBox", QStringLiteral("combobox")},
        {"TEdit", QStringLiteral("edit")},
        {"TMemo", QStringLiteral("memo")},
        {"TListBox", QStringLiteral("listbox")},
        {"TGroupBox", QStringLiteral("groupbox")},
        {"TPanel", QStringLiteral("panel")},
        {"TPageControl", QStringLiteral("tab")},
        {"TTabControl", QStringLiteral("tab")},
        {"TStatusBar", QStringLiteral("statusbar")},
        {"TScrollBar", QStringLiteral("scrollbar")},
        {"TCheckBox", QStringLiteral("checkbox")},
        {"TRadioButton", QStringLiteral("radiobutton")},
        {"TProgressBar", QStringLiteral("progress")},
        {"TTrackBar", QStringLiteral("trackbar")},
        {"TSpinEdit", QStringLiteral("spin")},
        {"TToolBar", QStringLiteral("toolbar")},
        {"TControlBar", QStringLiteral("controlbar")},
        // The Qt classes they are made of, and that controls have inside them.
        {"QPushButton", QStringLiteral("button")},
        {"QToolButton", QStringLiteral("speedbutton")},
        {"QComboBox", QStringLiteral("combobox")},
        {"QLineEdit", QStringLiteral("edit")},
        {"QPlainTextEdit", QStringLiteral("memo")},
        {"QTextEdit", QStringLiteral("memo")},
        {"QListWidget", QStringLiteral("listbox")},
        {"QGroupBox", QStringLiteral("groupbox")},
        {"QTabWidget", QStringLiteral("tab")},
        {"QStatusBar", QStringLiteral("statusbar")},
        {"QScrollBar", QStringLiteral("scrollbar")},
        {"QCheckBox", QStringLiteral("checkbox")},
        {"QRadioButton", QStringLiteral("radiobutton")},
        {"QProgressBar", QStringLiteral("progress")},
        {"QSlider", QStringLiteral("trackbar")},
        {"QAbstractSpinBox", QStringLiteral("spin")},
        {"QToolBar", QStringLiteral("toolbar")},
        {"QMenuBar", QStringLiteral("mainmenu")},
        {"QMenu", QStringLiteral("popupmenu")},
    };
    return kinds.value(QByteArray(className));
}

// The table holds single flags, while the result is a flag set, so that "no flag" can be told from
// every real control.
TSkinData::TSkinControls ControlOfKind(const QString &kind)
{
    static const QHash<QString, TSkinData::TSkinControl> controls = {
        {QStringLiteral("button"), TSkinData::xcButton},
        {QStringLiteral("bitbtn"), TSkinData::xcBitBtn},
        {QStringLiteral("speedbutton"), TSkinData::xcSpeedButton},
        {QStringLiteral("combobox"), TSkinData::xcCombo},
        {QStringLiteral("edit"), TSkinData::xcEdit},
        // A memo is an edit of many lines; its scroll bar is a scroll bar of its own.
        {QStringLiteral("memo"), TSkinData::xcEdit},
        {QStringLiteral("listbox"), TSkinData::xcListBox},
        {QStringLiteral("groupbox"), TSkinData::xcGroupBox},
        {QStringLiteral("panel"), TSkinData::xcPanel},
        {QStringLiteral("tab"), TSkinData::xcTab},
        {QStringLiteral("statusbar"), TSkinData::xcStatusBar},
        {QStringLiteral("scrollbar"), TSkinData::xcScrollbar},
        {QStringLiteral("checkbox"), TSkinData::xcCheckBox},
        {QStringLiteral("radiobutton"), TSkinData::xcRadioButton},
        {QStringLiteral("progress"), TSkinData::xcProgress},
        {QStringLiteral("trackbar"), TSkinData::xcTrackBar},
        {QStringLiteral("spin"), TSkinData::xcSpin},
        {QStringLiteral("toolbar"), TSkinData::xcToolbar},
        {QStringLiteral("controlbar"), TSkinData::xcControlbar},
        {QStringLiteral("mainmenu"), TSkinData::xcMainMenu},
        {QStringLiteral("popupmenu"), TSkinData::xcPopupMenu},
    };
    const auto found = controls.constFind(kind);
    // An unknown kind gives the empty set; looking it up does not add it to the table.
    return found == controls.cend() ? TSkinData::TSkinControls() : *found;
}

} // namespace skin
