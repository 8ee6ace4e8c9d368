/*
 * Registers the server framework's built-in relations in a RelationRegistry: two computed in C++
 * and the rest as SQL text over the Sys tables. Each of the two local helpers fills one registry
 * entry. They differ only in whether the entry carries SQL text and an update table or a native
 * relation object, and every entry goes to the same connection name. registerFrameworkRelations
 * adds the entries in order and runs no SQL itself.
 */
#include "FrameworkRelations.h"

#include "AuthenticateUserRelation.h"
#include "RelationRegistry.h"
#include "VerifyPasswordRelation.h"

namespace {

// The connection name shared by every entry below.
const QString kChannel = QStringLiteral("dbRazaVoda");

// Adds an SQL-backed entry. keyFields defaults to "#" and updateTable to empty, so the read-only
// counts below pass only a name, a description and the text.
void addSql(RelationRegistry& registry, const char* name, const char* description, const char* sql,
            const char* keyFields = "#", const char* updateTable = "") {
    registry.add({QString::fromLatin1(name), QString::fromLatin1(description), kChannel,
                  QString::fromLatin1(sql), QString::fromLatin1(keyFields),
                  QString::fromLatin1(updateTable), nullptr});
}

// Adds a native entry: empty SQL text and update table, key fields "#", and the relation object in
// the last slot, where addSql passes nullptr.
void addNative(RelationRegistry& registry, const char* name, const char* description,
               std::shared_ptr<NativeRelation> relation) {
    registry.add({QString::fromLatin1(name),
                  QString::fromLatin1(description),
                  kChannel,
                  {},
                  QStringLiteral("#"),
                  {},
                  std::move(relation)});
}

} // namespace

void registerFrameworkRelations(RelationRegistry& registry) {
    addNative(registry, "SYS_Security_AuthenticateUser", "Credential check",
              std::make_shared<AuthenticateUserRelation>());
    addNative(registry, "SYS_Security_VerifyPassword", "Password check of a password change",
              std::make_shared<VerifyPasswordRelation>());
    // User ids are compared through lower() on both sides, here and in the queries below, so
    // "Admin" and "ADMIN" find the same rows.
    addSql(registry, "SYS_SECURITY_MD_USR", "Security user",
           "SELECT UserID, Surname, FirstName FROM SysSecUsers"
           " WHERE lower(UserID) = lower(:UserID)",
           "UserID", "SysSecUsers");
    // Deny comes back as 1 for 'T' and 0 for any other value, NULL included.
    addSql(registry, "SYS_SECURITY_MD_USRPM", "Permissions of a user",
           "SELECT PermissionCode, CASE WHEN Deny = 'T' THEN 1 ELSE 0 END AS Deny"
           " FROM SysSecUserAccess"
           " WHERE lower(UserID) = lower(:UserID) AND Application = :Application",
           "UserID");
    // DISTINCT makes a permission granted through two groups of the same application appear once.
    addSql(registry, "SYS_SECURITY_MD_USRGPM", "Permissions of a user's groups",
           "SELECT DISTINCT ga.PermissionCode FROM SysSecUserGroups ug"
           " JOIN SysSecGroupAccess ga ON ga.GroupCode = ug.GroupCode"
           " AND ga.Application = ug.Application"
           " WHERE lower(ug.UserID) = lower(:UserID) AND ug.Application = :Application",
           "UserID");
    addSql(registry, "SYS_SECURITY_REGISTERPERMISSION", "Permission registration",
           "SELECT * FROM SysSecPermissions WHERE Application = :Application"
           " AND lower(PermissionCode) = lower(:PermissionCode)",
           "Application;PermissionCode", "SysSecPermissions");
    // COUNT(*) always yields one row, holding 0 for an unknown id, rather than an empty result.
    addSql(registry, "SYS_Security_UserRegistered", "Users of an id",
           "SELECT COUNT(*) AS UserCount FROM SysSecUsers WHERE lower(UserID) = lower(:UserID)");
    addSql(registry, "SYS_Security_UserApplicationCount", "Applications of a user",
           "SELECT COUNT(*) AS ApplicationCount FROM SysSecUserApplications"
           " WHERE lower(UserID) = lower(:UserID)");
    addSql(registry, "SYS_Security_UserApplicationRegistered", "A user's registration",
           "SELECT COUNT(*) AS ApplicationCount FROM SysSecUserApplications"
           " WHERE Application = :Application AND lower(UserID) = lower(:UserID)");
    addSql(registry, "UTILS_NODELIST", "Navigation nodes",
           "SELECT * FROM SysNodeList WHERE SystemGroup = :SystemGroup ORDER BY NodeID", "#",
           "SysNodeList");
    addSql(registry, "UTILS_GETVIRTUALFIELDS", "Virtual fields of a relation",
           "SELECT * FROM sysrelationfields WHERE RelationName = :RelationName"
           " AND FieldKind IN ('fkCalculated', 'fkLookup', 'fkInternalCalc', 'fkAggregate')"
           " ORDER BY FieldKind",
           "#", "sysrelationfields");
    // The LEFT JOIN keeps parameters that match no relation, with RelationDescription and
    // ConnectionName NULL. A relation matches on either the id or the name.
    addSql(registry, "PARAMS_SysParameters", "Parameter catalogue",
           "SELECT p.*, r.RelationDescription, r.ConnectionName FROM SysParameters p"
           " LEFT JOIN SysRelations r ON r.RelationID = p.RelationID"
           " OR r.RelationName = p.RelationName"
           " ORDER BY p.SystemGroup, p.DisplayName, r.RelationDescription",
           "ParameterName", "SysParameters");
    addSql(registry, "PARAMS_SysParametersFields", "Fields of a parameter",
           "SELECT * FROM SysParametersDtl WHERE ParameterName = :ParameterName"
           " ORDER BY DetailDisplayOrder, FieldName",
           "#", "SysParametersDtl");
}
