#pragma once

#include "platform/data/IProviderCalls.h"
#include "platform/data/TDataPacket.h"
#include "platform/data/Variant.h"

#include "platform/wire/CborReader.h"

#include <QByteArray>

// Reads one frame's CBOR bytes: the name, then its values in order. Every read checks the shape
// and throws EWireError for anything else, as does finish() for values left over or bytes after
// the array; once it has checked them it lets go of the bytes, so what was read from them is all
// that a large request still holds.
class AppServerFrameReader {
public:
    explicit AppServerFrameReader(QByteArray payload);
    // The reader reads the payload in place.
    AppServerFrameReader(const AppServerFrameReader&) = delete;
    AppServerFrameReader& operator=(const AppServerFrameReader&) = delete;

    const QString& name() const { return m_name; }
    int values() const { return m_values; }

    Variant variant();
    QString text();
    qint64 integer();
    bool boolean();
    TDataPacket packet();
    FetchResult fetchResult();
    // The rows of a part of a large fetch, added to those read before.
    void packetAppendedTo(TDataPacket& packet);
    void fetchResultAppendedTo(FetchResult& result);
    ApplyResult applyResult();
    void finish();

private:
    void next(const char* what);
    [[noreturn]] void fail(const QString& what) const;

    QByteArray m_payload;
    CborReader m_reader;
    QString m_name;
    int m_values = 0;
    int m_read = 0;
};
