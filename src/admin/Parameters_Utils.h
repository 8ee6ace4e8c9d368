#pragma once

#include <QFlags>
#include <QString>
#include <functional>

// The rights a user holds on one parameter, each granted by its own permission code.
enum class TParamRight { View = 1, All = 2, Add = 4, Edit = 8, Delete = 16 };
Q_DECLARE_FLAGS(TParamRights, TParamRight)
Q_DECLARE_OPERATORS_FOR_FLAGS(TParamRights)

inline constexpr TParamRights AllParamRights = TParamRights(31);

using TPermissionCheck = std::function<bool(const QString& PermissionCode)>;

// "Params_<parameter>_<View|All|Add|Edit|Delete>".
QString GetParamRightName(const QString& ParameterName, TParamRight Right);
// Holding All gives all five; otherwise each of View, Add, Edit and Delete whose code is held.
TParamRights GetParamRights(const QString& ParameterName, const TPermissionCheck& HasPermission);
// The same through the connection module's rights check.
TParamRights GetParamRights(const QString& ParameterName);
