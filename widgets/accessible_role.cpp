/*
 * Keeps a widget's chosen accessibility role in a dynamic property, and a factory installed on
 * first use builds a QAccessibleWidget with that role.
 */
#include "widgets/accessible_role.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace widgets {

namespace {

const char* const RoleProperty = "palvexaAccessibleRole";

QAccessibleInterface* withRole(const QString&, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(RoleProperty);
    // Widgets without the property get null, which leaves them to other factories and to Qt's
    // default interface.
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Role(role.toInt()));
}

} // namespace

void setAccessibleRole(QWidget* widget, QAccessible::Role role) {
    // The static initialiser installs the factory once, however many widgets are given roles.
    static const bool installed = [] {
        QAccessible::installFactory(withRole);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(RoleProperty, int(role));
}

} // namespace widgets
