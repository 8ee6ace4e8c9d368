/*
 * Tests AppServerFrameAssembler, which takes length-prefixed frames from a QIODevice: a four-byte
 * big-endian payload size followed by the payload. framed() builds such frames, and Arrivals
 * appends bytes to a QBuffer piece by piece so that readFrom sees partial data. The tests check
 * that each frame comes out whole however its bytes are split, that readFrom reads no further than
 * the frame it returns, and that a size over the limit throws EWireError and leaves nothing
 * started.
 */
#include "platform/wire/AppServerFrameAssembler.h"
#include "platform/wire/WireCodec.h"

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// "this" becomes 00 00 00 04 followed by the four payload bytes: eight bytes in all.
QByteArray framed(const QByteArray& payload) {
    QByteArray header(4, '\0');
    qToBigEndian(quint32(payload.size()), header.data());
    return header + payload;
}

// A device whose bytes arrive in the pieces a test hands it.
class Arrivals {
public:
    // The buffer is opened once. Bytes appended to buffer() later become readable, while the read
    // position stays where the assembler left it.
    Arrivals() { m_device.open(QIODevice::ReadOnly); }
    QIODevice& arrive(const QByteArray& bytes) {
        m_device.buffer().append(bytes);
        return m_device;
    }
    qint64 waiting() const { return m_device.bytesAvailable(); }

private:
    QBuffer m_device;
};

} // namespace

// Every case feeds the same two frames. readFrom returns an empty optional until a frame is
// complete, so after each piece the loop takes every frame that is now whole.
TEST(AppServerFrameAssembler, HandsOverEachFrameWholeHoweverItsBytesArrive) {
    const QByteArray first = framed("first payload");
    const QByteArray second = framed(QByteArray(3000, 'x'));
    struct Case {
        const char* what;
        QList<QByteArray> pieces;
    };
    const QList<Case> cases = {
        {"both at once", {first + second}},
        {"a byte at a time",
         [&] {
             QList<QByteArray> bytes;
             for (const char b : first + second)
                 bytes << QByteArray(1, b);
             return bytes;
         }()},
        {"the header split", {first.left(2), first.mid(2) + second.left(3), second.mid(3)}},
        {"the second begun with the first", {first + second.left(100), second.mid(100)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arrivals arrivals;
        AppServerFrameAssembler frames(1 << 20);
        QList<QByteArray> taken;
        for (const QByteArray& piece : c.pieces) {
            QIODevice& device = arrivals.arrive(piece);
            while (auto payload = frames.readFrom(device))
                taken << *payload;
        }
        EXPECT_EQ(taken, QList<QByteArray>({first.mid(4), second.mid(4)}));
        // After both frames have been taken, nothing is left half read.
        EXPECT_FALSE(frames.started());
    }
}

TEST(AppServerFrameAssembler, LeavesTheNextFrameInTheDeviceUntilThisOneIsTaken) {
    Arrivals arrivals;
    AppServerFrameAssembler frames(1 << 20);
    const QByteArray next = framed("next");
    QIODevice& device = arrivals.arrive(framed("this") + next);
    EXPECT_EQ(frames.readFrom(device), QByteArray("this"));
    // Only the 8 bytes of "this" are consumed; the 8 bytes of the next frame are still waiting.
    EXPECT_EQ(arrivals.waiting(), next.size());
}

TEST(AppServerFrameAssembler, RefusesAFrameOverTheLimitAndDropsWhatItHeld) {
    Arrivals arrivals;
    AppServerFrameAssembler frames(1024);
    // A size of exactly 1024 is within the limit, but only 600 of its 1028 bytes arrive. readFrom
    // returns nothing and held() counts all 600, header included.
    EXPECT_FALSE(frames.readFrom(arrivals.arrive(framed(QByteArray(1024, 'a')).left(600))));
    EXPECT_EQ(frames.held(), 600);
    // clear() drops the held bytes so the assembler can start on a fresh device.
    frames.clear();
    EXPECT_FALSE(frames.started());

    Arrivals more;
    // 1025 is one byte over the limit. The header alone causes the throw, and nothing stays
    // started afterwards.
    EXPECT_THROW(frames.readFrom(more.arrive(framed(QByteArray(1025, 'b')))), EWireError);
    EXPECT_FALSE(frames.started());
}
