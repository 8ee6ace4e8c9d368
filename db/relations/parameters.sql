-- The product's look-up lists as the parameters screen edits them, one relation per table
-- (the same blocks as product.sql).

-- Relation: PARAM_JOV_DEPTHEAD
-- Description: Departments
-- KeyFields: DEPT_CODE
-- UpdateTable: JOV_DEPTHEAD
SELECT * FROM JOV_DEPTHEAD ORDER BY DEPT_CODE

-- Relation: PARAM_JOV_LOCATION
-- Description: Locations
-- KeyFields: LOC_CODE
-- UpdateTable: JOV_LOCATION
SELECT * FROM JOV_LOCATION ORDER BY LOC_CODE

-- Relation: PARAM_JOV_WORKGRP
-- Description: Work groups
-- KeyFields: WORK_GROUP
-- UpdateTable: JOV_WORKGRP
SELECT * FROM JOV_WORKGRP ORDER BY WORK_GROUP

-- Relation: PARAM_JOV_TITLES
-- Description: Titles
-- KeyFields: TITLE_CODE
-- UpdateTable: JOV_TITLES
SELECT * FROM JOV_TITLES ORDER BY TITLE_CODE

-- Relation: PARAM_JOV_MARITAL
-- Description: Marital status
-- KeyFields: MAR_CODE
-- UpdateTable: JOV_MARITAL
SELECT * FROM JOV_MARITAL ORDER BY MAR_CODE

-- Relation: PARAM_JOV_EMPSEX
-- Description: Gender
-- KeyFields: SEX_CODE
-- UpdateTable: JOV_EMPSEX
SELECT * FROM JOV_EMPSEX ORDER BY SEX_CODE

-- Relation: PARAM_JOV_STATUS
-- Description: Employment status
-- KeyFields: STAT_CODE
-- UpdateTable: JOV_STATUS
SELECT * FROM JOV_STATUS ORDER BY STAT_CODE

-- Relation: PARAM_JOV_JOB
-- Description: Job titles
-- KeyFields: JOB_CODE
-- UpdateTable: JOV_JOB
SELECT * FROM JOV_JOB ORDER BY JOB_CODE

-- Relation: PARAM_JOV_ADDRESS
-- Description: Address types
-- KeyFields: ADDR_CODE
-- UpdateTable: JOV_ADDRESS
SELECT * FROM JOV_ADDRESS ORDER BY ADDR_CODE

-- Relation: PARAM_JOV_ACCRUE_UNIT
-- Description: Accrual units
-- KeyFields: ACCRUE_CODE
-- UpdateTable: JOV_ACCRUE_UNIT
SELECT * FROM JOV_ACCRUE_UNIT ORDER BY ACCRUE_CODE

-- Relation: PARAM_JOV_PERIOD
-- Description: Part-day periods
-- KeyFields: PRD_CODE
-- UpdateTable: JOV_PERIOD
SELECT * FROM JOV_PERIOD ORDER BY PRD_CODE

-- Relation: PARAM_JOV_JOBCODE
-- Description: Time clock projects
-- KeyFields: JOB_CODE
-- UpdateTable: JOV_JOBCODE
SELECT * FROM JOV_JOBCODE ORDER BY JOB_CODE

-- Relation: PARAM_JOV_LOC_SPEC
-- Description: Job types of time-sheet days
-- KeyFields: SPEC_CODE
-- UpdateTable: JOV_LOC_SPEC
SELECT * FROM JOV_LOC_SPEC ORDER BY SPEC_CODE
