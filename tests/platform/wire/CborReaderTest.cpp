/*
 * Tests CborReader against Qt's QCborStreamReader. walk() drives either reader through the same
 * steps, entering, leaving and reading items as the codec does, and records each step as a line of
 * text. samples() supplies codec frames and hand-built items. The test passes every prefix of each
 * sample, and every single-byte replacement in it, to both walks. It requires that both walks fail
 * or both succeed, and that they record the same lines up to the point where Qt's walk stopped.
 * The two takeString overloads read string bodies with a size cap, so an inflated length gives an
 * error rather than a large allocation.
 */
#include "platform/wire/CborReader.h"
#include "platform/wire/WireCodec.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The bytes of the current string, and the reader past it, read as the codec read them with Qt's
// reader; no more than the frame holds.
QByteArray takeString(QCborStreamReader& r, qsizetype most) {
    QByteArray out;
    QCborStreamReader::StringResult<qsizetype> result;
    // With a known length there is one buffer of the declared size. It is refused above most, so a
    // forged length cannot force a large allocation.
    if (r.isLengthKnown()) {
        if (r.length() > quint64(most))
            return "<error>";
        out.resize(qsizetype(r.length()));
        result = r.readStringChunk(out.data(), out.size());
        // After the data is read, further reads with no buffer move the reader on until the status
        // leaves Ok, which should be EndOfString.
        while (result.status == QCborStreamReader::Ok)
            result = r.readStringChunk(nullptr, 0);
    } else {
        // For a string of unknown length, each chunk grows the buffer by its size. The size is
        // checked against the room left (most - old) rather than as old + n, so the sum cannot
        // overflow.
        do {
            const qsizetype old = out.size();
            const qsizetype n = r.currentStringChunkSize();
            if (n < 0 || n > most - old)
                return "<error>";
            out.resize(old + n);
            result = r.readStringChunk(out.data() + old, n);
            // result.data is the number of bytes read and is negative on error, so it is clamped
            // to 0 before trimming.
            out.truncate(old + std::max<qsizetype>(result.data, 0));
        } while (result.status == QCborStreamReader::Ok);
    }
    // Only a clean end of string counts. Anything else becomes the "<error>" sentinel that walk()
    // checks for.
    return result.status == QCborStreamReader::EndOfString ? out : QByteArray("<error>");
}

QByteArray takeString(CborReader& r, qsizetype most) {
    // A known length is taken as a view into the frame, while chunked strings are joined by
    // readIndefiniteString up to most bytes.
    if (r.isLengthKnown()) {
        QByteArrayView bytes;
        if (r.length() > quint64(most) || !r.takeString(bytes))
            return "<error>";
        return bytes.toByteArray();
    }
    QByteArray out;
    return r.readIndefiniteString(out, most) ? out : "<error>";
}

// Every step of a walk through the items, as the codec walks them: entering every container,
// leaving it at its end, reading every value; up to the first error, where both must stop.
template <typename Reader> QStringList walk(const QByteArray& bytes) {
    Reader r(bytes);
    QStringList steps;
    int depth = 0;
    // failed(done) appends "error" and returns true when the step reported failure or the reader
    // holds an error. Every caller breaks out on true.
    const auto failed = [&](bool done) {
        if (done && r.lastError() == QCborError::NoError)
            return false;
        steps << QStringLiteral("error");
        return true;
    };
    // The 10,000-step cap bounds the loop even if a reader stops advancing. failed(true) checks
    // for a pending error before each step.
    for (int step = 0; step < 10'000 && !failed(true); ++step) {
        // Each line starts with the offset and hasNext(), so the two readers must also agree on
        // their position.
        QString s = QStringLiteral("@%1 next %2: ").arg(r.currentOffset()).arg(r.hasNext());
        // An invalid reader is past the last item of a container or of the input. At depth 0, or
        // when items still remain, the walk ends; otherwise it leaves the container.
        if (!r.isValid()) {
            if (depth == 0 || r.hasNext()) {
                steps << s + QStringLiteral("end");
                break;
            }
            --depth;
            steps << s + QStringLiteral("leave");
            if (failed(r.leaveContainer()))
                break;
            continue;
        }
        if (r.isArray() || r.isMap()) {
            // The length is printed only when known and as 0 otherwise, so both readers print the
            // same text for streamed containers.
            steps << s + QStringLiteral("%1 known %2 length %3")
                             .arg(r.isArray() ? "array" : "map")
                             .arg(r.isLengthKnown())
                             .arg(r.isLengthKnown() ? r.length() : 0);
            ++depth;
            if (failed(r.enterContainer()))
                break;
            continue;
        }
        if (r.isString() || r.isByteArray()) {
            const QString kind = r.isString() ? QStringLiteral("text") : QStringLiteral("bytes");
            // The cap is the whole input size, so any declared length beyond it fails in both
            // readers alike.
            const QByteArray string = takeString(r, bytes.size());
            if (failed(string != "<error>"))
                break;
            // The string bodies are printed as hex so that the bytes compare exactly.
            steps << s + kind + u' ' + QString::fromLatin1(string.toHex());
            continue;
        }
        if (r.isUnsignedInteger())
            s += QStringLiteral("unsigned %1").arg(r.toUnsignedInteger());
        else if (r.isNegativeInteger())
            s += QStringLiteral("negative %1").arg(quint64(r.toNegativeInteger()));
        else if (r.isTag())
            s += QStringLiteral("tag %1").arg(quint64(r.toTag()));
        else if (r.isBool())
            s += QStringLiteral("bool %1").arg(r.toBool());
        else if (r.isNull())
            s += QStringLiteral("null");
        else if (r.isUndefined())
            s += QStringLiteral("undefined");
        else if (r.isFloat16())
            s += QStringLiteral("half %1").arg(double(float(r.toFloat16())));
        else if (r.isFloat())
            s += QStringLiteral("float %1").arg(double(r.toFloat()));
        else if (r.isDouble())
            s += QStringLiteral("double %1").arg(r.toDouble(), 0, 'g', 17);
        else if (r.isSimpleType())
            s += QStringLiteral("simple");
        else
            s += QStringLiteral("?");
        // A scalar is recorded first, and then next() moves past it.
        steps << s;
        if (failed(r.next()))
            break;
    }
    return steps;
}

