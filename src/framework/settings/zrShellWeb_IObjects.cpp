/*
 * Keeps a script's names and values in two parallel lists, the items and their keys, which each
 * method here keeps at the same length and in the same order. indexOf searches the key list
 * without regard to case, and the item at the same index is that key's pair. SetValue moves a name
 * that is set again to the end, so GetItem order follows the last time each name was set.
 */
#include "framework/settings/zrShellWeb_IObjects.h"

void TzrHash::SetValue(const QString& Key, const QVariant& Value) {
    const int old = indexOf(Key);
    if (old >= 0) {
        m_items.removeAt(old);
        m_keys.removeAt(old);
    }
    // A name set again takes the new spelling of Key: setting "A" after "a" leaves one item keyed
    // "A", last in order.
    m_items.append(std::make_shared<TzrHashItem>(Key, Value));
    m_keys.append(Key);
}

std::shared_ptr<IzrHashItem> TzrHash::GetItem(int Index) const {
    return Index >= 0 && Index < m_items.size() ? m_items[Index] : nullptr;
}

void TzrHash::Assign(const IzrHash* Other) {
    if (!Other)
        return;
    for (int i = 0; i < Other->Count(); ++i) {
        const std::shared_ptr<IzrHashItem> item = Other->GetItem(i);
        SetValue(item->GetKey(), item->GetValue());
    }
}

std::shared_ptr<IzrHashItem> TzrHash::FindItem(const QString& Key) const {
    const int at = indexOf(Key);
    return at >= 0 ? m_items[at] : nullptr;
}

QVariant TzrHash::GetValue(const QString& Key) const {
    const std::shared_ptr<IzrHashItem> item = FindItem(Key);
    // A missing name gives a QVariant holding an empty QString rather than an invalid QVariant, so
    // callers see a missing name and one set to an empty text alike.
    return item ? item->GetValue() : QVariant(QString());
}

void TzrHash::AsText(QString& Text) const {
    for (const std::shared_ptr<IzrHashItem>& item : m_items)
        Text += QLatin1Char(' ') + item->GetKey() + QLatin1Char('=') + item->GetValue().toString();
}

// A linear scan where the first match wins; SetValue keeps at most one entry for each name,
// ignoring case.
int TzrHash::indexOf(const QString& Key) const {
    for (int i = 0; i < m_keys.size(); ++i)
        if (m_keys[i].compare(Key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
