-- JOV database schema: one text for SQLite 3.40+ and PostgreSQL 15+.
--
-- Portability rules every statement here keeps:
-- * Types: integer, bigint, varchar(n), char(1), double precision, timestamp(3), text. SQLite reads
--   them through its type affinities, PostgreSQL as declared.
-- * No column holds binary data: long texts (templates, notes, ini lines, audit values) are text.
--   A binary column would need a per-dialect type (bytea against blob); none is needed, so the
--   schema has no dialect section.
-- * Dates and times are timestamp(3). SQLite keeps them as text 'YYYY-MM-DD HH:MM:SS.zzz' (dates
--   at midnight), PostgreSQL as timestamp(3); bound values use the same form, so comparisons,
--   between and ordering agree on both engines and every value round-trips to the millisecond.
--   Times of day and durations are date-times on day 0: 1899-12-30 07:30 is 7:30, and a duration
--   of 37:30 hours is 1899-12-31 13:30.
-- * Yes/no columns are char(1) holding 'T' or 'F'.
-- * Identifiers are unquoted (PostgreSQL folds them to lower case; code compares names without
--   regard to case). No column name is a reserved word of either engine.
-- * Keys come from named generators, rows of SysGenerators; no auto-increment columns.
-- * Foreign keys only where the product relies on the reference and every delete path removes
--   the children first. SQLite enforces them when the connection sets PRAGMA foreign_keys = ON.
-- * Column defaults apply to inserts that leave the column out, so the server inserts only the
--   fields a new row assigns.
-- Statements end with ";" at the end of a line; string literals never do.

-- ---------------------------------------------------------------------------------------------
-- Server registries
-- ---------------------------------------------------------------------------------------------

-- One row per generator; GeneratorValue is the last value handed out, so the next call with
-- increment n returns GeneratorValue + n (one atomic UPDATE ... RETURNING).
CREATE TABLE SysGenerators (
    GeneratorName varchar(100) NOT NULL PRIMARY KEY,
    GeneratorValue bigint NOT NULL DEFAULT 0
);

-- Relations held by the server; RelationSQL is empty for relations defined in code.
CREATE TABLE SysRelations (
    RelationID integer NOT NULL PRIMARY KEY,
    RelationName varchar(100) NOT NULL,
    RelationDescription varchar(255),
    ConnectionName varchar(100),
    RelationSQL text,
    KeyFields varchar(200),
    UpdateTable varchar(100)
);
CREATE UNIQUE INDEX UX_SysRelations_Name ON SysRelations (RelationName);

-- Log-on sessions; the token itself is never stored, only its hash. Administrator: the log-on
-- was for the administrators' application; EndTime: set once the session has ended.
CREATE TABLE SysSessions (
    TokenHash varchar(128) NOT NULL PRIMARY KEY,
    UserID varchar(100) NOT NULL,
    ComputerName varchar(100),
    Alias varchar(100),
    LogonTime timestamp(3),
    LastActive timestamp(3),
    Administrator char(1) NOT NULL DEFAULT 'F',
    EndTime timestamp(3)
);
CREATE INDEX IX_SysSessions_UserID ON SysSessions (UserID);

-- ---------------------------------------------------------------------------------------------
-- Framework tables (channel dbRazaVoda)
-- ---------------------------------------------------------------------------------------------

CREATE TABLE SysSystemSettings (
    SystemName varchar(100) NOT NULL,
    SettingName varchar(100) NOT NULL,
    SettingValue text,
    PRIMARY KEY (SystemName, SettingName)
);

CREATE TABLE syscontrol (
    id integer NOT NULL PRIMARY KEY,
    status varchar(20),
    comment varchar(255),
    systemname varchar(100)
);

CREATE TABLE SysApplication (
    Application varchar(100) NOT NULL PRIMARY KEY
);

CREATE TABLE SysNodeList (
    SystemGroup varchar(100) NOT NULL,
    NodeID integer NOT NULL,
    ParentNode integer NOT NULL DEFAULT 0,
    NodeName varchar(100) NOT NULL,
    FormClass varchar(100),
    NodeImageIndex integer NOT NULL DEFAULT 0,
    FormArguments text,
    PermissionCode varchar(200),
    PRIMARY KEY (SystemGroup, NodeID)
);

CREATE TABLE sysrelationfields (
    RelationName varchar(100) NOT NULL,
    FieldName varchar(50) NOT NULL,
    FieldKind varchar(20) NOT NULL,
    DisplayLabel varchar(100),
    FieldType varchar(30),
    FieldSize integer,
    CalcFieldDetails varchar(200),
    RelationID integer,
    LookupKeyFields varchar(200),
    LookUpResultField varchar(100),
    LookupRelationName varchar(100),
    KeyFields varchar(200),
    FieldTypeValue integer,
    PRIMARY KEY (RelationName, FieldName)
);

