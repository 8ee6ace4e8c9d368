/*
 * Decides what happens to a screen's pending changes before a refresh, insert, row change or
 * leave. Run first posts open edits where the caller needs it. It asks only when the switches call
 * for it and the user changed something. No discards everything. Yes saves either the record,
 * through the screen's save, or else each detail holding changes.
 */
#include "zrShell/TAskToSave.h"

#include "platform/data/TClientDataSet.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>

TAskToSave::TAskToSave(QList<TPending> Pending, TSaveRecord SaveRecord)
    : m_pending(std::move(Pending)), m_saveRecord(std::move(SaveRecord)) {}

bool TAskToSave::HasChanges(const TClientDataSet& DataSet) {
    return DataSet.Active() && DataSet.ChangeCount() > 0;
}

bool TAskToSave::IsEditing(const TClientDataSet& DataSet) {
    return DataSet.Active() && (DataSet.State() == dsEdit || DataSet.State() == dsInsert);
}

bool TAskToSave::UserModified(const TPending& Pending) {
    return (Pending.DataSet && Pending.DataSet->Active() && Pending.DataSet->UserModified()) ||
           (Pending.Typed && Pending.Typed());
}

namespace {
// Changes to save: what the dataset holds, or what was typed beside it.
bool holdsChanges(const TAskToSave::TPending& Pending) {
    return TAskToSave::HasChanges(*Pending.DataSet) || (Pending.Typed && Pending.Typed());
}
} // namespace

void TAskToSave::PostAll() const {
    for (const TPending& pending : m_pending)
        if (IsEditing(*pending.DataSet))
            pending.DataSet->Post();
}

void TAskToSave::Discard() const {
    for (const TPending& pending : m_pending) {
        if (pending.Discard) {
            pending.Discard();
            continue;
        }
        TClientDataSet& dataSet = *pending.DataSet;
        if (IsEditing(dataSet))
            dataSet.Cancel();
        if (HasChanges(dataSet))
            dataSet.CancelUpdates();
    }
}

bool TAskToSave::Run(TCaller Caller, bool LeaveDetail, bool LeaveNode, bool MayReload) const {
    // Posting first turns an open edit into a change, so the checks below see it.
    if (Caller == TCaller::Refresh || Caller == TCaller::RowChange)
        PostAll();
    // For example, an Insert with LeaveDetail false returns true at once, without asking.
    const bool asks = Caller == TCaller::Leave ? LeaveNode || LeaveDetail : LeaveDetail;
    // Only a change of the user's is asked about (an edit not posted yet included); what the
    // program filled in by itself is none.
    const bool pending = std::any_of(m_pending.begin(), m_pending.end(), &UserModified);
    if (!asks || !pending)
        return true;
    if (Dialogs::messageDlg(Question(), DialogKind::Confirmation,
                            DialogButton::Yes | DialogButton::No) != DialogButton::Yes) {
        Discard();
        // After No, the screen may always reload.
        return true;
    }
    const TPending& record = m_pending.first();
    // On Leave, an unposted edit of the record is also saved by the record's save, even with
    // nothing applied yet.
    if (holdsChanges(record) || (Caller == TCaller::Leave && IsEditing(*record.DataSet)))
        return m_saveRecord();
    for (const TPending& detail : m_pending.mid(1))
        if (holdsChanges(detail))
            detail.Save();
    // Saving details leaves the screen's reload flag as it was.
    return MayReload;
}
