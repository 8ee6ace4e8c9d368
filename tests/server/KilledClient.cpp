// A client for the tests that kill one in the middle of an apply: it renames every employee in a
// dataset fetched from zrmbsrv, then sends the apply of that delta on a second connection, half
// of it ("half") or all of it ("whole"), says "ready" and waits to be killed. Both connections
// log on with the administrator's token, the third argument.
#include "framework/server/SocketConnection.h"
#include "platform/data/RequestContext.h"
#include "platform/data/TClientDataSet.h"
#include "platform/wire/AppServerFrame.h"
#include "platform/wire/AppServerFrameReader.h"
#include "platform/wire/AppServerFrameWriter.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QTextStream>

namespace {

// The same select is sent on both connections, so the provider asked for on the raw socket reads
// the columns the delta was made from.
const QString kSql = QStringLiteral("select EMP_HID, SURNAME from JOV_EMPLOYEE");

// Reads until one whole frame can be taken, or returns an empty array after ten seconds with
// nothing new. The buffer is local, so bytes past the first frame are dropped. This holds here
// because each request waits for its own answer.
QByteArray answerOf(QTcpSocket& socket) {
    QByteArray buffer;
    for (;;) {
        if (auto payload = AppServerFrame::take(buffer, AppServerFrame::DefaultClientMaxBytes))
            return *payload;
        if (!socket.waitForReadyRead(10000))
            return {};
        buffer += socket.readAll();
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Needs the port, "half" or "whole", and the token, and exits with 2 otherwise.
    if (args.size() != 4)
        return 2;
    const quint16 port = quint16(args[1].toUInt());
    // Any word other than "half" sends the whole frame.
    const bool half = args[2] == QLatin1String("half");
    Variant logon = RequestContext::create();
    logon.setAt(RequestContext::UserID, QStringLiteral("admin"));
    // With a LogonToken, UserLogon makes each connection that user's session again, instead of a
    // fresh log-on.
    logon.setAt(RequestContext::LogonToken, args[3]);
    logon.setAt(RequestContext::Version, 2);

    Variant context = RequestContext::create();
    // EMP_HID as the key field lets the applied delta find each renamed row.
    context.setAt(RequestContext::KeyFields, QStringLiteral("EMP_HID"));
    context.setAt(RequestContext::Version, 2);

    SocketConnection fetch;
    fetch.setAddress(QStringLiteral("127.0.0.1"));
    fetch.setPort(port);
    fetch.Open();
    fetch.ExecuteProcedure(QStringLiteral("UserLogon"), logon, Variant::null());
    TClientDataSet ds;
    ds.setRemoteServer(&fetch);
    Variant ownerData = context;
    ds.setProviderName(
        fetch.RequestProvider({}, kSql, QStringLiteral("dbJOV"), Variant(), ownerData));
    ds.Open();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ds.Edit();
        ds.FieldByName(QStringLiteral("SURNAME"))
            ->setAsString(QStringLiteral("Killed %1").arg(ds.RecNo()));
        ds.Post();
    }

    // A raw socket is used so the apply frame can be cut anywhere.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(10000))
        return 3;
    // The number after the call's name is how many values follow: 1 here, 3 for the log-on, 5 for
    // the provider and 4 for the apply.
    AppServerFrameWriter hello(QStringLiteral("Hello"), 1);
    hello << Variant(AppServerFrame::ProtocolVersion);
    socket.write(hello.frame());
    // The answers to Hello and the log-on are only waited for, and their content is dropped.
    answerOf(socket);
    AppServerFrameWriter resume(QStringLiteral("ExecuteProcedure"), 3);
    resume << Variant(QStringLiteral("UserLogon")) << logon << Variant::null();
    socket.write(resume.frame());
    answerOf(socket);
    AppServerFrameWriter request(QStringLiteral("RequestProvider"), 5);
    request << Variant(QString()) << Variant(kSql) << Variant(QStringLiteral("dbJOV")) << Variant()
            << context;
    socket.write(request.frame());
    AppServerFrameReader provided(answerOf(socket));
    // The provider's name is the first text of the answer.
    const QString provider = provided.text();

    AppServerFrameWriter apply(QStringLiteral("ApplyUpdates"), 4);
    apply << Variant(provider) << ds.Delta() << Variant(-1) << context;
    const QByteArray frame = apply.frame();
    // The length header announces the full frame. With a 100-byte frame, 50 bytes go out, and the
    // server is left waiting mid-frame.
    socket.write(half ? frame.left(frame.size() / 2) : frame);
    // Waiting until Qt has written every byte means a kill after "ready" finds the server holding
    // exactly the half or the whole.
    while (socket.bytesToWrite() > 0)
        socket.waitForBytesWritten(10000);
    QTextStream(stdout) << "ready " << ds.ChangeCount() << Qt::endl;
    // The event loop never ends by itself; the test kills the process.
    return app.exec();
}
