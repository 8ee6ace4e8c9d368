-- The relations of the resource scheduler on its own tables (channel dbSchedule).
--
-- Each relation is a block: a header of "-- Key: value" lines, beginning with its name, then its
-- SQL with ":name" parameters. The lines of the SQL are joined with single spaces, so it holds
-- no comments.

-- Relation: SCH_DeleteResource
-- Description: A resource with its bookings, working hours, slots and days off, all or nothing
DELETE FROM Schedule WHERE ResourceID = :ResourceID;
DELETE FROM ResourceLevelTimeConfig WHERE ResourceID = :ResourceID;
DELETE FROM ResourceLevel_DaysOff WHERE ResourceID = :ResourceID;
DELETE FROM ResourceLevel_TimeSlots WHERE ResourceID = :ResourceID;
DELETE FROM ResourceLevel_UseTime WHERE ResourceID = :ResourceID;
DELETE FROM Resources WHERE ResourceID = :ResourceID;
DELETE FROM ScheduleSummary WHERE ResourceID = :ResourceID