CREATE TABLE SysParameters (
    ParameterName varchar(100) NOT NULL PRIMARY KEY,
    SystemGroup varchar(100),
    ParamGroup integer,
    RelationName varchar(100),
    RelationID integer,
    DisplayName varchar(100),
    KeyField varchar(200)
);

CREATE TABLE SysParametersDtl (
    ParameterName varchar(100) NOT NULL REFERENCES SysParameters (ParameterName),
    FieldName varchar(50) NOT NULL,
    DetailDisplayOrder integer,
    DetailVisible char(1),
    SummaryDisplayOrder integer,
    SummaryVisible char(1),
    ParamFieldType integer,
    ReadOnly char(1),
    GeneratorName varchar(100),
    Arguments text,
    AddEditParameterName varchar(100),
    PRIMARY KEY (ParameterName, FieldName)
);

-- Security store. User ids compare without regard to case, so they carry no foreign keys (a
-- reference in another case would not match) and are unique in lower case.
CREATE TABLE SysSecUsers (
    UserID varchar(100) NOT NULL PRIMARY KEY,
    Surname varchar(100),
    FirstName varchar(100),
    -- Argon2id hash string written by the server; never a clear password.
    EncryptedPassword varchar(255)
);
CREATE UNIQUE INDEX UX_SysSecUsers_UserID ON SysSecUsers (lower(UserID));

CREATE TABLE SysSecUserApplications (
    UserID varchar(100) NOT NULL,
    Application varchar(100) NOT NULL REFERENCES SysApplication (Application),
    PRIMARY KEY (UserID, Application)
);

CREATE TABLE SysSecGroups (
    GroupCode integer NOT NULL PRIMARY KEY,
    GroupName varchar(100) NOT NULL,
    GroupDescription varchar(255),
    Application varchar(100) NOT NULL REFERENCES SysApplication (Application)
);
CREATE UNIQUE INDEX UX_SysSecGroups_Name ON SysSecGroups (Application, GroupName);

CREATE TABLE SysSecPermissions (
    Application varchar(100) NOT NULL REFERENCES SysApplication (Application),
    PermissionCode varchar(200) NOT NULL,
    PermissionUserName varchar(100),
    PermissionDescription varchar(255),
    PermissionDisplayGroup varchar(100),
    SystemPermission char(1),
    PRIMARY KEY (Application, PermissionCode)
);

CREATE TABLE SysSecGroupAccess (
    GroupCode integer NOT NULL REFERENCES SysSecGroups (GroupCode),
    Application varchar(100) NOT NULL,
    PermissionCode varchar(200) NOT NULL,
    PRIMARY KEY (GroupCode, Application, PermissionCode),
    FOREIGN KEY (Application, PermissionCode)
        REFERENCES SysSecPermissions (Application, PermissionCode)
);

CREATE TABLE SysSecUserGroups (
    Application varchar(100) NOT NULL,
    UserID varchar(100) NOT NULL,
    GroupCode integer NOT NULL REFERENCES SysSecGroups (GroupCode),
    PRIMARY KEY (Application, UserID, GroupCode)
);
CREATE INDEX IX_SysSecUserGroups_GroupCode ON SysSecUserGroups (GroupCode);

CREATE TABLE SysSecUserAccess (
    UserID varchar(100) NOT NULL,
    Application varchar(100) NOT NULL,
    PermissionCode varchar(200) NOT NULL,
    Deny char(1) NOT NULL DEFAULT 'F',
    PRIMARY KEY (UserID, Application, PermissionCode)
);

-- ---------------------------------------------------------------------------------------------
-- Product tables (channel dbJOV_NCHD)
-- ---------------------------------------------------------------------------------------------

-- Look-up lists
CREATE TABLE JOV_ACCRUE_UNIT (
    ACCRUE_CODE integer NOT NULL PRIMARY KEY,
    ACCRUE_DESC varchar(50)
);

CREATE TABLE JOV_ADDRESS (
    ADDR_CODE integer NOT NULL PRIMARY KEY,
    ADDR_DESC varchar(50),
    ADDR_HAS_NAME char(1)
);

-- Weekdays 1 = Sunday .. 7 = Saturday, as schemes, scheduler tables and overtime bands count.
CREATE TABLE JOV_DAY_DESC (
    DAY_ID integer NOT NULL PRIMARY KEY,
    DAY_DESC varchar(10)
);

CREATE TABLE JOV_DEPTHEAD (
    DEPT_CODE integer NOT NULL PRIMARY KEY,
    DEPT_DESC varchar(50)
);

CREATE TABLE JOV_EMPSEX (
    SEX_CODE integer NOT NULL PRIMARY KEY,
    SEX_DESC varchar(20)
);

CREATE TABLE JOV_JOB (
    JOB_CODE integer NOT NULL PRIMARY KEY,
    JOB_DESC varchar(50)
);

-- Projects of the time clock
CREATE TABLE JOV_JOBCODE (
    JOB_CODE integer NOT NULL PRIMARY KEY,
    JOB_DESC varchar(50)
);

