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
