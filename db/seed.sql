-- What JOV needs to start on an empty database built from schema.sql. No user and no password:
-- the first administrator is created by the provisioning command of the server.

-- ---------------------------------------------------------------------------------------------
-- Framework settings and applications
-- ---------------------------------------------------------------------------------------------

INSERT INTO SysSystemSettings (SystemName, SettingName, SettingValue) VALUES
    ('RAZAVODA', 'RAZAVODA_ODS_VERSION', '5.0'),
    ('RAZAVODA', 'RAZAVODA_HOST', 'ZRMBSRV'),
    ('ALL', 'REMOTESTATUS_POLLINTERVAL', '120000'),
    ('DURIRUZIZI', 'DURIRUZIZI_DisableRemoteLogon', '0');

INSERT INTO syscontrol (id, status, comment, systemname) VALUES
    (1, 'ONLINE', '', 'ALL');

INSERT INTO SysApplication (Application) VALUES
    ('JOV'),
    ('Administrators');

-- The product's action codes and the user-administration codes.
INSERT INTO SysSecPermissions (Application, PermissionCode, PermissionUserName,
    PermissionDescription, PermissionDisplayGroup, SystemPermission) VALUES
    ('JOV', 'JOV_Home', 'Home', 'Root Access.', 'JOV', 'F'),
    ('JOV', 'JOV_MODIFY_PARAMETERS', 'Modify Parameters', 'Modify Parameters', 'JOV', 'F'),
    ('JOV', 'JOV_MODIFY_USERS', 'Modify Users', 'Modify Users', 'JOV', 'F'),
    ('JOV', 'JOV_ENTER_TIMESHEETS', 'Enter Timesheets', 'Enter Timesheets', 'JOV', 'F'),
    ('JOV', 'JOV_ENTER_EXPENSES', 'Enter Expenses', 'Enter Expenses', 'JOV', 'F'),
    ('JOV', 'JOV_APPROVE_EXPENSES', 'Approve Expenses', 'Approve Expenses', 'JOV', 'F'),
    ('JOV', 'JOV_APPROVE_TIMESHEETS', 'Approve Timesheets', 'Approve Timesheets', 'JOV', 'F'),
    ('JOV', 'JOV_ENTER_TIMECLOCK', 'Enter TimeClock', 'Enter TimeClock', 'JOV', 'F'),
    ('JOV', 'JOV_REPORTS', 'Reports', 'Reports', 'JOV', 'F'),
    ('JOV', 'JOV_AUDIT', 'Audit', 'Audit', 'JOV', 'F'),
    ('JOV', 'JOV_REQUEST_ABSENCE', 'Request Absence', 'Request Absence', 'JOV', 'F'),
    ('JOV', 'JOV_RECORD_ABSENCE', 'Record Absence', 'Record Absence', 'JOV', 'F'),
    ('JOV', 'JOV_VIEW_REQUEST', 'View Request Absence', 'View Request Absence', 'JOV', 'F'),
    ('JOV', 'SysSec_ViewUser', 'View Users', 'View the users of the security store', 'JOV', 'T'),
    ('JOV', 'SysSec_AddUser', 'Add Users', 'Add users to the security store', 'JOV', 'T'),
    ('JOV', 'SysSec_EditUser', 'Edit Users', 'Edit users of the security store', 'JOV', 'T'),
    ('JOV', 'SysSec_DeleteUser', 'Delete Users', 'Delete users of the security store', 'JOV', 'T');

-- ---------------------------------------------------------------------------------------------
-- Navigation nodes. Screens jump to "Timesheet Entry", "Expense Entry", "View Timesheets" and
-- "View Expenses" by name at the top level. Image indexes stay below 20: the start page shows
-- the highlighted picture 20 places further on. A child carries its parent's permission code, so
-- a user never gets a child without its parent.
-- ---------------------------------------------------------------------------------------------

