#pragma once

#include <QString>
#include <array>

// The shape of one call on the wire: its name and how many values its request and its "ok"
// answer carry after the name. Client and server both take calls from WireCalls, so the two
// cannot drift apart.
struct WireCall {
    const char* name;
    int arguments;
    int results;

    QString nameText() const { return QString::fromLatin1(name); }
    bool isNamed(const QString& text) const { return text == QLatin1String(name); }
};

namespace WireCalls {

// The greeting that opens a connection: the protocol version, answered with the server's.
inline constexpr WireCall Hello{"Hello", 1, 1};

inline constexpr WireCall RequestProvider{"RequestProvider", 5, 2};
inline constexpr WireCall GenerateUniqueID{"GenerateUniqueID", 2, 1};
inline constexpr WireCall ExecuteSQL{"ExecuteSQL", 2, 0};
inline constexpr WireCall ExecuteProcedure{"ExecuteProcedure", 3, 1};
inline constexpr WireCall GetRelationID{"GetRelationID", 1, 1};
inline constexpr WireCall ReleaseProvider{"ReleaseProvider", 1, 1};
// The provider calls; each answer ends with the provider's OwnerData.
inline constexpr WireCall GetRecords{"GetRecords", 5, 2};
inline constexpr WireCall GetParams{"GetParams", 2, 2};
inline constexpr WireCall Execute{"Execute", 3, 2};
inline constexpr WireCall ApplyUpdates{"ApplyUpdates", 4, 2};
inline constexpr WireCall RowRequest{"RowRequest", 3, 2};

// The calls of a greeted connection.
inline constexpr std::array<const WireCall*, 11> Session = {
    &RequestProvider, &GenerateUniqueID, &ExecuteSQL, &ExecuteProcedure,
    &GetRelationID,   &ReleaseProvider,  &GetRecords, &GetParams,
    &Execute,         &ApplyUpdates,     &RowRequest};

// The session call of that name; nullptr for any other.
inline const WireCall* find(const QString& name) {
    for (const WireCall* call : Session)
        if (call->isNamed(name))
            return call;
    return nullptr;
}

} // namespace WireCalls
