/*
 * Records component ownership beside the Qt parent tree. An explicit owner is kept in a hidden
 * OwnerLink child of the object, and a property marks ancestors that own what lies below them.
 * owner() asks the link first and only then walks the parents.
 */
#include "platform/os/Component.h"

#include <QPointer>
#include <QVariant>

namespace {
constexpr char kOwnsComponents[] = "jovOwnsComponents";

// Held as a child so the link dies with the object, and QPointer notices an owner that died.
class OwnerLink : public QObject {
public:
    OwnerLink(QObject* object, QObject* owner) : QObject(object), m_owner(owner) {
        setObjectName(QStringLiteral("jovOwnerLink"));
    }
    QPointer<QObject> m_owner;
};

OwnerLink* linkOf(const QObject* object) {
    for (QObject* child : object->children())
        if (auto* link = dynamic_cast<OwnerLink*>(child))
            return link;
    return nullptr;
}
} // namespace

namespace Component {

// A second call reuses the existing link, so an object never carries two links.
void setOwner(QObject* object, QObject* owner) {
    if (OwnerLink* link = linkOf(object))
        link->m_owner = owner;
    else
        new OwnerLink(object, owner);
}

void setOwnsComponents(QObject* object, bool owns) {
    object->setProperty(kOwnsComponents, owns);
}

// A linked object never falls back to the parent walk, even when its owner was set to null or has
// since been deleted.
QObject* owner(const QObject* object) {
    if (!object)
        return nullptr;
    if (const OwnerLink* link = linkOf(object))
        return link->m_owner.data();
    for (QObject* p = object->parent(); p; p = p->parent())
        if (p->property(kOwnsComponents).toBool())
            return p;
    return nullptr;
}

QString className(const QObject* object) {
    QString name = QString::fromLatin1(object->metaObject()->className());
    // "a::b::Form" gives "Form"; a name without "::" is returned as it is.
    const int colons = name.lastIndexOf(QStringLiteral("::"));
    return colons < 0 ? name : name.mid(colons + 2);
}

} // namespace Component
