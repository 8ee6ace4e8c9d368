#pragma once

#include "platform/appserver/DbCursor.h"
#include "platform/data/IProviderCalls.h"
#include "platform/data/TParams.h"

#include <QStringList>
#include <memory>
#include <optional>

class HeldResults;

// One provider of a session: its result read in packets, its parameters, its command and the
// applying of deltas. A fetch that resets (or the first one) runs the query anew with the values
// given; later fetches go on from there. A paging state that is not where the cursor stands
// (a client that lost a packet, or one whose provider was made again) runs the query again and
// skips to it. Rows read ahead (readAhead) are handed out first by the fetch that goes on.
class Provider {
public:
    virtual ~Provider() = default;

    FetchResult getRecords(int count, bool reset, const TParams& params, qint64 pagingState = -1);
    // Whether such a fetch runs the query with the values it is given; otherwise it goes on with
    // those of the fetch that ran it.
    bool takesValues(bool reset) const { return reset || !m_cursor; }
    // Rows handed out since the last reset.
    qint64 position() const { return m_cursor ? m_cursor->position() - rowsAhead() : 0; }
    // Reads on up to `count` rows of the open result, and at most about `maxBytes` of them, for
    // the fetch that goes on; they count against `held` until it hands them out. Nothing when
    // rows are read ahead already or the result is at its end.
    void readAhead(int count, qint64 maxBytes, HeldResults& held);
    int rowsAhead() const { return m_ahead ? m_ahead->rows.rowCount() : 0; }
    // Memory the rest of its result holds, read aside for another statement.
    qint64 heldBytes() const { return m_cursor ? m_cursor->heldBytes() : 0; }
    // Drops its result for the reason, which the client is told at its next call.
    void closeResult(const QString& reason);
    QString closedReason() const { return m_cursor ? m_cursor->closedReason() : QString(); }
    virtual TParams getParams() = 0;
    // Runs the command; returns the parameters with their output values.
    virtual TParams execute(const TParams& params) = 0;
    virtual ApplyResult applyUpdates(const TDataPacket& delta, int maxErrors) = 0;
    // The current rows for the given ones, found by the key fields (by all values without them).
    TDataPacket rowRequest(const TDataPacket& rows);

protected:
    explicit Provider(QStringList keyFields) : m_keyFields(std::move(keyFields)) {}

    virtual std::unique_ptr<DbCursor> open(const TParams& params) = 0;
    // For a fetch of the field definitions only; it may return no rows at all.
    virtual std::unique_ptr<DbCursor> openStructure(const TParams& params) { return open(params); }
    // Columns whose values never leave the server: they travel as null.
    virtual QList<int> maskedColumns(const ResultColumns& columns) const;

    const TParams& lastParams() const { return m_lastParams; }
    const QStringList& keyFields() const { return m_keyFields; }

private:
    void mask(TDataPacket& packet) const;
    // Reads and drops rows of the open cursor up to the paging state.
    void skipTo(qint64 pagingState);
    // The rows read ahead, `count` of them at most (all below 0), as the start of a fetch.
    TDataPacket takeAhead(int count);

    struct Ahead {
        Ahead(TDataPacket rows, HeldResults& held, qint64 bytes);
        ~Ahead();
        Ahead(const Ahead&) = delete;
        Ahead& operator=(const Ahead&) = delete;
        TDataPacket rows;
        HeldResults& held;
        qint64 bytes;
    };

    QStringList m_keyFields;
    TParams m_lastParams;
    std::unique_ptr<DbCursor> m_cursor;
    std::optional<Ahead> m_ahead; // after m_cursor: goes first
    bool m_structureOnly = false;
    QList<int> m_masked;
};
