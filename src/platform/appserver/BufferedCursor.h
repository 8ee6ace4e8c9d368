#pragma once

#include "platform/appserver/DbCursor.h"

#include <QString>
#include <exception>
#include <memory>

class HeldResults;

// A cursor over rows already in memory: a native relation's result, or the rest of a statement
// that had to give up its connection. The rest of a statement counts against its session's
// HeldResults while it holds rows; a rest that did not fit, or that the session closed, holds none
// and answers every read with EProviderNotFound, so that the client asks for the result again.
class BufferedCursor : public DbCursor {
public:
    BufferedCursor(ResultColumns columns, TDataPacket rows);
    ~BufferedCursor() override;
    BufferedCursor(const BufferedCursor&) = delete;
    BufferedCursor& operator=(const BufferedCursor&) = delete;

    // Reads the rest of `source` into memory, within `held` when given. An error of the source
    // is raised, or, with `failure`, kept there and the rows before it are the rest.
    static std::unique_ptr<BufferedCursor> readRest(DbCursor& source, HeldResults* held,
                                                    std::exception_ptr* failure = nullptr);

    const ResultColumns& columns() const override { return m_columns; }
    int fetch(TDataPacket& packet, int count) override;
    bool atEnd() override;
    qint64 heldBytes() const override { return m_held ? m_heldBytes : 0; }
    QString closedReason() const override { return m_closedReason; }
    // Drops the rows, for a session over its budget.
    void close(const QString& reason);

private:
    void release();

    ResultColumns m_columns;
    TDataPacket m_rows;
    int m_next = 0;
    HeldResults* m_held = nullptr;
    qint64 m_heldBytes = 0;
    QString m_closedReason;
};
