#include "TSkinData.h"

#include "SysUtils.h"
#include "TApplication.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QMenu>
#include <QWidget>

namespace {

const char *const SkinProperty = "skin";

// Widgets Qt makes inside a control (the scroll bars of a memo, the tab bar of a page
// control) have no name of their own from the form data; they belong to that control.
bool isPartOfControl(const QWidget *widget)
{
    const QString name = widget->objectName();
    return name.isEmpty() || name.startsWith(QLatin1String("qt_"));
}

// The kind the skin gives a Qt class that can appear in a window: the classes our controls
// are made of, the scroll bars inside a memo and the context menu of a text box. Classes of
// other component sets are mapped by Skin3rd.
QString kindOfQtClass(const char *className)
{
    static const QHash<QByteArray, QString> kinds = {
        {"QPushButton", QStringLiteral("button")},   {"QComboBox", QStringLiteral("combobox")},
        {"QLineEdit", QStringLiteral("edit")},       {"QPlainTextEdit", QStringLiteral("memo")},
        {"QGroupBox", QStringLiteral("groupbox")},   {"QTabWidget", QStringLiteral("tab")},
        {"QStatusBar", QStringLiteral("statusbar")}, {"QScrollBar", QStringLiteral("scrollbar")},
        {"QMenu", QStringLiteral("popupmenu")},
    };
    return kinds.value(QByteArray(className));
}

} // namespace

TSkinData::TSkinControls TSkinData::ControlOfKind(const QString &kind)
{
    static const QHash<QString, TSkinControl> controls = {
        {QStringLiteral("button"), xcButton},
        {QStringLiteral("bitbtn"), xcBitBtn},
        {QStringLiteral("speedbutton"), xcSpeedButton},
        {QStringLiteral("combobox"), xcCombo},
        {QStringLiteral("edit"), xcEdit},
        // A memo is an edit of many lines; its scroll bar is a scroll bar of its own.
        {QStringLiteral("memo"), xcEdit},
        {QStringLiteral("listbox"), xcListBox},
        {QStringLiteral("groupbox"), xcGroupBox},
        {QStringLiteral("panel"), xcPanel},
        {QStringLiteral("tab"), xcTab},
        {QStringLiteral("statusbar"), xcStatusBar},
        {QStringLiteral("scrollbar"), xcScrollbar},
        {QStringLiteral("checkbox"), xcCheckBox},
        {QStringLiteral("radiobutton"), xcRadioButton},
        {QStringLiteral("progress"), xcProgress},
        {QStringLiteral("trackbar"), xcTrackBar},
        {QStringLiteral("spin"), xcSpin},
        {QStringLiteral("toolbar"), xcToolbar},
        {QStringLiteral("controlbar"), xcControlbar},
        {QStringLiteral("mainmenu"), xcMainMenu},
        {QStringLiteral("popupmenu"), xcPopupMenu},
    };
    const auto found = controls.constFind(kind);
    return found == controls.cend() ? TSkinControls() : TSkinControls(*found);
}

TSkinData::TSkinData(QObject *parent)
    : QObject(parent)
{
    if (QWidget *owner = form())
        owner->installEventFilter(this);
}

QWidget *TSkinData::form() const
{
    return qobject_cast<QWidget *>(parent());
}

void TSkinData::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    if (m_active)
        refresh();
    else
        remove();
}

void TSkinData::setSkinFormtype(TSkinFormType type)
{
    m_formType = type;
    refresh();
}

void TSkinData::setSkinStream(const QString &resource)
{
    m_stream = resource;
    refresh();
}

void TSkinData::setSkinControls(TSkinControls controls)
{
    m_controls = controls;
    refresh();
}

void TSkinData::setDisableTag(int tag)
{
    m_disableTag = tag;
    refresh();
}

void TSkinData::setSkin3rd(const QStringList &entries)
{
    m_skin3rd = entries;
    m_thirdPartyKinds.clear();
    for (const QString &entry : entries) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (equals > 0)
            m_thirdPartyKinds[entry.left(equals).trimmed().toLower()] =
                entry.mid(equals + 1).trimmed().toLower();
    }
    refresh();
}

bool TSkinData::isDisabled(const QWidget *control) const
{
    const QWidget *owner = control;
    while (owner && isPartOfControl(owner) && owner != form())
        owner = owner->parentWidget();
    const QVariant tag = owner ? owner->property("Tag") : QVariant();
    return tag.isValid() && tag.toInt() == m_disableTag;
}