QByteArray written(const std::function<void(QCborStreamWriter&)>& body) {
    // The bytes are built by a QCborStreamWriter over an empty array, so they contain only what
    // body writes.
    QByteArray out;
    QCborStreamWriter w(&out);
    body(w);
    return out;
}

// Frames of every shape the codec writes, and items it never writes but may be sent.
QList<QByteArray> samples() {
    TDataPacket packet({{"ID", ftInteger},
                        {"NAME", ftString},
                        {"WHEN", ftDateTime},
                        {"RATE", ftFloat},
                        {"OK", ftBoolean},
                        {"PIC", ftBlob},
                        {"ANY", ftVariant}});
    // The first row fills every column. The blob holds a zero byte and the variant is a list
    // containing a null, with status usInserted and row id 3.
    packet.appendRow({1, "one", TDateTime(45000.5), 0.25, true, QByteArray("\x00\x01", 2),
                      VariantList{1, "x", Variant::null()}},
                     usInserted, 3);
    // The second row mixes nulls with unassigned Variant() values, an extreme negative double and
    // an empty blob.
    packet.appendRow({Variant::null(), Variant(), Variant::null(), -1e300, false, QByteArray(),
                      Variant(-(qint64(1) << 40))});
    TReconcileError error;
    error.Message = QStringLiteral("Zoë ✓");
    error.Fields = {{"NAME", Variant(), "old", Variant::null()}};
    return {
        WireCodec::encode(packet),
        WireCodec::encode(FetchResult{packet, true}),
        WireCodec::encode(ApplyResult{1, false, {error}}),
        WireCodec::encode(Variant(VariantList{std::numeric_limits<qint64>::min(), 1.5, "two"})),
        written([](QCborStreamWriter& w) {
            // These are items the codec never writes: a streamed array, half and single floats, a
            // simple type, a negative integer, tags on a map value, an empty array and the largest
            // unsigned integer.
            w.startArray(); // of no known length
            w.append(qfloat16(1.5));
            w.append(2.5f);
            w.append(QCborSimpleType(99));
            w.append(QCborNegativeInteger(0));
            w.startMap(2);
            w.append(1);
            w.append(QCborTag(1));
            w.append(QCborTag(2));
            w.append(7);
            w.append(3);
            w.startArray(0);
            w.endArray();
            w.endMap();
            w.append(std::numeric_limits<quint64>::max());
            w.endArray();
        }),
        // Strings in chunks, a break out of place, an illegal simple type and number.
        QByteArray("\x82\x7f\x61\x61\x62\x62\x63\xff\x5f\x41\x01\xff", 12),
        QByteArray("\x83\x01\xff\x02", 4),
        QByteArray("\x82\xf8\x10\x01", 4),
        QByteArray("\x82\x1c\x01", 3),
        QByteArray("\x9f\x7f\x41\x01\xff\xff", 6),
        QByteArray("\x81\x7a\xff\xff\xff\xff", 6),
        QByteArray(),
        QByteArray("\x01\x02", 2),
    };
}

// It reads every frame, cut short anywhere or with any byte changed, as Qt's reader does.
TEST(CborReader, ReadsAsQtsStreamReaderReads) {
    // Each byte of each sample is replaced in turn by each of these 15 values.
    const QList<char> changes = {'\x00', '\x18', '\x1c', '\x3b', '\x5f', '\x7b', '\x7f', '\x9b',
                                 '\x9f', '\xbf', '\xc1', '\xf8', '\xf9', '\xfb', '\xff'};
    for (const QByteArray& sample : samples()) {
        QList<QByteArray> variants;
        // This gives every prefix from 0 bytes up to the whole sample: size + 1 variants.
        for (qsizetype n = 0; n <= sample.size(); ++n)
            variants << sample.left(n);
        for (qsizetype at = 0; at < sample.size(); ++at)
            for (const char change : changes) {
                QByteArray changed = sample;
                changed[at] = change;
                variants << changed;
            }
        for (const QByteArray& bytes : variants) {
            // Qt's reader may find a cut or a broken item sooner, never later; what either reads
            // before, both read alike.
            QStringList qt = walk<QCborStreamReader>(bytes);
            QStringList ours = walk<CborReader>(bytes);
            const bool qtFailed = qt.last() == QStringLiteral("error");
            const bool oursFailed = ours.last() == QStringLiteral("error");
            // When Qt failed, its last line is "error", so only the lines before it must match,
            // and ours must have at least that many.
            const qsizetype alike = qtFailed ? qt.size() - 1 : qt.size();
            if (qtFailed != oursFailed || ours.size() < alike ||
                ours.mid(0, alike) != qt.mid(0, alike)) {
                ADD_FAILURE() << sample.toHex().toStdString() << "\nchanged to\n"
                              << bytes.toHex().toStdString() << "\nQt:\n"
                              << qt.join('\n').toStdString() << "\nours:\n"
                              << ours.join('\n').toStdString();
                // The test stops at the first mismatch, so one broken case gives one report
                // instead of thousands.
                return;
            }
        }
    }
}

} // namespace
