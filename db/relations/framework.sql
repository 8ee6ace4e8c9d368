-- The relations of the server framework, on its Sys tables: the security store's users, their
-- rights, permission registration and counts, the node list, the virtual fields and the parameter
-- catalogue. The credential check and the password check are code (FrameworkRelations.cpp).
--
-- Each relation is a block: a header of "-- Key: value" lines, beginning with its name, then its
-- SQL with ":name" parameters. The lines of the SQL are joined with single spaces, so it holds
-- no comments. KeyFields "A;B" ("#" or none: no key), UpdateTable (none: read only or the first
-- table after FROM), OwnUser (the parameter naming the user a relation answers about: an ordinary
-- user asks only about himself).

-- Relation: SYS_SECURITY_MD_USR
-- Description: Security user
-- OwnUser: UserID
-- KeyFields: UserID
-- UpdateTable: SysSecUsers
SELECT UserID, Surname, FirstName FROM SysSecUsers
WHERE lower(UserID) = lower(:UserID)

-- Relation: SYS_SECURITY_MD_USRPM
-- Description: Permissions of a user
-- OwnUser: UserID
-- KeyFields: UserID
SELECT PermissionCode, CASE WHEN Deny = 'T' THEN 1 ELSE 0 END AS Deny
FROM SysSecUserAccess
WHERE lower(UserID) = lower(:UserID) AND Application = :Application

-- Relation: SYS_SECURITY_MD_USRGPM
-- Description: Permissions of a user's groups
-- OwnUser: UserID
-- KeyFields: UserID
SELECT DISTINCT ga.PermissionCode FROM SysSecUserGroups ug
JOIN SysSecGroupAccess ga ON ga.GroupCode = ug.GroupCode
AND ga.Application = ug.Application
WHERE lower(ug.UserID) = lower(:UserID) AND ug.Application = :Application

-- Relation: SYS_SECURITY_REGISTERPERMISSION
-- Description: Permission registration
-- KeyFields: Application;PermissionCode
-- UpdateTable: SysSecPermissions
SELECT * FROM SysSecPermissions WHERE Application = :Application
AND lower(PermissionCode) = lower(:PermissionCode)

-- Relation: SYS_Security_UserRegistered
-- Description: Users of an id
-- OwnUser: UserID
SELECT COUNT(*) AS UserCount FROM SysSecUsers WHERE lower(UserID) = lower(:UserID)

-- Relation: SYS_Security_UserApplicationCount
-- Description: Applications of a user
-- OwnUser: UserID
SELECT COUNT(*) AS ApplicationCount FROM SysSecUserApplications
WHERE lower(UserID) = lower(:UserID)

-- Relation: SYS_Security_UserApplicationRegistered
-- Description: A user's registration
-- OwnUser: UserID
SELECT COUNT(*) AS ApplicationCount FROM SysSecUserApplications
WHERE Application = :Application AND lower(UserID) = lower(:UserID)

-- Relation: UTILS_NODELIST
-- Description: Navigation nodes
-- KeyFields: #
-- UpdateTable: SysNodeList
SELECT * FROM SysNodeList WHERE SystemGroup = :SystemGroup ORDER BY NodeID

-- Relation: UTILS_GETVIRTUALFIELDS
-- Description: Virtual fields of a relation
-- KeyFields: #
-- UpdateTable: sysrelationfields
SELECT * FROM sysrelationfields WHERE RelationName = :RelationName
AND FieldKind IN ('fkCalculated', 'fkLookup', 'fkInternalCalc', 'fkAggregate')
ORDER BY FieldKind

-- Relation: PARAMS_SysParameters
-- Description: Parameter catalogue
-- KeyFields: ParameterName
-- UpdateTable: SysParameters
SELECT p.*, r.RelationDescription, r.ConnectionName FROM SysParameters p
LEFT JOIN SysRelations r ON r.RelationID = p.RelationID
OR r.RelationName = p.RelationName
ORDER BY p.SystemGroup, p.DisplayName, r.RelationDescription

-- Relation: PARAMS_SysParametersFields
-- Description: Fields of a parameter
-- KeyFields: #
-- UpdateTable: SysParametersDtl
SELECT * FROM SysParametersDtl WHERE ParameterName = :ParameterName
ORDER BY DetailDisplayOrder, FieldName

-- Relation: SYS_Security_DeleteUser
-- Description: A user with their rights, groups and applications, all or nothing
DELETE FROM SysSecUserAccess WHERE lower(UserID) = lower(:UserID);
DELETE FROM SysSecUserGroups WHERE lower(UserID) = lower(:UserID);
DELETE FROM SysSecUserApplications WHERE lower(UserID) = lower(:UserID);
DELETE FROM SysSecUsers WHERE lower(UserID) = lower(:UserID)

-- Relation: SYS_Security_RenameUser
-- Description: A user under a new id with their password, rights, groups and applications
UPDATE SysSecUserAccess SET UserID = :NewUserID WHERE lower(UserID) = lower(:UserID);
UPDATE SysSecUserGroups SET UserID = :NewUserID WHERE lower(UserID) = lower(:UserID);
UPDATE SysSecUserApplications SET UserID = :NewUserID WHERE lower(UserID) = lower(:UserID);
UPDATE SysSecUsers SET UserID = :NewUserID WHERE lower(UserID) = lower(:UserID)

-- Relation: SYS_Security_DeleteGroup
-- Description: A group with its rights and members, all or nothing
DELETE FROM SysSecGroupAccess WHERE GroupCode = :GroupCode;
DELETE FROM SysSecUserGroups WHERE GroupCode = :GroupCode;
DELETE FROM SysSecGroups WHERE GroupCode = :GroupCode