-- Categories an absence type also counts in: 'US', 'CS', 'EX', 'OP'; any other text is none.
CREATE TABLE JOV_LINKTO_TR (
    LINKTO_CODE integer NOT NULL PRIMARY KEY,
    LINKTO varchar(2)
);

CREATE TABLE JOV_LOCATION (
    LOC_CODE integer NOT NULL PRIMARY KEY,
    LOC_DESC varchar(50)
);

-- Job types of time-sheet days; LOC_CODE null = for every location.
CREATE TABLE JOV_LOC_SPEC (
    SPEC_CODE integer NOT NULL PRIMARY KEY,
    SPEC_DESC varchar(15),
    LOC_CODE integer
);

CREATE TABLE JOV_MARITAL (
    MAR_CODE integer NOT NULL PRIMARY KEY,
    MAR_DESC varchar(30)
);

-- Part-day periods; RATIO is the share of a day.
CREATE TABLE JOV_PERIOD (
    PRD_CODE integer NOT NULL PRIMARY KEY,
    PRD_DESC varchar(50),
    ABBREVIATE varchar(10),
    RATIO double precision
);

CREATE TABLE JOV_STATUS (
    STAT_CODE integer NOT NULL PRIMARY KEY,
    STAT_DESC varchar(50)
);

CREATE TABLE JOV_TITLES (
    TITLE_CODE integer NOT NULL PRIMARY KEY,
    TITLE_DESC varchar(20)
);

CREATE TABLE JOV_WORKGRP (
    WORK_GROUP integer NOT NULL PRIMARY KEY,
    DESCRIPT varchar(50)
);

-- Absence status names: 'A', 'U', 'R', 'Y', 'N'.
CREATE TABLE JOV_TRANS_STATUS (
    TAKEN varchar(1) NOT NULL PRIMARY KEY,
    DESCRIPT varchar(50)
);

-- Absence types. DEDUCTABLE 'D' deducts from the entitlement, 'I' adds to it. Every type links
-- to a category row, because the balance query joins them.
CREATE TABLE JOV_TRANSCOD (
    TRANS_CODE integer NOT NULL PRIMARY KEY,
    DESCRIPT varchar(50),
    ABBREVIATE varchar(10),
    DEDUCTABLE varchar(1),
    WORKDAYS char(1),
    LINKTO_PRINT_CODE integer REFERENCES JOV_LINKTO_TR (LINKTO_CODE)
);

-- Set-up record: exactly one row.
CREATE TABLE JOV_SETUP (
    SETUP_ID integer NOT NULL PRIMARY KEY CHECK (SETUP_ID = 1),
    DEFAULT_YEAR integer,
    ROUND_ABS integer,
    ROUND_TC integer,
    LAST_EMP_NUMBER integer,
    MIGRATION char(1)
);

CREATE TABLE JOV_YEARS (
    YEAR_CODE integer NOT NULL PRIMARY KEY,
    DESCRIPT varchar(50),
    YEAR_START timestamp(3),
    YEAR_END timestamp(3)
);

-- Public holidays; LOC_CODE null = every location.
CREATE TABLE JOV_HOLIDAY (
    HOL_CODE integer NOT NULL PRIMARY KEY,
    HOL_DATE timestamp(3),
    LOC_CODE integer,
    HOL_DESC varchar(100)
);
CREATE INDEX IX_JOV_HOLIDAY_Date ON JOV_HOLIDAY (HOL_DATE);

-- Work schemes and their day-pattern rows (the pattern follows SCHEMEDT_CODE order). Deleting a
-- scheme applies the scheme before its day rows, so the rows carry no foreign key.
CREATE TABLE JOV_SCHEMES (
    SCHEME_CODE integer NOT NULL PRIMARY KEY,
    DESCRIPT varchar(50),
    EFECTIVE integer,
    PARENT_SCHEME_CODE integer
);

CREATE TABLE JOV_SCHEMEDT (
    SCHEMEDT_CODE integer NOT NULL PRIMARY KEY,
    SCHEME_CODE integer,
    NO_DAYS integer,
    HRSPERDAY double precision
);
CREATE INDEX IX_JOV_SCHEMEDT_Scheme ON JOV_SCHEMEDT (SCHEME_CODE);

-- Grades and their history versions (PARENT_GRADE_CODE = the current version). Hour amounts are
-- whole minutes.
CREATE TABLE JOV_GRADES (
    GRADE_CODE integer NOT NULL PRIMARY KEY,
    DESCRIPT varchar(50),
    ABBREVIATE varchar(20),
    DAYS_SYSTEM char(1) NOT NULL DEFAULT 'T',
    ANNUAL double precision,
    CARRYFWD double precision,
    UNSICK double precision,
    SERV_DAYS double precision,
    ANNUALHRS integer,
    CFHRS integer,
    UNSICKHRS integer,
    SERV_HOURS integer,
    WORK_HRS double precision,
    SCHEME_CODE integer,
    START_DATE timestamp(3),
    END_DATE timestamp(3),
    PARENT_GRADE_CODE integer,
    ACCRUALS char(1),
    ACCPRD_HOLIDAY double precision,
    ACCPRD_HOLIDAY_UNIT integer,
    ACCPRD_SICK double precision,
    ACCPRD_SICK_UNIT integer,
    CARRYFWD_IN double precision
);
CREATE INDEX IX_JOV_GRADES_Parent ON JOV_GRADES (PARENT_GRADE_CODE);

