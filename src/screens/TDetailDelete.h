#pragma once

#include <QString>
#include <functional>

class TClientDataSet;

// The delete of a detail page's current row, saved at once by the page's own save. With [Message]
// RecordDeleted on it asks first: the delete question when nothing else is pending, the save
// question when other changes would be saved with it; No leaves everything as it is.
class TDetailDelete {
public:
    static QString Question() {
        return QStringLiteral(
            "You are about to delete a record.\r\nAre you sure you want to delete this record?");
    }

    // Whether the row was deleted (and the save run).
    static bool Run(TClientDataSet& DataSet, bool RecordDeleted, const std::function<void()>& Save);
};
