/*
 * Owns a dataset's fields as unique_ptrs in a vector, keeps their order, and finds them by name or
 * by pointer identity.
 */
#include "platform/data/TFields.h"

#include "platform/data/EDatabaseError.h"

#include <algorithm>

TField* TFields::FindField(const QString& name) const {
    // Linear and case-insensitive; the first match wins.
    for (const auto& f : m_fields)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

TField* TFields::FieldByName(const QString& name) const {
    if (TField* f = FindField(name))
        return f;
    throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

int TFields::IndexOf(const TField* field) const {
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].get() == field)
            return int(i);
    return -1;
}

TField* TFields::add(std::unique_ptr<TField> field) {
    // Names clash regardless of case, so "ID" cannot join "id".
    if (FindField(field->FieldName()))
        throw EDatabaseError(QStringLiteral("Duplicate field name '%1'").arg(field->FieldName()));
    m_fields.push_back(std::move(field));
    // The pointer survives vector growth, since only the unique_ptr moves; it dies when the field
    // is removed.
    return m_fields.back().get();
}

void TFields::removeIf(bool (*predicate)(const TField&)) {
    // Erase-remove keeps the surviving fields in their order.
    m_fields.erase(std::remove_if(m_fields.begin(), m_fields.end(),
                                  [&](const std::unique_ptr<TField>& f) { return predicate(*f); }),
                   m_fields.end());
}

void TFields::remove(const TField* field) {
    std::erase_if(m_fields, [field](const auto& f) { return f.get() == field; });
}