-- Service-leave steps; SERV_LEAVE is days, or minutes for an hours grade. A new grade's steps are
-- applied before the grade, so they carry no foreign key.
CREATE TABLE JOV_GRDSERV (
    GRDSERV_CODE integer NOT NULL PRIMARY KEY,
    GRADE_CODE integer,
    YEARS integer,
    SERV_LEAVE double precision
);
CREATE INDEX IX_JOV_GRDSERV_Grade ON JOV_GRDSERV (GRADE_CODE, YEARS);

-- Security-group tree; top groups have PARENT_ID 255, the tree's root value.
CREATE TABLE JOV_SECGRP (
    GROUP_ID integer NOT NULL PRIMARY KEY,
    PARENT_ID integer,
    DESCRIPT varchar(50)
);

-- Employees. References to other product tables carry no foreign keys where a save writes the
-- child before the employee or a deletion leaves the child in place; the grade is checked before
-- a grade is deleted, so that one is enforced.
CREATE TABLE JOV_EMPLOYEE (
    EMP_HID integer NOT NULL PRIMARY KEY,
    EMP_NUM varchar(20),
    SURNAME varchar(50),
    FIRSTNAME varchar(50),
    START_DATE timestamp(3),
    END_DATE timestamp(3),
    GRADE_CODE integer REFERENCES JOV_GRADES (GRADE_CODE),
    DEPT_CODE integer,
    GROUP_ID integer,
    LOC_CODE integer,
    STAT_CODE integer,
    JOB_CODE integer,
    TITLE_CODE integer,
    MAR_CODE integer,
    SEX_CODE integer,
    ADDR_TYPE integer,
    EMAIL varchar(100),
    DATE_BIRTH timestamp(3),
    DAYS_SYSTEM char(1) NOT NULL DEFAULT 'T',
    YEARS_SYSTEM char(1),
    EMP_ACTIVE char(1),
    DAYSLEFT double precision,
    HRSLEFT double precision,
    CARD_NUMBER varchar(30),
    WGHOURS double precision,
    WORKDAYS double precision,
    PAIDHOURS double precision,
    PRSI_NO varchar(20),
    PRSI_CLASS varchar(10),
    TAX_CODE varchar(20),
    RATE double precision,
    P45 char(1),
    BLEEP_NO varchar(20),
    -- Always empty: report queries select them under other names to get typed columns.
    NULL_DOUBLE double precision,
    NULL_TIMESTAMP timestamp(3),
    NULL_VARCHAR100 varchar(100)
);
CREATE INDEX IX_JOV_EMPLOYEE_Group ON JOV_EMPLOYEE (GROUP_ID);
CREATE INDEX IX_JOV_EMPLOYEE_Grade ON JOV_EMPLOYEE (GRADE_CODE);
CREATE INDEX IX_JOV_EMPLOYEE_Dept ON JOV_EMPLOYEE (DEPT_CODE);
-- An employee number is held by one employee only.
CREATE UNIQUE INDEX UX_JOV_EMPLOYEE_Num ON JOV_EMPLOYEE (EMP_NUM);
CREATE INDEX IX_JOV_EMPLOYEE_Card ON JOV_EMPLOYEE (CARD_NUMBER);

CREATE TABLE JOV_EMPADDR (
    ADDR_CODE integer NOT NULL PRIMARY KEY,
    EMP_HID integer,
    ADDR_TYPE integer,
    ADDR1 varchar(100),
    ADDR2 varchar(100),
    ADDR3 varchar(100),
    ADDR4 varchar(100),
    PHONE varchar(30),
    KIN_NAME varchar(100)
);
CREATE INDEX IX_JOV_EMPADDR_Emp ON JOV_EMPADDR (EMP_HID, ADDR_TYPE);

-- Location history and references; LOC_DESC is the location as the grid edits it.
CREATE TABLE JOV_EMPLOC (
    LOC_HID integer NOT NULL PRIMARY KEY,
    EMP_HID integer,
    FROM_DATE timestamp(3),
    TO_DATE timestamp(3),
    LOC_CODE integer,
    LOC_DESC varchar(50),
    NOTES text,
    REF_NAME varchar(100),
    ADDRESS1 varchar(100),
    ADDRESS2 varchar(100),
    ADDRESS3 varchar(100),
    ADDRESS4 varchar(100),
    PHONE varchar(30),
    CONTACTED char(1)
);
CREATE INDEX IX_JOV_EMPLOC_Emp ON JOV_EMPLOC (EMP_HID);

