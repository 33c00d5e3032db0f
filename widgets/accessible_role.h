#pragma once

#include <QAccessible>

class QWidget;

namespace widgets {

// The role a screen reader announces for a widget we paint ourselves, which the toolkit can
// only call a plain client area: a picture (QAccessible::Graphic) or a window. Set it first
// thing when the widget is made, before it is named or assistive technology asks for it.
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

} // namespace widgets
