#pragma once

#include "platform/ui/Dialogs.h"

#include <QHash>
#include <QQueue>
#include <functional>

// Test stand-in: records every box and answers from a script, then with each box's default.
class ScriptedDialogs : public Dialogs {
public:
    DialogButton message(const MessageRequest& request) override;

    // The update-error dialog as it first showed, and the script that answers it: edits typed into
    // the value column (by field display name) under the chosen action, then OK or Cancel.
    struct ReconcileErrorShown {
        QString formName;
        QString caption;
        QString updateKindName;
        QString errorText;
        QStringList columnTitles;
        QStringList actionNames;
        bool conflictsOnlyEnabled = false;
        bool conflictsOnlyChecked = false;
        bool changedOnlyEnabled = false;
        QList<QStringList> rows; // with the first action and the boxes as they start
    };
    struct ReconcileErrorScript {
        QString action; // empty: the first
        QList<QPair<QString, QString>> edits;
        bool accept = true;
    };
    ReconcileErrorAnswer reconcileError(ReconcileErrorContent& content) override;
    void answerReconcileErrorNext(const ReconcileErrorScript& script) {
        m_reconcileScript.enqueue(script);
    }
    const QList<ReconcileErrorShown>& reconcileErrorsShown() const { return m_reconcileShown; }

    // Save questions are answered from their own script, then cancelled.
    FileSaveAnswer saveFileName(const FileSaveRequest& request) override;
    void answerSaveFileNext(const FileSaveAnswer& answer) { m_saveScript.enqueue(answer); }
    const QList<FileSaveRequest>& saveFilesAsked() const { return m_saveAsked; }

    // Print dialogs are answered from their own script, then cancelled.
    PrintAnswer printDialog(const PrintRequest& request) override;
    void answerPrintNext(const PrintAnswer& answer) { m_printScript.enqueue(answer); }
    const QList<PrintRequest>& printsAsked() const { return m_printAsked; }

    // Modal forms are not shown: each is named in modalsShown() and handed to the next handler,
    // which may look at it (showing it itself) and returns its result; without one, rejected.
    using ModalHandler = std::function<int(QObject& form)>;
    int showModal(QObject& form) override;
    void answerModalNext(ModalHandler handler) { m_modalScript.enqueue(std::move(handler)); }
    const QStringList& modalsShown() const { return m_modalsShown; }

    void beep() override { ++m_beeps; }
    int beeps() const { return m_beeps; }

    void answerNext(DialogButton button) { m_script.enqueue(button); }
    // The question with this text is answered `button` whenever it comes, ahead of the script.
    void answerAlways(const QString& text, DialogButton button) { m_standing[text] = button; }
    const QList<MessageRequest>& asked() const { return m_asked; }
    void clear() {
        m_asked.clear();
        m_script.clear();
        m_standing.clear();
        m_reconcileScript.clear();
        m_reconcileShown.clear();
        m_saveScript.clear();
        m_printScript.clear();
        m_printAsked.clear();
        m_saveAsked.clear();
        m_modalScript.clear();
        m_modalsShown.clear();
        m_beeps = 0;
    }

private:
    QQueue<DialogButton> m_script;
    QHash<QString, DialogButton> m_standing;
    QList<MessageRequest> m_asked;
    QQueue<ReconcileErrorScript> m_reconcileScript;
    QList<ReconcileErrorShown> m_reconcileShown;
    QQueue<FileSaveAnswer> m_saveScript;
    QList<FileSaveRequest> m_saveAsked;
    QQueue<ModalHandler> m_modalScript;
    QStringList m_modalsShown;
    int m_beeps = 0;
    QQueue<PrintAnswer> m_printScript;
    QList<PrintRequest> m_printAsked;
};