CREATE TABLE JOV_EMPWG (
    EMPWG_CODE integer NOT NULL PRIMARY KEY,
    EMP_HID integer,
    WORK_GROUP integer
);
CREATE INDEX IX_JOV_EMPWG_Emp ON JOV_EMPWG (EMP_HID);

-- Individual entitlements; the _VIEW columns hold the "hh:mm" texts of the minute columns.
CREATE TABLE JOV_EMPYEAR (
    EMPYEAR_CODE integer NOT NULL PRIMARY KEY,
    EMP_HID integer,
    START_DATE timestamp(3),
    END_DATE timestamp(3),
    DESCRIPT varchar(100),
    ANNUAL double precision,
    CARRYFWD double precision,
    UNSICK double precision,
    SERV_DAYS double precision,
    ANNUALHRS integer,
    CFHRS integer,
    UNSICKHRS integer,
    SERV_HOURS integer,
    ANNUALHRS_VIEW varchar(10),
    CFHRS_VIEW varchar(10),
    UNSICKHRS_VIEW varchar(10),
    SERV_HOURS_VIEW varchar(10)
);
CREATE INDEX IX_JOV_EMPYEAR_Emp ON JOV_EMPYEAR (EMP_HID, START_DATE);

-- Absences. DURATION is days, HOURS minutes, HRS_VIEW the "hh:mm" text of HOURS.
CREATE TABLE JOV_TRANSACT (
    TRANS_HID integer NOT NULL PRIMARY KEY,
    EMP_HID integer,
    TRANS_CODE integer REFERENCES JOV_TRANSCOD (TRANS_CODE),
    PRD_CODE integer,
    START_DATE timestamp(3),
    END_DATE timestamp(3),
    DURATION double precision,
    HOURS integer,
    HRS_VIEW varchar(10),
    TAKEN varchar(1),
    COMMENTS text,
    APPROVER integer,
    SIGNATURE varchar(100)
);
CREATE INDEX IX_JOV_TRANSACT_Emp ON JOV_TRANSACT (EMP_HID, START_DATE);
CREATE INDEX IX_JOV_TRANSACT_Taken ON JOV_TRANSACT (TAKEN, START_DATE);
CREATE INDEX IX_JOV_TRANSACT_Code ON JOV_TRANSACT (TRANS_CODE);

-- Balance cache and closed years. CACHED is 'T' or null (invalidated); CLOSED is never null, so
-- "CLOSED <> 'T'" also finds rows that were never closed.
CREATE TABLE JOV_CLOSED_YEAR (
    CLOSED_YEAR_CODE integer NOT NULL PRIMARY KEY,
    EMP_HID integer,
    START_DATE timestamp(3),
    END_DATE timestamp(3),
    MCARRYFWD double precision,
    MCARRYFWD_HRS double precision,
    CARRYFWD double precision,
    CFHRS double precision,
    ANNUAL double precision,
    ANNUALHRS double precision,
    PLANNED double precision,
    PLANNED_HRS double precision,
    SERV_DAYS double precision,
    SERV_HOURS double precision,
    OTHERPOS double precision,
    OTHERPOS_HRS double precision,
    OTHERNEG double precision,
    OTHERNEG_HRS double precision,
    UNSICK double precision,
    UNSICKHRS double precision,
    UNSICK_TAKEN double precision,
    UNSICKHRS_TAKEN double precision,
    CERTSICK double precision,
    CERTSICKHRS double precision,
    EXAM_STUDY double precision,
    EXAM_STUDY_HRS double precision,
    OTHER_PLANABLE double precision,
    OTHER_PLANABLE_HRS double precision,
    CACHED char(1),
    CLOSED char(1) NOT NULL DEFAULT 'F',
    CREATED timestamp(3),
    EXPIRE_DATE timestamp(3)
);
CREATE INDEX IX_JOV_CLOSED_YEAR_Emp ON JOV_CLOSED_YEAR (EMP_HID, START_DATE);

-- Approvers: an employee approves at most one group.
CREATE TABLE JOV_SECEMP (
    EMP_HID integer NOT NULL PRIMARY KEY,
    GROUP_ID integer NOT NULL,
    EMAIL char(1)
);
CREATE INDEX IX_JOV_SECEMP_Group ON JOV_SECEMP (GROUP_ID);

-- Product log-on accounts; USER_NAME is stored in upper case. The server keeps PASSWRD as a hash
-- (or empty): the security store is the authority for passwords.
CREATE TABLE JOV_USERS (
    USER_CODE integer NOT NULL PRIMARY KEY,
    USER_NAME varchar(50),
    PASSWRD varchar(255),
    PROFILE_ID integer,
    PERSON_ID integer
);
CREATE UNIQUE INDEX UX_JOV_USERS_Name ON JOV_USERS (upper(USER_NAME));
CREATE INDEX IX_JOV_USERS_Person ON JOV_USERS (PERSON_ID);

