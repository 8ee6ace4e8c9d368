/*
 * A native relation with no parameters whose fetch hands out the next employee number. Once the
 * session's rights allow updating JOV_SETUP, one UPDATE … RETURNING increments the counter of
 * set-up row 1. The packet carries the new value as a single LAST_EMP_NUMBER row.
 */
#include "db/EmployeeNumberRelation.h"

#include "platform/appserver/DbConnection.h"
#include "platform/appserver/ERightRefused.h"
#include "platform/appserver/SecurityChangeRule.h"
#include "platform/data/Exception.h"

TParams EmployeeNumberRelation::params() const {
    return {};
}

ResultColumns EmployeeNumberRelation::columns() const {
    return {{QStringLiteral("LAST_EMP_NUMBER"), ftInteger, 0, {}, {}}};
}

TDataPacket EmployeeNumberRelation::fetch(NativeRelationContext& context, const TParams&) const {
    // The rights check comes first, so a refused session never moves the counter.
    if (const QString refused = context.rights.refusalOfChange(QStringLiteral("JOV_SETUP"),
                                                               TablePolicy::Operation::Update);
        !refused.isEmpty())
        throw ERightRefused(refused);
    // COALESCE starts a null counter at 0, so the first number given is 1. When there is no row 1,
    // nothing is returned and the value is null.
    const QVariant taken = context.db.selectValue(
        QStringLiteral("UPDATE JOV_SETUP SET LAST_EMP_NUMBER = COALESCE(LAST_EMP_NUMBER, 0) + 1"
                       " WHERE SETUP_ID = 1 RETURNING LAST_EMP_NUMBER"));
    if (taken.isNull())
        throw Exception(QStringLiteral("The set-up record (JOV_SETUP) is missing: no employee "
                                       "number can be given out"));
    TDataPacket packet(fieldDefsOf(columns()));
    packet.appendRow({taken.toInt()});
    return packet;
}
