#pragma once

#include "platform/data/DataSetTypes.h"
#include "platform/data/TFieldDef.h"
#include "platform/data/TRecordStore.h"

#include <QList>
#include <vector>

class TClientDataSet;

// The rows a dataset and its cloned cursors share: every record version, the natural order of the
// rows, and the change log. A changed row keeps its before-image in a record of its own.
class TRecordSet {
public:
    TFieldDefs fieldDefs;          // the data columns: the first columns of `store`
    TRecordStore store;            // data columns, then the columns of calculated fields
    std::vector<quint8> status;    // TUpdateStatus per record
    std::vector<qint32> origin;    // the before-image of a changed record, -1 when none
    std::vector<quint8> logged;    // the record's change is in the change log
    std::vector<quint8> byUser;    // the user made the change, not the program by itself
    std::vector<qint32> order;     // rows in natural order, deleted ones included
    std::vector<qint32> changeLog; // changed rows, in the order of their first change
    QList<TClientDataSet*> cursors;

    int dataColumnCount() const { return int(fieldDefs.size()); }
    // Makes room for the meta data of records added to the store.
    void syncMeta();
    int newRecord();
    void removeFromOrder(int record);
    // Gives the record its status and puts it in the change log once.
    void logChange(int record, TUpdateStatus status);
    void removeFromLog(int record);
    // Forgets the record's change, putting its before-image back.
    void revert(int record);
    // Takes the record's change as the data it was fetched with.
    void accept(int record);
    bool isLogged(int record) const { return logged[size_t(record)] != 0; }
    // A change in the log is the user's.
    bool holdsUserChanges() const;
    TUpdateStatus statusOf(int record) const { return TUpdateStatus(status[size_t(record)]); }
};
