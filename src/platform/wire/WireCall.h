#pragma once

#include <QString>
#include <array>

// The shape of one call on the wire: its name and how many values its request and its "ok"
// answer carry after the name. A call about several items carries a group of values for each
// after its fixed ones (at least one group in a request), and its answer a group for each it
// answers. Client and server both take calls from WireCalls, so the two cannot drift apart.
struct WireCall {
    const char* name;
    int arguments;
    int results;
    int argumentGroup = 0;
    int resultGroup = 0;

    QString nameText() const { return QString::fromLatin1(name); }
    bool isNamed(const QString& text) const { return text == QLatin1String(name); }

    int argumentsFor(int groups) const { return arguments + groups * argumentGroup; }
    int resultsFor(int groups) const { return results + groups * resultGroup; }
    bool takes(int values) const { return fits(values, arguments, argumentGroup, 1); }
    bool gives(int values) const { return fits(values, results, resultGroup, 0); }
    // The groups a request or answer of that many values carries.
    int argumentGroups(int values) const { return groupsIn(values, arguments, argumentGroup); }
    int resultGroups(int values) const { return groupsIn(values, results, resultGroup); }

private:
    static bool fits(int values, int fixed, int group, int leastGroups) {
        if (group == 0)
            return values == fixed;
        return values >= fixed + leastGroups * group && (values - fixed) % group == 0;
    }
    static int groupsIn(int values, int fixed, int group) {
        return group == 0 ? 0 : (values - fixed) / group;
    }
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
// RequestProvider, GetRecords and ReleaseProvider of requests read once: per request the five
// arguments of the first, then the parameters and the count of the second; per request its rows
// and OwnerData.
inline constexpr WireCall RequestRecords{"RequestRecords", 0, 0, 7, 2};
// Several applies written together: per delta its provider, delta, MaxErrors and OwnerData; per
// delta applied its result and OwnerData.
inline constexpr WireCall ApplyUpdatesTogether{"ApplyUpdatesTogether", 0, 0, 4, 2};

// The calls of a greeted connection.
inline constexpr std::array<const WireCall*, 13> Session = {
    &RequestProvider, &GenerateUniqueID, &ExecuteSQL,          &ExecuteProcedure, &GetRelationID,
    &ReleaseProvider, &GetRecords,       &GetParams,           &Execute,          &ApplyUpdates,
    &RowRequest,      &RequestRecords,   &ApplyUpdatesTogether};

// The session call of that name; nullptr for any other.
inline const WireCall* find(const QString& name) {
    for (const WireCall* call : Session)
        if (call->isNamed(name))
            return call;
    return nullptr;
}

} // namespace WireCalls
