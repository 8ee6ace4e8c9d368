#pragma once

#include "platform/data/Variant.h"

// The array of 21 variants that goes along with every provider request as its OwnerData, and
// the log-on and keep-alive arrays of the same shape. Every element starts unassigned, which the
// wire keeps apart from an empty text.
struct RequestContext {
    static constexpr int Size = 21;
    enum Element {
        RelationName = 0,
        CommandText = 1,
        ChannelName = 2,
        KeyFields = 3,
        PagingState = 4,
        PackedParams = 5,
        UserID = 6,
        ComputerName = 7,
        EmptyText = 8,
        LogonToken = 9,
        Version = 10, // always the integer 2
        SystemName = 11,
        ParamLines = 13,
        Alias = 17,
    };

    static Variant create() { return Variant::array(Size); }
    static bool isRequestContext(const Variant& value) {
        return value.isArray() && value.count() == Size;
    }
};
