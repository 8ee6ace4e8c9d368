-- The audit trail's relations on JOV_AUDIT (channel of the product's connection).
--
-- Each relation is a block: a header of "-- Key: value" lines, beginning with its name, then its
-- SQL with ":name" parameters. The lines of the SQL are joined with single spaces, so it holds
-- no comments. KeyFields "A;B" ("#" or none: no key), UpdateTable (none: read only or the first
-- table after FROM).

-- Relation: rel_Audit_list
-- Description: Audit rows of a period, newest first
-- KeyFields: AUDITID
SELECT AUDITID, ADATE, ATIME, AUSER, AACTION, ACOL_NAME, ANEW_VALUE, AOLD_VALUE, ASOURCE,
AINCIDENT, ADESC, ATYPE, ARECONCILE FROM JOV_AUDIT
WHERE ADATE BETWEEN :STARTDATE AND :ENDDATE ORDER BY ADATE DESC, ATIME DESC, AUDITID DESC
