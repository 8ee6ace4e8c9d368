#pragma once

#include "platform/data/DataSetTypes.h"
#include "platform/data/Variant.h"

#include <functional>
#include <memory>

// A dataset's filter text: comparisons of fields with literals ("Parent_ID = 5",
// "status = 'S'", "Name = 'Sm*'" for a prefix), "is [not] null", joined by "and", "or", "not"
// and parentheses. Field names may be written in brackets ("[Grade Code]").
class TFilterExpression {
public:
    // Throws EDatabaseError naming the position of the first thing it cannot read.
    explicit TFilterExpression(const QString& text, TFilterOptions options = {});
    ~TFilterExpression();
    TFilterExpression(TFilterExpression&&) noexcept;
    TFilterExpression& operator=(TFilterExpression&&) noexcept;

    // The fields the expression reads, as written.
    QStringList fieldNames() const;
    bool accepts(const std::function<Variant(const QString& fieldName)>& fieldValue) const;

    struct Node;

private:
    std::unique_ptr<Node> m_root;
    TFilterOptions m_options;
};
