/*
 * Tests WireCodec. Variants, request contexts, packets, reconcile errors, apply and fetch results
 * and params must come back from encode and decode equal, with their type, null or unassigned
 * state and bit patterns kept. CborWriter must produce the same bytes as QCborStreamWriter for the
 * same shapes. readPacketAppending must append fetch parts to the rows read before. Every
 * truncated or malformed frame must throw EWireError with a message naming the problem, and deep
 * nesting must be refused.
 */
#include "platform/wire/WireCodec.h"
#include "platform/data/RequestContext.h"
#include "platform/wire/CborReader.h"
#include "platform/wire/CborWriter.h"

#include <QCborStreamWriter>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {
// memcpy copies the 64 bits into a double unchanged, so exact NaN payloads can be built.
double fromBits(quint64 bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// There are four rows. Row 0 has values with status usUnmodified and id 7, and row 1 is all null
// with usModified. Row 2 is all unassigned and deleted with id -1, and row 3 holds extremes with
// usInserted and id 9. NAME's definition sets a flag that the packet test reads back as ReadOnly.
TDataPacket mixedPacket() {
    TDataPacket p({{"ID", ftInteger, 0, true, false},
                   {"BIG", ftLargeint},
                   {"NAME", ftString, 30, false, true},
                   {"WHEN", ftDateTime},
                   {"RATE", ftFloat},
                   {"OK", ftBoolean},
                   {"PIC", ftBlob},
                   {"ANY", ftVariant}});
    // 86,399,999 ms is the last millisecond of the day, and it must survive exactly.
    p.appendRow({1, qint64(1) << 40, QString(), TDateTime::fromDayAndMSecs(45000, 86'399'999), 0.1,
                 true, QByteArray("\x00\xff", 2), VariantList{1, "x"}},
                usUnmodified, 7);
    p.appendRow({Variant::null(), Variant::null(), Variant::null(), Variant::null(),
                 Variant::null(), Variant::null(), Variant::null(), Variant::null()},
                usModified, 7);
    p.appendRow(
        {Variant(), Variant(), Variant(), Variant(), Variant(), Variant(), Variant(), Variant()},
        usDeleted, -1);
    // The RATE value is a NaN whose bits must come back unchanged. The ANY column holds a
    // date-time inside a variant.
    p.appendRow({std::numeric_limits<int>::min(), std::numeric_limits<qint64>::min(),
                 QString::fromUtf8("Zoë ✓"), TDateTime(-1.25), fromBits(0x7ff8000000000123ull),
                 false, QByteArray(), Variant(TDateTime(0.5))},
                usInserted, 9);
    return p;
}
} // namespace

TEST(WireCodec, VariantsRoundTripWithTheirStateTypeAndBits) {
    // Each of these must keep its type: unassigned against null against empty text, -0.0, the
    // smallest subnormal, a NaN payload, infinity, and 2.0 staying a double.
    const Variant values[] = {
        Variant(),
        Variant::null(),
        Variant(QString()),
        Variant(QStringLiteral(" ")),
        Variant(false),
        Variant(qint64(0)),
        Variant(std::numeric_limits<qint64>::max()),
        Variant(std::numeric_limits<qint64>::min()),
        Variant(-0.0),
        Variant(5e-324),
        Variant(fromBits(0x7ff0000000000001ull)), // a signalling NaN with a payload
        Variant(std::numeric_limits<double>::infinity()),
        Variant(2.0), // stays a double, not an integer
        Variant(TDateTime::fromDayAndMSecs(43831, 1)),
        Variant(TDateTime(0.0)),
        Variant(QByteArray()),
        Variant(QByteArray("\x00\x01\x02", 3)),
        Variant(VariantList{Variant(), Variant::null(), QString(), VariantList{}}),
    };
    for (const Variant& v : values) {
        const Variant back = WireCodec::decodeVariant(WireCodec::encode(v));
        EXPECT_EQ(back, v) << v.debugText().toStdString();
        EXPECT_EQ(back.type(), v.type()) << v.debugText().toStdString();
    }
}