INSERT INTO SysNodeList (SystemGroup, NodeID, ParentNode, NodeName, FormClass, NodeImageIndex,
    FormArguments, PermissionCode) VALUES
    ('JOV', 1, 0, 'Home', 'TJOV_frmBrowse_Wizard', 0,
     'ItemInfo=Start page: a shortcut to every screen you may open, log-on and the wizards.', NULL),
    ('JOV', 2, 0, 'To Do List', 'TJOV_frmToDo', 1,
     'ItemInfo=Weeks still to be submitted and sheets waiting for approval.', NULL),
    ('JOV', 3, 0, 'Employees', 'TJOV_frmPersons', 2,
     'ItemInfo=Employee records: details, entitlements, employment, locations and e-mail templates.',
     'JOV_MODIFY_USERS'),
    ('JOV', 4, 0, 'Request Absence', 'TJOV_frmRequest_Absence', 3,
     'ItemInfo=Ask for an absence and see the days left in the year.', 'JOV_REQUEST_ABSENCE'),
    ('JOV', 5, 0, 'Approve Absence', 'TJOV_frmApprove_Absence', 4,
     'ItemInfo=Approve or reject the absence requests of your staff.', 'JOV_VIEW_REQUEST'),
    ('JOV', 6, 0, 'Record Absence', 'TJOV_frmRecord_Absence', 5,
     'ItemInfo=Record taken absences and see each employee''s leave summary.',
     'JOV_RECORD_ABSENCE'),
    ('JOV', 7, 0, 'Closed Years', 'TJOV_frmParams_Closed_Years', 6,
     'ItemInfo=Inspect and correct the cached and closed leave years of an employee.',
     'JOV_RECORD_ABSENCE'),
    ('JOV', 8, 0, 'Timesheet Entry', 'TJOV_frmTimeSheet_Entry', 7,
     'ItemInfo=Enter the times you worked each day of the week and submit the week.',
     'JOV_ENTER_TIMESHEETS'),
    ('JOV', 9, 0, 'Review Timesheets', 'TJOV_frmReview_TMS', 8,
     'ItemInfo=Your submitted time sheets of the year with their totals.', 'JOV_ENTER_TIMESHEETS'),
    ('JOV', 10, 0, 'View Timesheets', 'TJOV_frmApprove_TS', 9,
     'ItemInfo=Approve or reject the time sheets of your staff.', 'JOV_APPROVE_TIMESHEETS'),
    ('JOV', 11, 0, 'Expense Entry', 'TJOV_frmExpense_Entry', 10,
     'ItemInfo=Enter the expenses of the week and submit the sheet.', 'JOV_ENTER_EXPENSES'),
    ('JOV', 12, 0, 'Review Expenses', 'TJOV_frmReview_EXP', 11,
     'ItemInfo=Your submitted expense sheets of the year with their totals.', 'JOV_ENTER_EXPENSES'),
    ('JOV', 13, 0, 'View Expenses', 'TJOV_frmApprove_EXP', 12,
     'ItemInfo=Approve or reject the expense sheets of your staff.', 'JOV_APPROVE_EXPENSES'),
    ('JOV', 14, 0, 'Time Clock', 'TCLOCKIN_frmINPUT', 13,
     'ItemInfo=Clock in and out.', 'JOV_ENTER_TIMECLOCK'),
    ('JOV', 15, 0, 'Reports', 'TJOV_frmReports', 14,
     'ItemInfo=Preview, print and export the reports.', 'JOV_REPORTS'),
    ('JOV', 16, 0, 'Audit', 'TJOV_frmAudit', 15,
     'ItemInfo=Who changed what and when.', 'JOV_AUDIT'),
    ('JOV', 20, 0, 'Setup', 'TJOV_frmGeneral_Setup', 16,
     'ItemInfo=General settings, default year and the absence calculation module.',
     'JOV_MODIFY_PARAMETERS'),
    ('JOV', 21, 20, 'Grades', 'TJOV_frmParams_Grades', 17,
     'ItemInfo=Grades with their entitlements, work scheme and service years.',
     'JOV_MODIFY_PARAMETERS'),
    ('JOV', 22, 20, 'Work Schemes', 'TJOV_frmParams_Work_Shemes', 17,
     'ItemInfo=Repeating patterns of working days and hours.', 'JOV_MODIFY_PARAMETERS'),
    ('JOV', 23, 20, 'Leave Years', 'TJOV_frmParams_Years', 17,
     'ItemInfo=The system leave years.', 'JOV_MODIFY_PARAMETERS'),
    ('JOV', 24, 20, 'Overtime Bands', 'TJOV_frmOverTime_params', 17,
     'ItemInfo=Overtime rates by kind of day and time band.', 'JOV_MODIFY_PARAMETERS'),
    ('JOV', 25, 20, 'E-mail Formats', 'TJOV_frmParams_Email_Format', 17,
     'ItemInfo=Default texts of the absence e-mails.', 'JOV_MODIFY_PARAMETERS'),
    ('JOV', 26, 20, 'Expense Types', 'TJOV_frmExpenses', 17,
     'ItemInfo=Expense types with their rates, validity and who may use them.',
     'JOV_MODIFY_PARAMETERS'),
    ('JOV', 27, 20, 'Expense Frequencies', 'TJOV_frmExpenses_Type', 17,
     'ItemInfo=How recurring expenses repeat.', 'JOV_MODIFY_PARAMETERS'),
    ('JOV', 28, 20, 'Parameters', 'TfrmParameters_Main', 18,
     'ItemInfo=The parameter tables of the organisation.
[Params]
ParameterMode=0
[Options]
Caption=Parameters', 'JOV_MODIFY_PARAMETERS'),
    ('JOV', 29, 20, 'Resources', 'TfrmSchedule_Resource_Configuration', 18,
     'ItemInfo=Scheduler resources, their working hours and days off.', 'JOV_MODIFY_PARAMETERS'),
    ('JOV', 30, 0, 'User Accounts', 'TJOV_frmSec_User_Access', 19,
     'ItemInfo=Log-on accounts: user name, password, user level and employee.',
     'JOV_MODIFY_USERS'),
    ('JOV', 31, 30, 'Rights Profiles', 'TJOV_frmSec_User_Profiles', 19,
     'ItemInfo=What each user level may do.', 'JOV_MODIFY_USERS'),
    ('JOV', 32, 30, 'Approvers', 'TJOV_frmSec_Groups', 19,
     'ItemInfo=Who approves the employees of each security group.', 'JOV_MODIFY_USERS');

-- ---------------------------------------------------------------------------------------------
-- Product reference data
-- ---------------------------------------------------------------------------------------------

INSERT INTO JOV_SETUP (SETUP_ID, DEFAULT_YEAR, ROUND_ABS, ROUND_TC, LAST_EMP_NUMBER, MIGRATION)
VALUES (1, 1, 2, 0, 0, 'F');

INSERT INTO JOV_YEARS (YEAR_CODE, DESCRIPT, YEAR_START, YEAR_END) VALUES
    (1, '2026', '2026-01-01 00:00:00.000', '2026-12-31 00:00:00.000');

INSERT INTO JOV_DAY_DESC (DAY_ID, DAY_DESC) VALUES
    (1, 'Sunday'),
    (2, 'Monday'),
    (3, 'Tuesday'),
    (4, 'Wednesday'),
    (5, 'Thursday'),
    (6, 'Friday'),
    (7, 'Saturday');

INSERT INTO JOV_TRANS_STATUS (TAKEN, DESCRIPT) VALUES
    ('A', 'Awaiting Approval'),
    ('U', 'Approved'),
    ('R', 'Rejected'),
    ('Y', 'Taken'),
    ('N', 'Not Taken');

-- Code 1 is the category of absence types counted in none.
INSERT INTO JOV_LINKTO_TR (LINKTO_CODE, LINKTO) VALUES
    (1, 'NA'),
    (2, 'US'),
    (3, 'CS'),
    (4, 'EX'),
    (5, 'OP');

INSERT INTO JOV_ACCRUE_UNIT (ACCRUE_CODE, ACCRUE_DESC) VALUES
    (1, 'Weekly'),
    (2, 'Monthly'),
    (3, 'Yearly');

-- Job types for every location; the first is the default of a new time-sheet day.
INSERT INTO JOV_LOC_SPEC (SPEC_CODE, SPEC_DESC, LOC_CODE) VALUES
    (1, 'Normal', NULL),
    (2, 'Training', NULL),
    (3, 'Travel', NULL);

-- Placeholders of the absence e-mails (module 5); FIELD_NAME is a column of the absence query.
INSERT INTO JOV_EMFIELD (EMFIELD_CODE, FIELD_NAME, DESCRIPT, LICENCE_CODE) VALUES
    (1, 'SURNAME', 'Surname', 5),
    (2, 'FIRSTNAME', 'First Name', 5),
    (3, 'DESCRIPT', 'Absence Type', 5),
    (4, 'START_DATE', 'Start Date', 5),
    (5, 'END_DATE', 'End Date', 5),
    (6, 'DURATION', 'Duration', 5),
    (7, 'HOURS', 'Hours', 5),
    (8, 'COMMENTS', 'Comments', 5),
    (9, 'PRD_DESC', 'Period', 5);

INSERT INTO JOV_EMAIL_FORMAT (EMAIL_FORMAT_CODE, EMP_HID, LICENCE_CODE, REQFORMAT, ACCFORMAT,
    REFFORMAT) VALUES
    (1, NULL, 5,
     '<<First Name>> <<Surname>> asks for <<Absence Type>> from <<Start Date>> to <<End Date>>
(<<Duration>>).
<<Comments>>',
     'Your request for <<Absence Type>> from <<Start Date>> to <<End Date>> has been granted.',
     'Your request for <<Absence Type>> from <<Start Date>> to <<End Date>> has been declined.');

-- ---------------------------------------------------------------------------------------------
-- Scheduler settings and kinds
-- ---------------------------------------------------------------------------------------------

INSERT INTO SystemSettings (ID, SystemName, Settingname, SettingValue) VALUES
    (1, 'Schedule', 'DefaultStartTime', '09:00'),
    (2, 'Schedule', 'DefaultEndTime', '17:00'),
    (3, 'Schedule', 'DefaultTimePerSlot', '30'),
    (4, 'Schedule', 'DefaultEmptyGridColor', '14155519'),
    (5, 'Schedule', 'DefaultGridColor', '16711680'),
    (6, 'Schedule', 'DefaultGridFontColor', '65535');

INSERT INTO ResourceType (Code, Description) VALUES
    ('EMP', 'Employee'),
    ('ROOM', 'Room'),
    ('EQUIP', 'Equipment');

INSERT INTO ResourceLevelTimeMaskTypes (Code, Description, Quantity, MaskType, DisplayColor,
    DisplayFontColor) VALUES
    ('AV', 'Available', 1, 'TimeType', 0, 0),
    ('BR', 'Break', 0, 'TimeType', 12632256, 0),
    ('BH', 'Bank Holiday', 0, 'DaysOff', 14745599, 255),
    ('DO', 'Day Off', 0, 'DaysOff', 15790320, 0),
    ('AL', 'Annual Leave', 0, 'DaysOff', 13434828, 0);

-- ---------------------------------------------------------------------------------------------
-- Generators, each at the last value handed out. The first group is named by the product; the
-- second follows its rule "<table>_G_NEW_REC" for the tables whose keys it does not name.
-- ---------------------------------------------------------------------------------------------

INSERT INTO SysGenerators (GeneratorName, GeneratorValue) VALUES
    ('JOV_AUDIT_G_NEW_REC', 0),
    ('JOV_CLOCKIN_G_NEW_REC', 0),
    ('JOV_CLOCKIN_HIST_G_NEW_REC', 0),
    ('JOV_CLOSED_YEAR_G_NEW_REC', 0),
    ('JOV_EMAIL_FORMAT_G_NEW_REC', 0),
    ('JOV_EMPADDR_G_NEW_REC', 0),
    ('JOV_EMPLOC_G_NEW_REC', 0),
    ('JOV_EMPLOYEE_G_NEW_REC', 0),
    ('JOV_EMPWG_G_NEW_REC', 0),
    ('JOV_EMPYEAR_G_NEW_REC', 0),
    ('JOV_EXPENSE_G_NEW_REC', 0),
    ('JOV_EXPENSE_SHEETS_G_NEW_REC', 0),
    ('JOV_EXP_FREQ_G_NEW_REC', 0),
    ('JOV_EXP_TYPE_G_NEW_REC', 0),
    ('JOV_GRADES_G_NEW_REC', 0),
    ('JOV_GRDSERV_G_NEW_REC', 0),
    ('JOV_OVERTIME_RATE_G_NEW_REC', 0),
    ('JOV_SCHEDULE_ACTUAL_G_NEW_REC', 0),
    ('JOV_SCHEMEDT_G_NEW_REC', 0),
    ('JOV_SCHEMES_G_NEW_REC', 0),
    ('JOV_TIMESHEETS_G_NEW_REC', 0),
    ('JOV_TRANSACT_G_NEW_REC', 0),
    ('JOV_USERS_G_NEW_REC', 0),
    ('JOV_YEARS_G_NEW_REC', 0),
    ('SYS_Next_SysSecGroups', 0),
    ('SCH_IB_NEXT_RESOURCE_ID', 0),
    ('SCH_IB_NEXT_USETIME_ID', 0),
    ('SCH_IB_NEXT_TIMESLOTS_ID', 0);

INSERT INTO SysGenerators (GeneratorName, GeneratorValue) VALUES
    ('JOV_ACCRUE_UNIT_G_NEW_REC', 0),
    ('JOV_ADDRESS_G_NEW_REC', 0),
    ('JOV_DEPTHEAD_G_NEW_REC', 0),
    ('JOV_EMFIELD_G_NEW_REC', 0),
    ('JOV_EMPSEX_G_NEW_REC', 0),
    ('JOV_FREQ_ITEMS_G_NEW_REC', 0),
    ('JOV_HOLIDAY_G_NEW_REC', 0),
    ('JOV_JOB_G_NEW_REC', 0),
    ('JOV_JOBCODE_G_NEW_REC', 0),
    ('JOV_LINKTO_TR_G_NEW_REC', 0),
    ('JOV_LOCATION_G_NEW_REC', 0),
    ('JOV_LOC_SPEC_G_NEW_REC', 0),
    ('JOV_MARITAL_G_NEW_REC', 0),
    ('JOV_PERIOD_G_NEW_REC', 0),
    ('JOV_SECGRP_G_NEW_REC', 0),
    ('JOV_SEC_ITEMS_G_NEW_REC', 0),
    ('JOV_STATUS_G_NEW_REC', 0),
    ('JOV_TITLES_G_NEW_REC', 0),
    ('JOV_TRANSCOD_G_NEW_REC', 0),
    ('JOV_WORKGRP_G_NEW_REC', 0),
    ('ResourceLevel_DaysOff_G_NEW_REC', 0),
    ('ResourceLevel_PlanType_G_NEW_REC', 0),
    ('ResourceLevel_Profile_G_NEW_REC', 0),
    ('Schedule_G_NEW_REC', 0),
    ('ScheduleSummary_G_NEW_REC', 0),
    ('Schedule_Reserve_G_NEW_REC', 0),
    ('SystemSettings_G_NEW_REC', 0);

UPDATE SysGenerators SET GeneratorValue = (SELECT MAX(YEAR_CODE) FROM JOV_YEARS)
WHERE GeneratorName = 'JOV_YEARS_G_NEW_REC';
UPDATE SysGenerators SET GeneratorValue = (SELECT MAX(EMAIL_FORMAT_CODE) FROM JOV_EMAIL_FORMAT)
WHERE GeneratorName = 'JOV_EMAIL_FORMAT_G_NEW_REC';
UPDATE SysGenerators SET GeneratorValue = (SELECT MAX(EMFIELD_CODE) FROM JOV_EMFIELD)
WHERE GeneratorName = 'JOV_EMFIELD_G_NEW_REC';
UPDATE SysGenerators SET GeneratorValue = (SELECT MAX(LINKTO_CODE) FROM JOV_LINKTO_TR)
WHERE GeneratorName = 'JOV_LINKTO_TR_G_NEW_REC';
UPDATE SysGenerators SET GeneratorValue = (SELECT MAX(ACCRUE_CODE) FROM JOV_ACCRUE_UNIT)
WHERE GeneratorName = 'JOV_ACCRUE_UNIT_G_NEW_REC';
UPDATE SysGenerators SET GeneratorValue = (SELECT MAX(SPEC_CODE) FROM JOV_LOC_SPEC)
WHERE GeneratorName = 'JOV_LOC_SPEC_G_NEW_REC';
UPDATE SysGenerators SET GeneratorValue = (SELECT MAX(ID) FROM SystemSettings)
WHERE GeneratorName = 'SystemSettings_G_NEW_REC';

-- ---------------------------------------------------------------------------------------------
-- Parameters: the look-up tables (ParamGroup 1, a relation of db/relations/parameters.sql each)
-- and the set-up screens as form parameters (ParamGroup 0, RelationName the screen's class, with
-- a SysRelations row of that name that holds no SQL). Each parameter's five permission codes
-- let a rights profile grant it when a node sets [Security] UseSecurity=1.
-- ---------------------------------------------------------------------------------------------

-- The screens' relation rows take the ids after the highest one present.
INSERT INTO SysRelations (RelationID, RelationName, RelationDescription, ConnectionName)
SELECT m.LastID + v.N, v.RelationName, v.RelationDescription, 'dbRazaVoda'
FROM (SELECT COALESCE(MAX(RelationID), 0) AS LastID FROM SysRelations) m,
    (SELECT 1 AS N, 'TJOV_frmParams_Grades' AS RelationName, 'Grades' AS RelationDescription
     UNION ALL SELECT 2, 'TJOV_frmParams_Work_Shemes', 'Work Schemes'
     UNION ALL SELECT 3, 'TJOV_frmParams_Years', 'Leave Years'
     UNION ALL SELECT 4, 'TJOV_frmOverTime_params', 'Overtime Bands'
     UNION ALL SELECT 5, 'TJOV_frmParams_Email_Format', 'E-mail Formats'
     UNION ALL SELECT 6, 'TfrmSchedule_Resource_Configuration', 'Resources') v;

INSERT INTO SysParameters (ParameterName, SystemGroup, ParamGroup, RelationName, RelationID,
    DisplayName, KeyField) VALUES
    ('Departments', 'Employees', 1, 'PARAM_JOV_DEPTHEAD', NULL, 'Departments', 'DEPT_CODE'),
    ('Locations', 'Employees', 1, 'PARAM_JOV_LOCATION', NULL, 'Locations', 'LOC_CODE'),
    ('WorkGroups', 'Employees', 1, 'PARAM_JOV_WORKGRP', NULL, 'Work Groups', 'WORK_GROUP'),
    ('Titles', 'Employees', 1, 'PARAM_JOV_TITLES', NULL, 'Titles', 'TITLE_CODE'),
    ('MaritalStatus', 'Employees', 1, 'PARAM_JOV_MARITAL', NULL, 'Marital Status', 'MAR_CODE'),
    ('Gender', 'Employees', 1, 'PARAM_JOV_EMPSEX', NULL, 'Gender', 'SEX_CODE'),
    ('EmploymentStatus', 'Employees', 1, 'PARAM_JOV_STATUS', NULL, 'Employment Status', 'STAT_CODE'),
    ('Jobs', 'Employees', 1, 'PARAM_JOV_JOB', NULL, 'Job Titles', 'JOB_CODE'),
    ('AddressTypes', 'Employees', 1, 'PARAM_JOV_ADDRESS', NULL, 'Address Types', 'ADDR_CODE'),
    ('AccrualUnits', 'Absence', 1, 'PARAM_JOV_ACCRUE_UNIT', NULL, 'Accrual Units', 'ACCRUE_CODE'),
    ('Periods', 'Absence', 1, 'PARAM_JOV_PERIOD', NULL, 'Part-day Periods', 'PRD_CODE'),
    ('Projects', 'Time Sheets', 1, 'PARAM_JOV_JOBCODE', NULL, 'Time Clock Projects', 'JOB_CODE'),
    ('JobTypes', 'Time Sheets', 1, 'PARAM_JOV_LOC_SPEC', NULL, 'Job Types', 'SPEC_CODE'),
    ('Grades', 'Setup', 0, 'TJOV_frmParams_Grades', NULL, 'Grades', NULL),
    ('WorkSchemes', 'Setup', 0, 'TJOV_frmParams_Work_Shemes', NULL, 'Work Schemes', NULL),
    ('LeaveYears', 'Setup', 0, 'TJOV_frmParams_Years', NULL, 'Leave Years', NULL),
    ('OvertimeBands', 'Setup', 0, 'TJOV_frmOverTime_params', NULL, 'Overtime Bands', NULL),
    ('EmailFormats', 'Setup', 0, 'TJOV_frmParams_Email_Format', NULL, 'E-mail Formats', NULL),
    ('Resources', 'Setup', 0, 'TfrmSchedule_Resource_Configuration', NULL, 'Resources', NULL);

INSERT INTO SysParametersDtl (ParameterName, FieldName, DetailDisplayOrder, DetailVisible,
    SummaryDisplayOrder, SummaryVisible, ParamFieldType, ReadOnly, GeneratorName, Arguments,
    AddEditParameterName) VALUES
    ('Departments', 'DEPT_CODE', 1, 'T', 1, 'T', NULL, 'T', 'JOV_DEPTHEAD_G_NEW_REC', NULL, NULL),
    ('Departments', 'DEPT_DESC', 2, 'T', 2, 'T', NULL, NULL, NULL,
     '[DefaultValues]
FieldType=ftString
FieldValue=New department', NULL),
    ('Locations', 'LOC_CODE', 1, 'T', 1, 'T', NULL, 'T', 'JOV_LOCATION_G_NEW_REC', NULL, NULL),
    ('Locations', 'LOC_DESC', 2, 'T', 2, 'T', NULL, NULL, NULL, NULL, NULL),
    ('WorkGroups', 'WORK_GROUP', 1, 'T', 1, 'T', NULL, 'T', 'JOV_WORKGRP_G_NEW_REC', NULL, NULL),
    ('WorkGroups', 'DESCRIPT', 2, 'T', 2, 'T', NULL, NULL, NULL, NULL, NULL),
    ('Titles', 'TITLE_CODE', 1, 'T', 1, 'T', NULL, 'T', 'JOV_TITLES_G_NEW_REC', NULL, NULL),
    ('Titles', 'TITLE_DESC', 2, 'T', 2, 'T', NULL, NULL, NULL, NULL, NULL),
    ('MaritalStatus', 'MAR_CODE', 1, 'T', 1, 'T', NULL, 'T', 'JOV_MARITAL_G_NEW_REC', NULL, NULL),
    ('MaritalStatus', 'MAR_DESC', 2, 'T', 2, 'T', NULL, NULL, NULL, NULL, NULL),
    ('Gender', 'SEX_CODE', 1, 'T', 1, 'T', NULL, 'T', 'JOV_EMPSEX_G_NEW_REC', NULL, NULL),
    ('Gender', 'SEX_DESC', 2, 'T', 2, 'T', NULL, NULL, NULL, NULL, NULL),
    ('EmploymentStatus', 'STAT_CODE', 1, 'T', 1, 'T', NULL, 'T', 'JOV_STATUS_G_NEW_REC', NULL, NULL),
    ('EmploymentStatus', 'STAT_DESC', 2, 'T', 2, 'T', NULL, NULL, NULL, NULL, NULL),
    ('Jobs', 'JOB_CODE', 1, 'T', 1, 'T', NULL, 'T', 'JOV_JOB_G_NEW_REC', NULL, NULL),
    ('Jobs', 'JOB_DESC', 2, 'T', 2, 'T', NULL, NULL, NULL, NULL, NULL),
    ('AddressTypes', 'ADDR_CODE', 1, 'T', 1, 'T', NULL, 'T', 'JOV_ADDRESS_G_NEW_REC', NULL, NULL),
    ('AddressTypes', 'ADDR_DESC', 2, 'T', 2, 'T', NULL, NULL, NULL, NULL, NULL),
    ('AddressTypes', 'ADDR_HAS_NAME', 3, 'T', 3, 'T', NULL, NULL, NULL, NULL, NULL),
    ('AccrualUnits', 'ACCRUE_CODE', 1, 'T', 1, 'T', NULL, 'T', 'JOV_ACCRUE_UNIT_G_NEW_REC', NULL, NULL),
    ('AccrualUnits', 'ACCRUE_DESC', 2, 'T', 2, 'T', NULL, NULL, NULL, NULL, NULL),
    ('Periods', 'PRD_CODE', 1, 'T', 1, 'T', NULL, 'T', 'JOV_PERIOD_G_NEW_REC', NULL, NULL),
    ('Periods', 'PRD_DESC', 2, 'T', 2, 'T', NULL, NULL, NULL, NULL, NULL),
    ('Periods', 'ABBREVIATE', 3, 'T', 3, 'T', NULL, NULL, NULL, NULL, NULL),
    ('Periods', 'RATIO', 4, 'T', 4, 'T', NULL, NULL, NULL,
     '[DefaultValues]
FieldType=ftFloat
FieldValue=1', NULL),
    ('Projects', 'JOB_CODE', 1, 'T', 1, 'T', NULL, 'T', 'JOV_JOBCODE_G_NEW_REC', NULL, NULL),
    ('Projects', 'JOB_DESC', 2, 'T', 2, 'T', NULL, NULL, NULL, NULL, NULL),
    ('JobTypes', 'SPEC_CODE', 1, 'T', 1, 'T', NULL, 'T', 'JOV_LOC_SPEC_G_NEW_REC', NULL, NULL),
    ('JobTypes', 'SPEC_DESC', 2, 'T', 2, 'T', NULL, NULL, NULL, NULL, NULL),
    ('JobTypes', 'LOC_CODE', 3, 'F', 4, 'F', NULL, NULL, NULL, NULL, NULL),
    ('JobTypes', 'LOCATION', 4, 'T', 3, 'T', NULL, NULL, NULL, NULL, 'Locations');

-- A job type's location: a lookup into the locations, picked from their parameter.
INSERT INTO sysrelationfields (RelationName, FieldName, FieldKind, DisplayLabel, FieldType,
    FieldSize, LookupKeyFields, LookUpResultField, LookupRelationName, KeyFields, FieldTypeValue)
VALUES
    ('PARAM_JOV_LOC_SPEC', 'LOCATION', 'fkLookup', 'Location', 'ftString', 50, 'LOC_CODE',
     'LOC_DESC', 'PARAM_JOV_LOCATION', 'LOC_CODE', 1);

INSERT INTO SysSecPermissions (Application, PermissionCode, PermissionUserName,
    PermissionDescription, PermissionDisplayGroup, SystemPermission) VALUES
    ('JOV', 'Params_Departments_View', 'Departments: View', 'View departments in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Departments_All', 'Departments: All', 'All departments in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Departments_Add', 'Departments: Add', 'Add departments in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Departments_Edit', 'Departments: Edit', 'Edit departments in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Departments_Delete', 'Departments: Delete', 'Delete departments in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Locations_View', 'Locations: View', 'View locations in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Locations_All', 'Locations: All', 'All locations in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Locations_Add', 'Locations: Add', 'Add locations in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Locations_Edit', 'Locations: Edit', 'Edit locations in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Locations_Delete', 'Locations: Delete', 'Delete locations in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_WorkGroups_View', 'Work Groups: View', 'View work groups in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_WorkGroups_All', 'Work Groups: All', 'All work groups in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_WorkGroups_Add', 'Work Groups: Add', 'Add work groups in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_WorkGroups_Edit', 'Work Groups: Edit', 'Edit work groups in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_WorkGroups_Delete', 'Work Groups: Delete', 'Delete work groups in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Titles_View', 'Titles: View', 'View titles in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Titles_All', 'Titles: All', 'All titles in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Titles_Add', 'Titles: Add', 'Add titles in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Titles_Edit', 'Titles: Edit', 'Edit titles in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Titles_Delete', 'Titles: Delete', 'Delete titles in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_MaritalStatus_View', 'Marital Status: View', 'View marital status in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_MaritalStatus_All', 'Marital Status: All', 'All marital status in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_MaritalStatus_Add', 'Marital Status: Add', 'Add marital status in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_MaritalStatus_Edit', 'Marital Status: Edit', 'Edit marital status in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_MaritalStatus_Delete', 'Marital Status: Delete', 'Delete marital status in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Gender_View', 'Gender: View', 'View gender in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Gender_All', 'Gender: All', 'All gender in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Gender_Add', 'Gender: Add', 'Add gender in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Gender_Edit', 'Gender: Edit', 'Edit gender in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Gender_Delete', 'Gender: Delete', 'Delete gender in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_EmploymentStatus_View', 'Employment Status: View', 'View employment status in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_EmploymentStatus_All', 'Employment Status: All', 'All employment status in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_EmploymentStatus_Add', 'Employment Status: Add', 'Add employment status in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_EmploymentStatus_Edit', 'Employment Status: Edit', 'Edit employment status in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_EmploymentStatus_Delete', 'Employment Status: Delete', 'Delete employment status in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Jobs_View', 'Job Titles: View', 'View job titles in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Jobs_All', 'Job Titles: All', 'All job titles in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Jobs_Add', 'Job Titles: Add', 'Add job titles in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Jobs_Edit', 'Job Titles: Edit', 'Edit job titles in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Jobs_Delete', 'Job Titles: Delete', 'Delete job titles in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_AddressTypes_View', 'Address Types: View', 'View address types in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_AddressTypes_All', 'Address Types: All', 'All address types in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_AddressTypes_Add', 'Address Types: Add', 'Add address types in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_AddressTypes_Edit', 'Address Types: Edit', 'Edit address types in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_AddressTypes_Delete', 'Address Types: Delete', 'Delete address types in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_AccrualUnits_View', 'Accrual Units: View', 'View accrual units in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_AccrualUnits_All', 'Accrual Units: All', 'All accrual units in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_AccrualUnits_Add', 'Accrual Units: Add', 'Add accrual units in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_AccrualUnits_Edit', 'Accrual Units: Edit', 'Edit accrual units in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_AccrualUnits_Delete', 'Accrual Units: Delete', 'Delete accrual units in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Periods_View', 'Part-day Periods: View', 'View part-day periods in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Periods_All', 'Part-day Periods: All', 'All part-day periods in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Periods_Add', 'Part-day Periods: Add', 'Add part-day periods in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Periods_Edit', 'Part-day Periods: Edit', 'Edit part-day periods in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Periods_Delete', 'Part-day Periods: Delete', 'Delete part-day periods in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Projects_View', 'Time Clock Projects: View', 'View time clock projects in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Projects_All', 'Time Clock Projects: All', 'All time clock projects in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Projects_Add', 'Time Clock Projects: Add', 'Add time clock projects in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Projects_Edit', 'Time Clock Projects: Edit', 'Edit time clock projects in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_Projects_Delete', 'Time Clock Projects: Delete', 'Delete time clock projects in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_JobTypes_View', 'Job Types: View', 'View job types in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_JobTypes_All', 'Job Types: All', 'All job types in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_JobTypes_Add', 'Job Types: Add', 'Add job types in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_JobTypes_Edit', 'Job Types: Edit', 'Edit job types in Parameters', 'Parameters', 'F'),
    ('JOV', 'Params_JobTypes_Delete', 'Job Types: Delete', 'Delete job types in Parameters', 'Parameters', 'F');
