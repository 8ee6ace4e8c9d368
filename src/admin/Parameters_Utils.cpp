/*
 * Builds the permission code for one right on one parameter and works out which rights a user
 * holds. It tests those codes through a check passed in, or through the connection module's
 * permission check.
 */
#include "admin/Parameters_Utils.h"

#include "framework/server/zrmb_Interface.h"

namespace {

QString rightName(TParamRight right) {
    switch (right) {
    case TParamRight::View:
        return QStringLiteral("View");
    case TParamRight::All:
        return QStringLiteral("All");
    case TParamRight::Add:
        return QStringLiteral("Add");
    case TParamRight::Edit:
        return QStringLiteral("Edit");
    case TParamRight::Delete:
        return QStringLiteral("Delete");
    }
    // A value outside the five enumerators gives an empty name, so its code ends in a bare
    // underscore.
    return {};
}

} // namespace

QString GetParamRightName(const QString& ParameterName, TParamRight Right) {
    return QStringLiteral("Params_%1_%2").arg(ParameterName, rightName(Right));
}

TParamRights GetParamRights(const QString& ParameterName, const TPermissionCheck& HasPermission) {
    // Holding All short-circuits the check, so none of the four separate codes is asked for.
    if (HasPermission(GetParamRightName(ParameterName, TParamRight::All)))
        return AllParamRights;
    TParamRights rights;
    for (const TParamRight right :
         {TParamRight::View, TParamRight::Add, TParamRight::Edit, TParamRight::Delete})
        if (HasPermission(GetParamRightName(ParameterName, right)))
            rights |= right;
    return rights;
}

TParamRights GetParamRights(const QString& ParameterName) {
    // With no connection module every code counts as not held, so the rights come back empty.
    return GetParamRights(
        ParameterName, [](const QString& code) { return dmZRMB && dmZRMB->HasPermission(code); });
}