TEST(WireCodec, RequestContextKeepsUnassignedApartFromEmptyText) {
    // LogonToken is never set, so it must come back unassigned. EmptyText is set to empty text and
    // must come back as a String, not as unassigned.
    Variant context = RequestContext::create();
    context.setAt(RequestContext::EmptyText, QString());
    context.setAt(RequestContext::Version, 2);
    context.setAt(RequestContext::ParamLines, VariantList{"[RazaVoda]", "Alias=default"});
    const Variant back = WireCodec::decodeVariant(WireCodec::encode(context));
    ASSERT_TRUE(RequestContext::isRequestContext(back));
    EXPECT_EQ(back, context);
    EXPECT_TRUE(back.at(RequestContext::LogonToken).isUnassigned());
    EXPECT_EQ(back.at(RequestContext::EmptyText).type(), Variant::Type::String);
}

TEST(WireCodec, PacketsDeltasErrorsAndResultsRoundTrip) {
    const TDataPacket packet = mixedPacket();
    const TDataPacket back = WireCodec::decodePacket(WireCodec::encode(packet));
    EXPECT_EQ(back, packet);
    // value(row, column): the deleted row's ID is unassigned, row 1's NAME is null, and row 0's
    // NAME is empty text.
    EXPECT_TRUE(back.value(2, 0).isUnassigned());
    EXPECT_TRUE(back.value(1, 2).isNull());
    EXPECT_EQ(back.value(0, 2).type(), Variant::Type::String); // empty text, not null
    EXPECT_EQ(back.value(0, 3).toDateTime().msecsOfDay(), 86'399'999);
    EXPECT_EQ(back.status(3), usInserted);
    EXPECT_EQ(back.rowId(3), 9);
    EXPECT_TRUE(back.fieldDefs()[2].ReadOnly);

    TReconcileError e;
    e.Message = "Record not found or changed by another user";
    e.ErrorCode = 1;
    e.Context = "JOV_EMPLOYEE";
    e.UpdateKind = ukDelete;
    e.RowId = 4;
    e.Fields = {{"NAME", Variant(), "old", Variant::null()}, {"RATE", 1.5, Variant(), 2.5}};
    EXPECT_EQ(WireCodec::decodeReconcileError(WireCodec::encode(e)), e);

    // The error count and the two copies of the error must all survive together with the
    // uncommitted flag.
    ApplyResult applied{2, false, {e, e}};
    const ApplyResult a = WireCodec::decodeApplyResult(WireCodec::encode(applied));
    EXPECT_EQ(a.ErrorCount, 2);
    EXPECT_FALSE(a.Committed);
    EXPECT_EQ(a.Errors, applied.Errors);

    const FetchResult f =
        WireCodec::decodeFetchResult(WireCodec::encode(FetchResult{packet, true}));
    EXPECT_TRUE(f.MoreData);
    EXPECT_EQ(f.Packet, packet);

    TParams params;
    params.CreateParam(ftString, "NAME").setValue(QString());
    params.CreateParam(ftInteger, "OUT", ptOutput);
    // An input param with empty text and an output param with no value must both round-trip.
    EXPECT_EQ(WireCodec::decodeParams(WireCodec::encode(params)), params);
}

// Peers built before the frames were written by hand read the same bytes.
TEST(WireCodec, TheFrameWriterWritesTheBytesOfQtsStreamWriter) {
    // streamed writes through Qt's writer and direct writes through CborWriter. finish() is called
    // before direct's bytes are returned.
    const auto streamed = [](const auto& shape) {
        QByteArray bytes;
        QCborStreamWriter w(&bytes);
        WireCodec::write(w, shape);
        return bytes;
    };
    const auto direct = [](const auto& shape) {
        QByteArray bytes;
        CborWriter w(bytes);
        WireCodec::write(w, shape);
        w.finish();
        return bytes;
    };
    // Each length and number at the edges of the heads' sizes, both signs.
    VariantList edges;
    // These values straddle each CBOR head size: 23 and 24 for the immediate and one-byte heads,
    // 255 and 256, 65535 and 65536, and 0xffffffff and 2^32. -n - 1 gives the matching negative
    // integers, so 0 pairs with -1.
    for (const qint64 n :
         {qint64(0), qint64(23), qint64(24), qint64(255), qint64(256), qint64(65535), qint64(65536),
          qint64(0xffffffff), qint64(1) << 32, std::numeric_limits<qint64>::max()}) {
        edges << n << -n - 1;
        // Each 'é' is two UTF-8 bytes, so a text of n characters is 2n bytes long. The cap at
        // 70,000 characters still crosses the two-byte length edge.
        edges << QString(int(std::min<qint64>(n, 70000)), QChar(u'é'));
    }
    edges << QByteArray(300, 'x') << Variant::null() << Variant() << true << false << -0.0
          << fromBits(0x7ff0000000000001ull) << TDateTime(45000.5) << QStringLiteral("Zoë ✓");
    EXPECT_EQ(direct(Variant(edges)), streamed(Variant(edges)));

    TDataPacket many = mixedPacket();
    // 70,000 more rows push the row count past 65,535, so the rows array needs a four-byte length
    // head.
    for (int i = 0; i < 70000; ++i)
        many.appendRow({i, -qint64(i) * 77777, QString::number(i), TDateTime(i * 0.25), i / 7.0,
                        i % 2 == 0, QByteArray(i % 30, 'b'), Variant(i)});
    EXPECT_EQ(direct(many), streamed(many));
    EXPECT_EQ(direct(FetchResult{many, true}), streamed(FetchResult{many, true}));
    TReconcileError e;
    e.Message = "Record not found or changed by another user";
    e.Fields = {{"NAME", Variant(), "old", Variant::null()}};
    EXPECT_EQ(direct(ApplyResult{1, false, {e}}), streamed(ApplyResult{1, false, {e}}));
}

