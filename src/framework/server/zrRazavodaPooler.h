#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>

class TdmZRMB;

// The application server as a script reaches it under "zrmbsrv.zrRazavodaPooler": reads only,
// each over the logged-on connection, so the server's own checks apply to every one.
class TzrRazavodaPooler : public QObject {
    Q_OBJECT
public:
    static constexpr const char* ProgID = "zrmbsrv.zrRazavodaPooler";

    explicit TzrRazavodaPooler(TdmZRMB& Module);

    Q_INVOKABLE QDateTime ServerTime();
    Q_INVOKABLE int GetRelationID(const QString& RelationName);
    // The relation's rows with their fields as a transport package; channel "dbRazaVoda" when
    // none is given.
    Q_INVOKABLE QByteArray GetRelationData(const QString& RelationName, const QString& ChannelName);

private:
    TdmZRMB& m_module;
};

// Registers the program's automation objects; each is made over the connection module of the
// moment, and none can be made while there is none.
void RegisterComObjects();
