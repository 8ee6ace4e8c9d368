-- The product's relations on its JOV_ tables (channel of the product's connection).
--
-- Each relation is a block: a header of "-- Key: value" lines, beginning with its name, then its
-- SQL with ":name" parameters. The lines of the SQL are joined with single spaces, so it holds
-- no comments. KeyFields "A;B" ("#" or none: no key), UpdateTable (none: read only or the first
-- table after FROM).

-- Relation: rel_EMP_Details
-- Description: One employee's record
-- KeyFields: EMP_HID
-- UpdateTable: JOV_EMPLOYEE
SELECT * FROM JOV_EMPLOYEE WHERE EMP_HID = :EMP_DETAILS

-- Relation: rel_EMP_ADDR
-- Description: One address of an employee, of one address type
-- KeyFields: ADDR_CODE
-- UpdateTable: JOV_EMPADDR
SELECT * FROM JOV_EMPADDR WHERE EMP_HID = :EMP_DETAILS AND ADDR_TYPE = :ADDR_TYPE

-- Relation: ADDRESS_TYPE
-- Description: Address types
-- KeyFields: ADDR_CODE
-- UpdateTable: JOV_ADDRESS
SELECT ADDR_CODE, ADDR_DESC, ADDR_HAS_NAME, ADDR_CODE AS ADDR_TYPE FROM JOV_ADDRESS
ORDER BY ADDR_CODE

-- Relation: rel_c_Consultant_List
-- Description: Employees who approve a security group
-- KeyFields: EMP_HID
SELECT s.EMP_HID, s.GROUP_ID, e.EMP_NUM, e.SURNAME, e.FIRSTNAME
FROM JOV_SECEMP s INNER JOIN JOV_EMPLOYEE e ON e.EMP_HID = s.EMP_HID
ORDER BY e.SURNAME, e.FIRSTNAME

-- Relation: rel_c_getUser_list_by_Group
-- Description: The approvers of one security group
-- KeyFields: EMP_HID
-- UpdateTable: JOV_SECEMP
SELECT s.GROUP_ID, s.EMP_HID, s.EMAIL, e.EMP_NUM, e.SURNAME, e.FIRSTNAME
FROM JOV_SECEMP s LEFT JOIN JOV_EMPLOYEE e ON e.EMP_HID = s.EMP_HID
WHERE s.GROUP_ID = :GROUP_ID
ORDER BY e.SURNAME, e.FIRSTNAME

-- Relation: OVERTIME_WEEK
-- Description: Overtime bands of Monday to Friday
-- KeyFields: OVERTIME_IDCODE
-- UpdateTable: JOV_OVERTIME_RATE
SELECT * FROM JOV_OVERTIME_RATE WHERE DAY_OF_WEEK IS NULL AND BANK_HOLIDAY = 'F'
ORDER BY FROMH_TS

-- Relation: OVERTIME_SATURDAY
-- Description: Overtime bands of Saturday
-- KeyFields: OVERTIME_IDCODE
-- UpdateTable: JOV_OVERTIME_RATE
SELECT * FROM JOV_OVERTIME_RATE WHERE DAY_OF_WEEK = 7 ORDER BY FROMH_TS

-- Relation: OVERTIME_SUNDAY
-- Description: Overtime bands of Sunday
-- KeyFields: OVERTIME_IDCODE
-- UpdateTable: JOV_OVERTIME_RATE
SELECT * FROM JOV_OVERTIME_RATE WHERE DAY_OF_WEEK = 1 ORDER BY FROMH_TS

-- Relation: OVERTIME_BANK_HOLIDAY
-- Description: Overtime bands of bank holidays
-- KeyFields: OVERTIME_IDCODE
-- UpdateTable: JOV_OVERTIME_RATE
SELECT * FROM JOV_OVERTIME_RATE WHERE BANK_HOLIDAY = 'T' ORDER BY FROMH_TS

-- Relation: rel_Review_List_TMS
-- Description: An employee's time sheets of a period, for review
-- KeyFields: TIMESHEETID
SELECT TIMESHEETID, EMP_HID, WEEK_NUM, START_DATE, END_DATE, STATUS, SUBMIT_UPDATE,
APPROVE_UPDATE, SUBMITTED_BY, SUBMITTED_DATE, APPROVED_BY, APPROVED_DATE, NOTES, TOTAL_TIME,
SCHEDULE_TIME, TOTAL_OT, TOTAL_AL
FROM JOV_TIMESHEETS
WHERE EMP_HID = :JOV_ID AND START_DATE >= :FIRSTDAY AND END_DATE <= :LASTDAY
ORDER BY START_DATE, TIMESHEETID

-- Relation: rel_Review_List_EXP
-- Description: An employee's expense sheets of a period, for review
-- KeyFields: EXPENSE_SHEETS_CODE
SELECT EXPENSE_SHEETS_CODE, EMP_HID, WEEK_NUM, START_DATE, END_DATE, STATUS, SUBMIT_UPDATE,
APPROVE_UPDATE, SUBMITTED_BY, SUBMITTED_DATE, APPROVED_BY, APPROVED_DATE, NOTES, TOTAL_EXPENSE
FROM JOV_EXPENSE_SHEETS
WHERE EMP_HID = :JOV_ID AND START_DATE >= :FIRSTDAY AND END_DATE <= :LASTDAY
ORDER BY START_DATE, EXPENSE_SHEETS_CODE

-- Relation: rel_CLOCKIN_DETAIL
-- Description: An employee's last clock event
-- KeyFields: CLOCKIN_CODE
-- UpdateTable: JOV_CLOCKIN
SELECT CLOCKIN_CODE, EMP_HID, STATUS, SUBMITTED_BY, SUBMITTED_BY_ID, WORK_DATE, WORKTIME,
JOB_CODE, TRANS_CODE
FROM JOV_CLOCKIN
WHERE EMP_HID = :JOV_ID

-- Relation: rel_Delete_EMPLOYEE
-- Description: An employee with the addresses, absences, entitlements and cached years, all or nothing
DELETE FROM JOV_EMPADDR WHERE EMP_HID = :EMP_HID;
DELETE FROM JOV_TRANSACT WHERE EMP_HID = :EMP_HID;
DELETE FROM JOV_EMPYEAR WHERE EMP_HID = :EMP_HID;
DELETE FROM JOV_CLOSED_YEAR WHERE EMP_HID = :EMP_HID;
DELETE FROM JOV_EMPLOYEE WHERE EMP_HID = :EMP_HID

-- Relation: rel_Delete_GRADE
-- Description: A grade with its service years and the audit row of its deletion, all or nothing
INSERT INTO JOV_AUDIT (AUDITID, ADATE, ATIME, AUSER, AACTION, AINCIDENT, ADESC)
VALUES (:AUDITID, :ADATE, :ATIME, :AUSER, 'Delete', :AUDITID, 'Delete - Delete Grade');
DELETE FROM JOV_GRDSERV WHERE GRADE_CODE = :GRADE_CODE;
DELETE FROM JOV_GRADES WHERE GRADE_CODE = :GRADE_CODE