CREATE TABLE JOV_AUDIT (
    AUDITID integer NOT NULL PRIMARY KEY,
    ADATE timestamp(3),
    ATIME timestamp(3),
    AUSER varchar(100),
    AACTION varchar(50),
    ACOL_NAME varchar(100),
    ANEW_VALUE text,
    AOLD_VALUE text,
    ASOURCE varchar(100),
    AINCIDENT integer,
    ADESC text,
    ATYPE varchar(1),
    ARECONCILE char(1)
);
-- In the audit viewer's order (newest first, read backwards), so a year of rows opens at once.
CREATE INDEX IX_JOV_AUDIT_Date ON JOV_AUDIT (ADATE, ATIME, AUDITID);

-- E-mail templates (EMP_HID null = the default template of the module) and their placeholders.
CREATE TABLE JOV_EMAIL_FORMAT (
    EMAIL_FORMAT_CODE integer NOT NULL PRIMARY KEY,
    EMP_HID integer,
    LICENCE_CODE integer,
    REQFORMAT text,
    ACCFORMAT text,
    REFFORMAT text
);
CREATE INDEX IX_JOV_EMAIL_FORMAT_Emp ON JOV_EMAIL_FORMAT (EMP_HID, LICENCE_CODE);

CREATE TABLE JOV_EMFIELD (
    EMFIELD_CODE integer NOT NULL PRIMARY KEY,
    FIELD_NAME varchar(50),
    DESCRIPT varchar(50),
    LICENCE_CODE integer
);

-- Overtime bands: week bands have no DAY_OF_WEEK, Saturday 7, Sunday 1; bank-holiday bands 'T'.
CREATE TABLE JOV_OVERTIME_RATE (
    OVERTIME_IDCODE integer NOT NULL PRIMARY KEY,
    FROMH_TS timestamp(3),
    TOH_TS timestamp(3),
    RATE double precision DEFAULT 1,
    DAY_OF_WEEK integer,
    BANK_HOLIDAY char(1) NOT NULL DEFAULT 'F'
);

-- Weekly sheets, one per employee and week. STATUS 'S', 'A', 'R'; the lock columns hold
-- 'disabled' or null. The four totals are durations.
CREATE TABLE JOV_TIMESHEETS (
    TIMESHEETID integer NOT NULL PRIMARY KEY,
    EMP_HID integer NOT NULL,
    WEEK_NUM integer,
    START_DATE timestamp(3) NOT NULL,
    END_DATE timestamp(3),
    STATUS varchar(1),
    SUBMIT_UPDATE varchar(10),
    APPROVE_UPDATE varchar(10),
    SUBMITTED_BY varchar(101),
    SUBMITTED_BY_ID integer,
    SUBMITTED_DATE timestamp(3),
    APPROVED_BY varchar(101),
    APPROVED_BY_ID integer,
    APPROVED_DATE timestamp(3),
    NOTES text,
    TOTAL_TIME timestamp(3),
    SCHEDULE_TIME timestamp(3),
    TOTAL_OT timestamp(3),
    TOTAL_AL timestamp(3)
);
CREATE UNIQUE INDEX UX_JOV_TIMESHEETS_Week ON JOV_TIMESHEETS (EMP_HID, START_DATE);
CREATE INDEX IX_JOV_TIMESHEETS_Period ON JOV_TIMESHEETS (START_DATE, END_DATE);

CREATE TABLE JOV_EXPENSE_SHEETS (
    EXPENSE_SHEETS_CODE integer NOT NULL PRIMARY KEY,
    EMP_HID integer NOT NULL,
    WEEK_NUM integer,
    START_DATE timestamp(3) NOT NULL,
    END_DATE timestamp(3),
    STATUS varchar(1),
    SUBMIT_UPDATE varchar(10),
    APPROVE_UPDATE varchar(10),
    SUBMITTED_BY varchar(101),
    SUBMITTED_BY_ID integer,
    SUBMITTED_DATE timestamp(3),
    APPROVED_BY varchar(101),
    APPROVED_BY_ID integer,
    APPROVED_DATE timestamp(3),
    NOTES text,
    TOTAL_EXPENSE double precision
);
CREATE UNIQUE INDEX UX_JOV_EXPENSE_SHEETS_Week ON JOV_EXPENSE_SHEETS (EMP_HID, START_DATE);
CREATE INDEX IX_JOV_EXPENSE_SHEETS_Period ON JOV_EXPENSE_SHEETS (START_DATE, END_DATE);