TEST(WireCodec, PartsOfAFetchAppendToTheRowsReadBefore) {
    const TDataPacket packet = mixedPacket();
    // This skips the outer array and the shape name, then appends the packet's rows into `into`,
    // with the frame size as the bound.
    const auto appendFrom = [](const QByteArray& frame, TDataPacket& into) {
        CborReader r(frame);
        r.enterContainer();
        r.next(); // the shape name
        WireCodec::readPacketAppending(r, frame.size(), into);
    };
    TDataPacket whole;
    appendFrom(WireCodec::encode(packet), whole);
    // The second part goes after the first, so row k of the packet reappears at rowCount() + k
    // with the same status and id.
    appendFrom(WireCodec::encode(packet), whole);
    ASSERT_EQ(whole.rowCount(), 2 * packet.rowCount());
    for (int row = 0; row < packet.rowCount(); ++row) {
        const int again = packet.rowCount() + row;
        EXPECT_EQ(whole.row(again), packet.row(row)) << row;
        EXPECT_EQ(whole.status(again), packet.status(row));
        EXPECT_EQ(whole.rowId(again), packet.rowId(row));
    }

    TDataPacket other({{"ID", ftInteger}});
    other.appendRow({1});
    try {
        // A part whose fields differ from those already held must throw, and the message must
        // mention "other fields".
        appendFrom(WireCodec::encode(other), whole);
        ADD_FAILURE() << "a part with other fields was taken";
    } catch (const EWireError& e) {
        EXPECT_TRUE(e.message().contains("other fields")) << e.message().toStdString();
    }
}

TEST(WireCodec, EveryTruncationOfAFrameIsAClearError) {
    // Every prefix, from 0 bytes up to one short of the whole frame, must throw with a message
    // that begins "Malformed frame". The address comparison picks the decoder for each frame.
    const QByteArray frames[] = {WireCodec::encode(mixedPacket()),
                                 WireCodec::encode(ApplyResult{1, true, {TReconcileError{}}}),
                                 WireCodec::encode(Variant(VariantList{1, "two", 3.0}))};
    for (const QByteArray& frame : frames)
        for (qsizetype n = 0; n < frame.size(); ++n) {
            const QByteArray cut = frame.left(n);
            try {
                if (&frame == &frames[0])
                    WireCodec::decodePacket(cut);
                else if (&frame == &frames[1])
                    WireCodec::decodeApplyResult(cut);
                else
                    WireCodec::decodeVariant(cut);
                ADD_FAILURE() << "no error for " << n << " of " << frame.size() << " bytes";
            } catch (const EWireError& e) {
                EXPECT_TRUE(e.message().startsWith("Malformed frame")) << e.what();
            }
        }
}

