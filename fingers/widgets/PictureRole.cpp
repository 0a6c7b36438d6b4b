/*
 * Installs one accessibility factory for the process and marks chosen widgets with a dynamic
 * property, by which the factory knows them.
 */
#include "PictureRole.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace fingers {

namespace {

const char PictureProperty[] = "fingersPicture";

QAccessibleInterface *pictureInterface(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType() || !object->property(PictureProperty).toBool())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
}

} // namespace

void showAsPicture(QWidget *widget)
{
    // A static's initialiser runs once, so many pictures share one factory.
    static const bool installed = [] {
        QAccessible::installFactory(pictureInterface);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(PictureProperty, true);
}

} // namespace fingers