-- Time-sheet day rows. STARTTIME and ENDTIME are times of day, the other four durations.
CREATE TABLE JOV_SCHEDULE_ACTUAL (
    ACTUAL_ID integer NOT NULL PRIMARY KEY,
    EMP_HID integer,
    RESOURCEID integer,
    DAYOFWEEK_NAME varchar(20),
    PLANDATE timestamp(3),
    STARTTIME timestamp(3),
    ENDTIME timestamp(3),
    TOTALTIME timestamp(3),
    SCHEDULE_TIME timestamp(3),
    ABSENCE timestamp(3),
    OVERTIME timestamp(3),
    OT_RATE double precision,
    ITEM_TYPE integer,
    DESCRIPTION varchar(255)
);
CREATE INDEX IX_JOV_SCHEDULE_ACTUAL_Emp ON JOV_SCHEDULE_ACTUAL (EMP_HID, PLANDATE);

-- Last clock event per employee, and one history row per event.
CREATE TABLE JOV_CLOCKIN (
    CLOCKIN_CODE integer NOT NULL PRIMARY KEY,
    EMP_HID integer NOT NULL,
    STATUS varchar(3),
    SUBMITTED_BY varchar(101),
    SUBMITTED_BY_ID integer,
    WORK_DATE timestamp(3),
    WORKTIME timestamp(3),
    JOB_CODE integer,
    TRANS_CODE integer
);
CREATE UNIQUE INDEX UX_JOV_CLOCKIN_Emp ON JOV_CLOCKIN (EMP_HID);

CREATE TABLE JOV_CLOCKIN_HISTORY (
    HISTORY_CODE integer NOT NULL PRIMARY KEY,
    EMP_HID integer,
    STATUS varchar(3),
    SUBMITTED_BY varchar(101),
    SUBMITTED_BY_ID integer,
    JOB_CODE integer,
    TRANS_CODE integer
);
CREATE INDEX IX_JOV_CLOCKIN_HISTORY_Emp ON JOV_CLOCKIN_HISTORY (EMP_HID);

-- Expense catalogue: frequencies, types and who may use or receives a type (ISGROUP 'T': ITEM_ID
-- is a security group, 'F': an employee). FREQ_DAYS is a DAY_ID of JOV_DAY_DESC.
CREATE TABLE JOV_EXP_FREQUENCY (
    FREQ_CODE integer NOT NULL PRIMARY KEY,
    FREQ_DESC varchar(100),
    FREQ_WEEK char(1),
    FREQ_BIWEEK char(1),
    FREQ_MONTH char(1),
    FREQ_PERIOD char(1),
    FREQ_DAYS integer,
    FREQ_DATE integer,
    FREQ_MONTH_WEEK integer
);

CREATE TABLE JOV_EXP_TYPE (
    TYPE_CODE integer NOT NULL PRIMARY KEY,
    TYPE_DESC varchar(100),
    TYPE_RATE double precision,
    TYPE_COUNT double precision,
    TYPE_MIN double precision,
    TYPE_MAX double precision,
    TYPE_START timestamp(3),
    TYPE_END timestamp(3),
    TYP_HAS_SEC char(1),
    TYP_HAS_FREQ char(1),
    FREQ_CODE integer,
    TYPE_NEXT_TRG timestamp(3)
);

CREATE TABLE JOV_SEC_ITEMS (
    SECITEM_CODE integer NOT NULL PRIMARY KEY,
    FREQ_CODE integer,
    TYPE_CODE integer,
    ISGROUP char(1),
    ITEM_ID integer
);
CREATE INDEX IX_JOV_SEC_ITEMS_Type ON JOV_SEC_ITEMS (TYPE_CODE);

CREATE TABLE JOV_FREQ_ITEMS (
    FREQITEM_CODE integer NOT NULL PRIMARY KEY,
    FREQ_CODE integer,
    TYPE_CODE integer,
    ISGROUP char(1),
    ITEM_ID integer
);
CREATE INDEX IX_JOV_FREQ_ITEMS_Type ON JOV_FREQ_ITEMS (TYPE_CODE);

-- Expense lines; a line belongs to its sheet through EMP_HID and EXP_DATE.
CREATE TABLE JOV_EXPENSE (
    EXPENSE_CODE integer NOT NULL PRIMARY KEY,
    EMP_HID integer,
    TYPE_CODE integer,
    EXP_DATE timestamp(3),
    EXP_CREATED timestamp(3),
    EXP_RATE double precision,
    EXP_COUNT double precision,
    EXP_TOTAL double precision,
    EXP_BY_FREQ char(1)
);
CREATE INDEX IX_JOV_EXPENSE_Emp ON JOV_EXPENSE (EMP_HID, EXP_DATE);

-- ---------------------------------------------------------------------------------------------
-- Scheduler tables (channel dbSchedule). Weekdays count 1 = Sunday .. 7 = Saturday. Resources
-- are deleted before their summaries, so no table refers to Resources by foreign key.
-- ---------------------------------------------------------------------------------------------

-- Scheduler settings per context (SystemName); Settingname compares with case.
CREATE TABLE SystemSettings (
    ID integer NOT NULL PRIMARY KEY,
    SystemName varchar(100),
    Settingname varchar(100),
    SettingValue text
);
CREATE INDEX IX_SystemSettings_System ON SystemSettings (SystemName);

