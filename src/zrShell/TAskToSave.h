#pragma once

#include <QList>
#include <QString>
#include <functional>

class TClientDataSet;

// The question a screen asks before the user's pending changes would be lost ("Would you like to
// save changes?"), and what the answer does; what the program filled in by itself asks nothing. The
// first pending dataset is the record itself, saved by the record's own save (which decides itself
// whether the screen may reload); the others are its details, each saved on its own, in their
// order, when the record has no changes. No discards the changes of every pending dataset.
class TAskToSave {
public:
    // Who asks: each posts, asks and saves a little differently.
    enum class TCaller { Refresh, Insert, RowChange, Leave };

    struct TPending {
        TClientDataSet* DataSet;
        std::function<void()> Save; // the details' saves; the record's is SaveRecord
        // What the user typed that no row of the dataset holds (a password): a change of his,
        // saved with the dataset.
        std::function<bool()> Typed = {};
        // What No does to it, where cancelling its edit and changes at once would not do.
        std::function<void()> Discard = {};
    };

    // Answers whether the screen may reload afterwards.
    using TSaveRecord = std::function<bool()>;

    TAskToSave(QList<TPending> Pending, TSaveRecord SaveRecord);

    // Runs the protocol for the caller under the [Message] switches; MayReload is the screen's
    // flag before, the result its value after.
    bool Run(TCaller Caller, bool LeaveDetail, bool LeaveNode, bool MayReload) const;

    const QList<TPending>& Pending() const { return m_pending; }
    // What No does: every pending dataset drops its edit and its changes.
    void Discard() const;

    static QString Question() { return QStringLiteral("Would you like to save changes?"); }
    // The user changed the pending dataset or typed what it saves.
    static bool UserModified(const TPending& Pending);
    // The dataset holds changes not applied yet, and is being edited (an edit or an insert).
    static bool HasChanges(const TClientDataSet& DataSet);
    static bool IsEditing(const TClientDataSet& DataSet);

private:
    void PostAll() const;

    QList<TPending> m_pending;
    TSaveRecord m_saveRecord;
};
