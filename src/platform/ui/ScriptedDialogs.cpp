/*
 * Answers dialog calls without showing anything. Each request is appended to a list and answered
 * from a queue filled beforehand, with one queue per kind of dialog. When a queue is empty, a
 * fixed answer is used instead: the box's default answer for messages, a default-built answer for
 * save and print, and 0 for modal forms.
 */
#include "platform/ui/ScriptedDialogs.h"

#include <QObject>

DialogButton ScriptedDialogs::message(const MessageRequest& request) {
    m_asked.append(request);
    // A standing answer for the exact text wins over the queue and does not use up a queued
    // answer.
    if (const auto standing = m_standing.constFind(request.text); standing != m_standing.cend())
        return *standing;
    return m_script.isEmpty() ? defaultAnswer(request) : m_script.dequeue();
}

ReconcileErrorAnswer ScriptedDialogs::reconcileError(ReconcileErrorContent& content) {
    ReconcileErrorShown shown;
    shown.formName = content.formName();
    shown.caption = content.caption();
    shown.updateKindName = content.updateKindName();
    shown.errorText = content.errorText();
    shown.columnTitles = content.columnTitles();
    shown.actionNames = content.actionNames();
    shown.conflictsOnlyEnabled = content.conflictsOnlyEnabled();
    shown.conflictsOnlyChecked = content.conflictsOnlyChecked();
    shown.changedOnlyEnabled = content.changedOnlyEnabled();
    const QString first = shown.actionNames.value(0);
    // The recorded rows are those the form would first show: the first action, with conflicts-only
    // as it starts and the other filter off.
    const auto rows = content.rows(first, shown.conflictsOnlyChecked, false);
    for (const ReconcileErrorRow& row : rows)
        shown.rows.append(row.cells);
    m_reconcileShown.append(shown);

    // With no script queued, the default script accepts under the first action with no edits. An
    // empty action name also means the first action.
    const ReconcileErrorScript script =
        m_reconcileScript.isEmpty() ? ReconcileErrorScript{} : m_reconcileScript.dequeue();
    const QString action = script.action.isEmpty() ? first : script.action;
    // An edit targets each row, taken under the chosen action with no filtering, whose first cell
    // is the field's display name and which maps to a field (fieldIndex >= 0). The value is stored
    // only when the content reports an editable column for that action.
    for (const auto& [fieldName, text] : script.edits)
        for (const ReconcileErrorRow& row : content.rows(action, false, false))
            if (row.fieldIndex >= 0 && row.cells.value(0) == fieldName)
                for (int column = 1; column < row.cells.size(); ++column)
                    if (content.isEditable(column, action))
                        content.setEditValue(row.fieldIndex, text);
    return {script.accept, action};
}

FileSaveAnswer ScriptedDialogs::saveFileName(const FileSaveRequest& request) {
    m_saveAsked.append(request);
    return m_saveScript.isEmpty() ? FileSaveAnswer{} : m_saveScript.dequeue();
}

int ScriptedDialogs::showModal(QObject& form) {
    m_modalsShown.append(form.objectName());
    // Without a queued handler, the form counts as rejected with 0.
    return m_modalScript.isEmpty() ? 0 : m_modalScript.dequeue()(form);
}

PrintAnswer ScriptedDialogs::printDialog(const PrintRequest& request) {
    m_printAsked.append(request);
    return m_printScript.isEmpty() ? PrintAnswer{} : m_printScript.dequeue();
}