CREATE TABLE ResourceType (
    Code varchar(50) NOT NULL PRIMARY KEY,
    Description varchar(100)
);

-- ResourceOwner is the owning system ('JOV' for employees), OwnerLinkID its id as text.
CREATE TABLE Resources (
    ResourceID integer NOT NULL PRIMARY KEY,
    ResourceOwner varchar(50),
    OwnerLinkID varchar(50),
    ResourceName varchar(50),
    ResourceDescription text,
    ResourceType varchar(50),
    Void char(1) NOT NULL DEFAULT 'F'
);
CREATE INDEX IX_Resources_Owner ON Resources (ResourceOwner, OwnerLinkID);

CREATE TABLE ResourceLevel_UseTime (
    ID integer NOT NULL PRIMARY KEY,
    ResourceID integer,
    StartDate timestamp(3),
    EndDate timestamp(3)
);
CREATE INDEX IX_ResourceLevel_UseTime_Res ON ResourceLevel_UseTime (ResourceID, StartDate);

-- Working hours of a weekday within a use-time period; StartTime and EndTime are time texts.
CREATE TABLE ResourceLevelTimeConfig (
    ID integer NOT NULL PRIMARY KEY,
    ResourceID integer,
    UseTimeID integer,
    DayOfWeek integer,
    TimePerSlot integer,
    StartTime varchar(20),
    EndTime varchar(20),
    TimeAvailable integer,
    NumberOfSlots integer
);
CREATE INDEX IX_ResourceLevelTimeConfig_Res ON ResourceLevelTimeConfig (ResourceID, UseTimeID, DayOfWeek);

CREATE TABLE ResourceLevel_TimeSlots (
    ID integer NOT NULL PRIMARY KEY,
    ResourceID integer,
    UseTimeID integer,
    DayOfWeek integer,
    TimeSlot varchar(5),
    Duration timestamp(3),
    TimeMaskTypeID varchar(50),
    TimeMaskID integer
);
CREATE INDEX IX_ResourceLevel_TimeSlots_Res ON ResourceLevel_TimeSlots (ResourceID, UseTimeID, DayOfWeek);

-- Slot kinds (MaskType 'TimeType') and day-off kinds ('DaysOff'; Code 'BH' = bank holiday).
-- Colours are BGR integers, below 1 = default.
CREATE TABLE ResourceLevelTimeMaskTypes (
    Code varchar(50) NOT NULL PRIMARY KEY,
    Description varchar(50),
    Quantity double precision,
    MaskType varchar(20),
    DisplayColor integer,
    DisplayFontColor integer
);

-- Days off; ResourceID -1 = every resource.
CREATE TABLE ResourceLevel_DaysOff (
    ID integer NOT NULL PRIMARY KEY,
    ResourceID integer,
    DayOff timestamp(3),
    TimeMaskTypeID varchar(50)
);
CREATE INDEX IX_ResourceLevel_DaysOff_Day ON ResourceLevel_DaysOff (DayOff, ResourceID);

CREATE TABLE ResourceLevel_PlanType (
    ID integer NOT NULL PRIMARY KEY,
    Description varchar(100),
    Void char(1) NOT NULL DEFAULT 'F',
    Profile char(1) NOT NULL DEFAULT 'F'
);

CREATE TABLE ResourceLevel_Profile (
    ID integer NOT NULL PRIMARY KEY,
    PlanTypeID integer
);
CREATE INDEX IX_ResourceLevel_Profile_Type ON ResourceLevel_Profile (PlanTypeID);

-- Bookings of resources; a batch books several slots at once.
CREATE TABLE Schedule (
    ScheduleID integer NOT NULL PRIMARY KEY,
    BatchID integer,
    ResourceID integer,
    ScheduleDate timestamp(3),
    ScheduleDateTime timestamp(3),
    ScheduleEndDateTime timestamp(3),
    Description varchar(255)
);
CREATE INDEX IX_Schedule_Res ON Schedule (ResourceID, ScheduleDate);
CREATE INDEX IX_Schedule_Date ON Schedule (ScheduleDate);
CREATE INDEX IX_Schedule_Batch ON Schedule (BatchID);

CREATE TABLE ScheduleSummary (
    ID integer NOT NULL PRIMARY KEY,
    ResourceID integer,
    ScheduleDate timestamp(3),
    Description varchar(255)
);
CREATE INDEX IX_ScheduleSummary_Res ON ScheduleSummary (ResourceID, ScheduleDate);

CREATE TABLE Schedule_Reserve (
    ID integer NOT NULL PRIMARY KEY,
    ResourceID integer,
    ScheduleDate timestamp(3),
    ScheduleDateTime timestamp(3),
    ScheduleEndDateTime timestamp(3),
    Description varchar(255)
);
CREATE INDEX IX_Schedule_Reserve_Res ON Schedule_Reserve (ResourceID, ScheduleDate);
