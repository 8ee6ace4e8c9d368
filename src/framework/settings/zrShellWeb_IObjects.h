#pragma once

#include <QString>
#include <QVariant>
#include <memory>

// One name and value of a script's variables; the value is a copy taken when it was set.
class IzrHashItem {
public:
    virtual ~IzrHashItem() = default;
    virtual QString GetKey() const = 0;
    virtual QVariant GetValue() const = 0;
};

// Names and values in the order they were last set; names compare without regard to case.
class IzrHash {
public:
    virtual ~IzrHash() = default;
    // Removes an item of that name, then adds the new one at the end.
    virtual void SetValue(const QString& Key, const QVariant& Value) = 0;
    // Null for a negative index or one beyond the end.
    virtual std::shared_ptr<IzrHashItem> GetItem(int Index) const = 0;
    // SetValue for every item of Other, in its order.
    virtual void Assign(const IzrHash* Other) = 0;
    virtual std::shared_ptr<IzrHashItem> FindItem(const QString& Key) const = 0;
    // An empty text when the name is missing.
    virtual QVariant GetValue(const QString& Key) const = 0;
    // Appends " key=value" for each item.
    virtual void AsText(QString& Text) const = 0;
    virtual int Count() const = 0;
};

class TzrHashItem : public IzrHashItem {
public:
    TzrHashItem(QString Key, QVariant Value) : m_key(std::move(Key)), m_value(std::move(Value)) {}
    QString GetKey() const override { return m_key; }
    QVariant GetValue() const override { return m_value; }

private:
    QString m_key;
    QVariant m_value;
};

class TzrHash : public IzrHash {
public:
    void SetValue(const QString& Key, const QVariant& Value) override;
    std::shared_ptr<IzrHashItem> GetItem(int Index) const override;
    void Assign(const IzrHash* Other) override;
    std::shared_ptr<IzrHashItem> FindItem(const QString& Key) const override;
    QVariant GetValue(const QString& Key) const override;
    void AsText(QString& Text) const override;
    int Count() const override { return int(m_items.size()); }

private:
    int indexOf(const QString& Key) const;

    QList<std::shared_ptr<IzrHashItem>> m_items;
    QStringList m_keys;
};
