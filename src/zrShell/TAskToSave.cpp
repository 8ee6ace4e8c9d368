#include "TAskToSave.h"

#include "Dialogs.h"
#include "TClientDataSet.h"

#include <algorithm>

TAskToSave::TAskToSave(QList<TPending> Pending, TSaveRecord SaveRecord)
    : m_pending(std::move(Pending)), m_saveRecord(std::move(SaveRecord)) {}

bool TAskToSave::HasChanges(const TClientDataSet& DataSet) {
    return DataSet.Active() && DataSet.ChangeCount() > 0;
}

bool TAskToSave::IsEditing(const TClientDataSet& DataSet) {
    return DataSet.Active() && (DataSet.State() == dsEdit || DataSet.State() == dsInsert);
}

void TAskToSave::PostAll() const {
    for (const TPending& pending : m_pending)
        if (IsEditing(*pending.DataSet))
            pending.DataSet->Post();
}

void TAskToSave::Discard() const {
    for (const TPending& pending : m_pending) {
        TClientDataSet& dataSet = *pending.DataSet;
        if (IsEditing(dataSet))
            dataSet.Cancel();
        if (HasChanges(dataSet))
            dataSet.CancelUpdates();
    }
}

bool TAskToSave::Run(TCaller Caller, bool LeaveDetail, bool LeaveNode, bool MayReload) const {
    if (Caller == TCaller::Refresh || Caller == TCaller::RowChange)
        PostAll();
    const bool asks = Caller == TCaller::Leave ? LeaveNode || LeaveDetail : LeaveDetail;
    // Only a change of the user's is asked about (an edit not posted yet included); what the
    // program filled in by itself is none.
    const bool pending = std::any_of(m_pending.begin(), m_pending.end(), [](const TPending& p) {
        return p.DataSet->Active() && p.DataSet->UserModified();
    });
    if (!asks || !pending)
        return true;
    if (Dialogs::messageDlg(Question(), DialogKind::Confirmation,
                            DialogButton::Yes | DialogButton::No) != DialogButton::Yes) {
        Discard();
        return true;
    }
    const TClientDataSet& record = *m_pending.first().DataSet;
    if (HasChanges(record) || (Caller == TCaller::Leave && IsEditing(record)))
        return m_saveRecord();
    for (const TPending& detail : m_pending.mid(1))
        if (HasChanges(*detail.DataSet))
            detail.Save();
    return MayReload;
}
