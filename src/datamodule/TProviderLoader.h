#pragma once

#include "datamodule/TSecurityScope.h"
#include "platform/data/TClientDataSet.h"

#include <QList>
#include <QString>

class QObject;
class TdmZRMB;

// The one way the data modules read from the server: close the dataset, ask the connection
// module for a provider, set the parameters by name, open (or execute), and time it into the
// debug log under the operation's own name. Rows read once skip the provider: one call brings
// them.
class TProviderLoader {
public:
    struct TRequest {
        QString keyFields = QStringLiteral("#");
        QString requestName{}; // for SQL: usually Suffixed(dataset name); else the relation's
        QString sql{};         // empty: requestName names a server relation
        QString channel{};     // empty: the product's connection (TGlobals::ConnectionName)
        QString extraParams{};
        TParamValues params{}; // set by name, typed by their values
        int packetRecords = -1;
        bool execute = false; // a command: executed instead of opened
        // Rows only read: they come in one call and no provider stays, so the dataset can
        // neither fetch more than packetRecords nor apply changes.
        bool once = false;
    };

    // `logSender` names the module in the debug log.
    TProviderLoader(TdmZRMB& connectionModule, const QObject* logSender)
        : m_zrmb(connectionModule), m_logSender(logSender) {}

    // A dataset and the request it is read once by.
    struct TRead {
        TClientDataSet* DataSet;
        TRequest Request;
    };

    // Writes the debug line `label` (none when empty) with the elapsed time. Errors pass to the
    // caller.
    void Load(TClientDataSet& DataSet, const TRequest& request, const QString& label) const;
    // Requests read once, each into its dataset, in as few calls to the server as its bounds
    // allow: what a screen or a report needs of one employee comes in one round trip. One debug
    // line for them all; an error in any passes to the caller.
    void LoadTogether(const QList<TRead>& reads, const QString& label) const;

    // A suffix that no other request of this run has, whichever module asks.
    static QString UniqueSuffix();
    static QString Suffixed(const QString& name) { return name + UniqueSuffix(); }

private:
    static QString ChannelOf(const TRequest& request);
    template <typename Work> void Timed(const QString& label, Work work) const;
    void Prepare(TClientDataSet& DataSet) const;
    void OpenOnProvider(TClientDataSet& DataSet, const TRequest& request) const;

    TdmZRMB& m_zrmb;
    const QObject* m_logSender;
};
