#pragma once

#include "platform/appserver/ResultColumn.h"
#include "platform/data/TDataPacket.h"

// The rows of one query, read forward in packets.
class DbCursor {
public:
    virtual ~DbCursor() = default;

    virtual const ResultColumns& columns() const = 0;
    // Appends up to `count` rows (-1: all that are left) to `packet`, whose fields are columns().
    // Returns the number appended.
    virtual int fetch(TDataPacket& packet, int count) = 0;
    // True when no row is left; may read one row ahead.
    virtual bool atEnd() = 0;
    // Rows handed out so far.
    qint64 position() const { return m_position; }
    // Memory its rows read aside hold against the session's HeldResults.
    virtual qint64 heldBytes() const { return 0; }
    // Why the session closed it; empty while it can be read.
    virtual QString closedReason() const { return {}; }

protected:
    qint64 m_position = 0;
};
