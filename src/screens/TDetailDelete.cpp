/*
 * Deletes the current detail row and runs the page's save right after, asking the user first when
 * RecordDeleted is set.
 */
#include "screens/TDetailDelete.h"

#include "platform/data/TClientDataSet.h"
#include "platform/ui/Dialogs.h"
#include "zrShell/TAskToSave.h"

bool TDetailDelete::Run(TClientDataSet& DataSet, bool RecordDeleted,
                        const std::function<void()>& Save) {
    if (!DataSet.Active())
        return false;
    // An edit still open is a pending change like the others.
    if (DataSet.State() == dsEdit || DataSet.State() == dsInsert)
        DataSet.Post();
    // This is checked after the post, so a row that was only just inserted and posted still counts
    // as a row to delete.
    if (DataSet.IsEmpty())
        return false;
    if (RecordDeleted) {
        // ChangeCount is read after the post, so an edit that was just posted already counts as
        // pending and brings up the save question.
        const QString question = DataSet.ChangeCount() > 0 ? TAskToSave::Question() : Question();
        if (Dialogs::messageDlg(question, DialogKind::Confirmation,
                                DialogButton::Yes | DialogButton::No) != DialogButton::Yes)
            return false;
    }
    DataSet.Delete();
    Save();
    return true;
}