TEST(WireCodec, MalformedFramesNameWhatIsWrong) {
    const auto build = [](auto body) {
        QByteArray out;
        QCborStreamWriter w(&out);
        body(w);
        return out;
    };
    // The body writes a four-element packet: the field definitions, a byte string of row statuses,
    // a null, and the rows.
    const auto packetFrame = [&](auto body) {
        return build([&](QCborStreamWriter& w) {
            w.startArray(2);
            w.append(QLatin1StringView("DataPacket"));
            body(w);
            w.endArray();
        });
    };
    // This writes a single column, ID, of type ftInteger, followed by two zero entries.
    const auto oneIntColumn = [](QCborStreamWriter& w) {
        w.startArray(1);
        w.startArray(4);
        w.append(QLatin1StringView("ID"));
        w.append(qint64(ftInteger));
        w.append(qint64(0));
        w.append(qint64(0));
        w.endArray();
        w.endArray();
    };
    struct Case {
        const char* name;
        QByteArray frame;
        const char* expected;
    };
    const Case cases[] = {
        {"another shape", WireCodec::encode(Variant(1)), "expected a DataPacket frame"},
        {"trailing bytes", WireCodec::encode(mixedPacket()) + QByteArray(1, '\0'),
         "bytes after the frame"},
        {"a text where an integer belongs", packetFrame([&](QCborStreamWriter& w) {
             w.startArray(4);
             oneIntColumn(w);
             w.appendByteString("", 0);
             w.append(nullptr);
             w.startArray(1);
             w.startArray(1);
             w.append(QLatin1StringView("x"));
             w.endArray();
             w.endArray();
             w.endArray();
         }),
         "wrong type"},
        {"a row one cell short", packetFrame([&](QCborStreamWriter& w) {
             w.startArray(4);
             oneIntColumn(w);
             w.appendByteString("", 0);
             w.append(nullptr);
             w.startArray(1);
             w.startArray(0);
             w.endArray();
             w.endArray();
             w.endArray();
         }),
         "row has 0 elements"},
        {"an integer too big for the column", packetFrame([&](QCborStreamWriter& w) {
             w.startArray(4);
             oneIntColumn(w);
             w.appendByteString("", 0);
             w.append(nullptr);
             w.startArray(1);
             w.startArray(1);
             // 2^40 does not fit an ftInteger column, so it is reported as a wrong type rather
             // than being cut down.
             w.append(qint64(1) << 40);
             w.endArray();
             w.endArray();
             w.endArray();
         }),
         "wrong type"},
        {"an unknown field type", packetFrame([&](QCborStreamWriter& w) {
             w.startArray(4);
             w.startArray(1);
             w.startArray(4);
             w.append(QLatin1StringView("ID"));
             w.append(qint64(9999));
             w.append(qint64(0));
             w.append(qint64(0));
             w.endArray();
             w.endArray();
             w.appendByteString("", 0);
             w.append(nullptr);
             w.startArray(0);
             w.endArray();
             w.endArray();
         }),
         "unknown field type"},
        {"a status for no row", packetFrame([&](QCborStreamWriter& w) {
             w.startArray(4);
             oneIntColumn(w);
             w.appendByteString("\x01", 1);
             w.append(nullptr);
             w.startArray(0);
             w.endArray();
             w.endArray();
         }),
         "1 row statuses for 0 rows"},
        {"a row count beyond the frame", packetFrame([&](QCborStreamWriter& w) {
             w.startArray(4);
             oneIntColumn(w);
             w.appendByteString("", 0);
             w.append(nullptr);
             // This declares 2^40 rows, writes none and leaves the frame unclosed. The declared
             // count alone must be refused against the frame size.
             w.startArray(quint64(1) << 40);
         }),
         "rows longer than the frame"},
        {"a text beyond the frame",
         build([](QCborStreamWriter& w) {
             w.startArray(2);
             w.append(QLatin1StringView("Variant"));
             w.appendTextString("abc", 3);
             w.endArray();
         }).replace(QByteArray("\x63"), QByteArray("\x7a\x7f\xff\xff\xff")),
         "string longer than the frame"},
    };
    for (const Case& c : cases) {
        try {
            // Frames with "Variant" in their first bytes go to decodeVariant. The exception is the
            // wrong-shape case, which must go to decodePacket to be refused there.
            if (c.frame.mid(1, 12).contains("Variant") &&
                c.expected != std::string_view("expected a DataPacket frame"))
                WireCodec::decodeVariant(c.frame);
            else
                WireCodec::decodePacket(c.frame);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EWireError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1StringView(c.expected)))
                << c.name << ": " << e.what();
        }
    }
}

// Ten thousand nested arrays must end in EWireError, not in a crash.
TEST(WireCodec, DeeplyNestedArraysAreRefusedNotRecursedInto) {
    QByteArray frame;
    QCborStreamWriter w(&frame);
    w.startArray(2);
    w.append(QLatin1StringView("Variant"));
    for (int i = 0; i < 10000; ++i)
        w.startArray(1);
    w.append(nullptr);
    for (int i = 0; i < 10000; ++i)
        w.endArray();
    w.endArray();
    EXPECT_THROW(WireCodec::decodeVariant(frame), EWireError);
}
