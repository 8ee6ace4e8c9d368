#pragma once

#include <QIcon>
#include <QList>
#include <QMap>
#include <QString>

// A numbered list of pictures: what a bar manager, a tree, a side bar or a grid column draws for
// an image index. An index the list holds no picture for draws none.
class IconList {
public:
    explicit IconList(QString name = {}) : m_name(std::move(name)) {}

    const QString& name() const { return m_name; }
    // Replaces the picture at the index.
    void set(int index, const QIcon& icon) { m_icons.insert(index, icon); }
    // Null where the list holds none.
    QIcon icon(int index) const { return m_icons.value(index); }
    // The indexes that hold a picture, in ascending order.
    QList<int> indexes() const { return m_icons.keys(); }

private:
    QString m_name;
    QMap<int, QIcon> m_icons;
};