QString TSkinData::kindOfClass(const QWidget *control) const
{
    if (control == form())
        return m_formType == sfMainform ? QStringLiteral("mainform") : QStringLiteral("dialog");
    for (const QMetaObject *type = control->metaObject(); type; type = type->superClass()) {
        const QString kind = kindOfQtClass(type->className());
        if (!kind.isEmpty())
            return kind;
        const auto entry = m_thirdPartyKinds.find(QString::fromLatin1(type->className()).toLower());
        if (entry != m_thirdPartyKinds.end())
            return entry->second;
    }
    return {};
}

QString TSkinData::SkinKindOf(const QWidget *control) const
{
    const QString kind = kindOfClass(control);
    if (kind.isEmpty() || control == form())
        return kind;
    if (!(m_controls & ControlOfKind(kind)) || isDisabled(control))
        return {};
    return kind;
}

bool TSkinData::eventFilter(QObject *watched, QEvent *event)
{
    // A form that is shown gets its window (WinIdChange) just before it is polished, and
    // is complete by then. Skinned there, the form and its controls are polished once,
    // under the skin; skinned from inside the form's Polish event, the form would be
    // polished, and its style sheet parsed, a second time right after. Either event
    // counts once, so a skin that fails is reported once.
    const bool complete =
        watched == form() && (event->type() == QEvent::Polish ||
                              (event->type() == QEvent::WinIdChange && form()->windowHandle()));
    if (complete && !m_formComplete) {
        m_formComplete = true;
        if (m_active && !m_applied)
            reapply();
    }
    if (m_applied && event->type() == QEvent::Polish)
        markPopup(watched);
    return QObject::eventFilter(watched, event);
}

// Settings take effect once the form is complete: before it is polished its controls
// may not all exist yet.
void TSkinData::refresh()
{
    const QWidget *owner = form();
    if (m_active && owner && (m_applied || owner->testAttribute(Qt::WA_WState_Polished)))
        reapply();
}

void TSkinData::reapply()
{
    Application->Dispatch([this](TObject *) { apply(); }, this);
}

void TSkinData::apply()
{
    remove();
    QWidget *owner = form();
    QFile file(m_stream);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("找不到皮肤“%1”：%2").arg(m_store, m_stream));
    const QString sheet = QString::fromUtf8(file.readAll());

    QList<QWidget *> controls = owner->findChildren<QWidget *>();
    controls.prepend(owner);
    for (QWidget *control : std::as_const(controls)) {
        const QString kind = SkinKindOf(control);
        if (!kind.isEmpty()) {
            control->setProperty(SkinProperty, kind);
            m_marked.append(control);
        }
    }
    m_plainStyleSheet = owner->styleSheet();
    owner->setStyleSheet(m_plainStyleSheet + QLatin1Char('\n') + sheet);
    m_applied = true;
    qApp->installEventFilter(this);
}

// A text box makes its context menu when it is asked for, long after the form was skinned;
// the menu is marked before it is polished, so the skin's rule for it applies.
void TSkinData::markPopup(QObject *watched)
{
    auto *menu = qobject_cast<QMenu *>(watched);
    if (!menu || menu->property(SkinProperty).isValid())
        return;
    const QWidget *owner = menu->parentWidget();
    while (owner && owner != form())
        owner = owner->parentWidget();
    const QString kind = owner ? SkinKindOf(menu) : QString();
    if (!kind.isEmpty()) {
        menu->setProperty(SkinProperty, kind);
        m_marked.append(menu);
    }
}

void TSkinData::remove()
{
    if (!m_applied)
        return;
    m_applied = false;
    qApp->removeEventFilter(this);
    for (const QPointer<QWidget> &control : std::as_const(m_marked)) {
        if (control)
            control->setProperty(SkinProperty, QVariant());
    }
    m_marked.clear();
    if (QWidget *owner = form()) {
        owner->setStyleSheet(m_plainStyleSheet);
        restoreFontInheritance(owner);
    }
}

// Qt leaves a widget that was once under a style sheet marked as styled, and such a widget
// no longer inherits its parent's font. Where no style sheet is left, clear the mark and
// hand the form's font down again.
void TSkinData::restoreFontInheritance(QWidget *owner)
{
    const auto styled = [owner](const QWidget *widget) {
        for (; widget; widget = widget->parentWidget()) {
            if (!widget->styleSheet().isEmpty())
                return true;
            if (widget == owner)
                break;
        }
        return false;
    };
    if (!qApp->styleSheet().isEmpty())
        return;
    QList<QWidget *> widgets = owner->findChildren<QWidget *>();
    widgets.prepend(owner);
    for (QWidget *widget : std::as_const(widgets)) {
        if (!styled(widget))
            widget->setAttribute(Qt::WA_StyleSheet, false);
    }
    const QFont font = owner->font();
    const bool explicitFont = owner->testAttribute(Qt::WA_SetFont);
    owner->setFont(QFont());
    if (explicitFont)
        owner->setFont(font);
}
