#include "TForm.h"

#include "FrameExtents.h"
#include "LegacyWindowTitle.h"
#include "SongFace.h"
#include "SysUtils.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVariant>

#include <algorithm>

TForm::TForm(QWidget *parent)
    : QWidget(parent)
{
}

void TForm::Loaded(const PublishedHandlers &handlers)
{
    applyBorder();
    resolveFonts();
    bindEvents(handlers);
    m_centreOnShow = property("Position").toString() == QLatin1String("poDesktopCenter");
}

void TForm::applyBorder()
{
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    const QStringList icons = property("BorderIcons").toStringList();
    if (icons.contains(QLatin1String("biSystemMenu")))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (icons.contains(QLatin1String("biMinimize")))
        flags |= Qt::WindowMinimizeButtonHint;
    if (icons.contains(QLatin1String("biMaximize")))
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);

    if (property("BorderStyle").toString() == QLatin1String("bsSingle"))
        setFixedSize(size());
}

// The form data names the Windows faces. The form's own font is set first and its controls
// measure text as soon as they are made, so it gets the installed face at once; controls
// that set a face of their own get it once the form is loaded.
void TForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        const QFont resolved = songface::resolved(font());
        if (resolved.families() != font().families())
            setFont(resolved);
    }
    QWidget::changeEvent(event);
}

void TForm::resolveFonts()
{
    QList<QWidget *> widgets = findChildren<QWidget *>();
    widgets.prepend(this);
    for (QWidget *widget : std::as_const(widgets)) {
        if (widget != this && widget->testAttribute(Qt::WA_SetFont))
            widget->setFont(songface::resolved(widget->font()));
    }
}

void TForm::bindEvents(const PublishedHandlers &handlers)
{
    const QList<QObject *> objects = findChildren<QObject *>();
    for (QObject *object : objects) {
        auto *control = dynamic_cast<TControl *>(object);
        if (!control)
            continue;
        for (const QByteArray &eventName : object->dynamicPropertyNames()) {
            if (!eventName.startsWith("On"))
                continue;
            const QByteArray handlerName = object->property(eventName).toString().toLatin1();
            TNotifyEvent *slot = control->Event(eventName);
            const auto handler = handlers.find(handlerName);
            if (!slot || handler == handlers.end())
                throw Exception(QStringLiteral("窗体数据无效：%1.%2 = %3")
                                    .arg(object->objectName(), QLatin1String(eventName),
                                         QLatin1String(handlerName)));
            *slot = handler->second;
        }
    }
}

void TForm::showEvent(QShowEvent *event)
{
    fixLegacyWindowTitle(this);
    if (m_centreOnShow) {
        m_centreOnShow = false;
        centreOnScreen();
    }
    QWidget::showEvent(event);
}

void TForm::centreOnScreen()
{
    // The window is created but not yet mapped: the frame is asked of the window manager
    // now, so the window appears centred, frame included, and never moves afterwards.
    const QScreen *shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shownOn)
        return;
    const QMargins frame = frameExtentsBeforeMapping(this);
    const QRect available = shownOn->availableGeometry();
    QRect outer(QPoint(), size().grownBy(frame));
    outer.moveCenter(available.center());
    // A window larger than the screen (twice the size on a small one) keeps its title bar
    // and its left edge on the screen, where they can still be grabbed to move it.
    outer.moveTopLeft(
        QPoint(std::max(outer.left(), available.left()), std::max(outer.top(), available.top())));
    setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), size()));
}
