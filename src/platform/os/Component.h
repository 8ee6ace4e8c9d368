#pragma once

#include <QObject>
#include <QString>

// Ownership of components as the logs report it. It is not the widget tree: a button belongs to
// its form, not to the panel it sits on, and a screen belongs to nobody although it lives inside
// the main window. An object's owner is the one set for it explicitly, or else the nearest
// ancestor marked as owning the components below it (forms, data modules, the application).
namespace Component {

void setOwner(QObject* object, QObject* owner); // owner null: the object has no owner
void setOwnsComponents(QObject* object, bool owns = true);
QObject* owner(const QObject* object);

// The class name without namespace, as the product names its classes.
QString className(const QObject* object);

} // namespace Component
