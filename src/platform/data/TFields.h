#pragma once

#include "platform/data/TField.h"

#include <memory>
#include <vector>

// The fields of a dataset, in order, found by name without regard to case.
class TFields {
public:
    int Count() const { return int(m_fields.size()); }
    TField* operator[](int index) const { return m_fields[size_t(index)].get(); }
    TField* Fields(int index) const { return (*this)[index]; }
    TField* FindField(const QString& name) const;
    // Throws EDatabaseError "Field 'X' not found" when there is none.
    TField* FieldByName(const QString& name) const;
    int IndexOf(const TField* field) const;

    std::vector<std::unique_ptr<TField>>::const_iterator begin() const { return m_fields.begin(); }
    std::vector<std::unique_ptr<TField>>::const_iterator end() const { return m_fields.end(); }

private:
    friend class TClientDataSet;
    friend class TFieldBinding;
    TField* add(std::unique_ptr<TField> field);
    void removeIf(bool (*predicate)(const TField&));
    void remove(const TField* field);
    void clear() { m_fields.clear(); }

    std::vector<std::unique_ptr<TField>> m_fields;
};
