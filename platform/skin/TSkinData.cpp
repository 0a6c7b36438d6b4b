#include "TSkinData.h"

#include "EventDispatcher.h"
#include "SkinKinds.h"
#include "SkinStyle.h"
#include "SysUtils.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QTabWidget>
#include <QWidget>

namespace {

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
        {skinkind::Panel, xcPanel},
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
        return m_formType == sfMainform ? skinkind::MainForm : skinkind::Dialog;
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
    // under the skin; skinned from inside the form's Polish event, they would be polished a
    // second time right after. Either event counts once, so a skin that fails is reported
    // once.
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
    dispatchEvent([this](TObject *) { apply(); }, this);
}

void TSkinData::apply()
{
    remove();
    QWidget *owner = form();
    if (!QFileInfo(m_stream).isDir())
        throw Exception(QStringLiteral("找不到皮肤“%1”：%2").arg(m_store, m_stream));
    if (!m_style) {
        m_style = new SkinStyle;
        m_style->setParent(this);
    }
    QList<QWidget *> controls = owner->findChildren<QWidget *>();
    controls.prepend(owner);
    for (QWidget *control : std::as_const(controls)) {
        const QString kind = SkinKindOf(control);
        if (!kind.isEmpty())
            skin(control, kind);
    }
    m_applied = true;
    qApp->installEventFilter(this);
}

// The parts Qt makes inside a control and draws with their own style: the tab bar of a page
// control and the list a drop-down list opens.
static QList<QWidget *> drawnParts(QWidget *control)
{
    if (auto *pages = qobject_cast<QTabWidget *>(control))
        return {pages->tabBar()};
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return {combo->view(), combo->view()->parentWidget()};
    return {};
}

void TSkinData::skin(QWidget *control, const QString &kind)
{
    control->setProperty(skinkind::Property, kind);
    QList<QWidget *> widgets = drawnParts(control);
    widgets.prepend(control);
    for (QWidget *widget : std::as_const(widgets)) {
        QStyle *own = widget->testAttribute(Qt::WA_SetStyle) ? widget->style() : nullptr;
        if (own)
            SkinStyle::keepOwnStyle(widget, own);
        widget->setStyle(m_style);
        m_skinned.append(Skinned{widget, own});
    }
}

// A text box makes its context menu when it is asked for, long after the form was skinned;
// the menu is skinned when it is polished.
void TSkinData::markPopup(QObject *watched)
{
    auto *menu = qobject_cast<QMenu *>(watched);
    if (!menu || menu->property(skinkind::Property).isValid())
        return;
    const QWidget *owner = menu->parentWidget();
    while (owner && owner != form())
        owner = owner->parentWidget();
    const QString kind = owner ? SkinKindOf(menu) : QString();
    if (!kind.isEmpty())
        skin(menu, kind);
}

void TSkinData::remove()
{
    if (!m_applied)
        return;
    m_applied = false;
    qApp->removeEventFilter(this);
    for (const Skinned &skinned : std::as_const(m_skinned)) {
        if (!skinned.widget)
            continue;
        skinned.widget->setStyle(skinned.ownStyle);
        SkinStyle::keepOwnStyle(skinned.widget, nullptr);
        skinned.widget->setProperty(skinkind::Property, QVariant());
    }
    m_skinned.clear();
}
