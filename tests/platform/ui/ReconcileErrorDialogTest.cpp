/*
 * Opens the reconcile-error dialog through QtDialogs over a FakeContent and drives it from inside
 * its modal loop. showAndDo queues the test body on a zero-delay timer, which fires once
 * reconcileError is running the dialog. The timer finds the dialog as the active modal widget and
 * runs the body, which ends by pressing OK or Cancel. FakeContent serves fixed titles, actions and
 * rows, and logs each rows() query in asked and each edit in edited, so tests can check what the
 * dialog asked for and wrote back.
 */
#include "platform/ui/ReconcileErrorDialog.h"
#include "Screenshot.h"
#include "platform/ui/QtDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Two fields; the value column (1) is editable under Correct.
class FakeContent : public ReconcileErrorContent {
public:
    QString formName() const override { return "ReconcileErrorForm"; }
    QString caption() const override { return "Update Error - cDS_Years"; }
    QString updateKindName() const override { return "Modified"; }
    QString errorText() const override { return "Refused\nJOV_YEARS"; }
    QStringList columnTitles() const override {
        return {"Field Name", "Modified Value", "Conflicting Value", "Original Value"};
    }
    QStringList actionNames() const override {
        return {"Skip", "Cancel", "Correct", "Refresh", "Merge"};
    }
    bool conflictsOnlyEnabled() const override { return true; }
    bool conflictsOnlyChecked() const override { return true; }
    bool changedOnlyEnabled() const override { return true; }
    // With conflictsOnly, the DESCRIPT row (field 1) stands alone; without it, YEAR_CODE (field 0)
    // goes first and moves DESCRIPT to row 1. The value shows <Unchanged> under Cancel and
    // otherwise the last edit, so a written-back edit reappears when the rows are rebuilt.
    QList<ReconcileErrorRow> rows(const QString& action, bool conflictsOnly, bool) const override {
        asked << action + (conflictsOnly ? "+conflicts" : "");
        QList<ReconcileErrorRow> out{
            {1, {"DESCRIPT", action == "Cancel" ? "<Unchanged>" : edit, "Theirs", "Old"}}};
        if (!conflictsOnly)
            out.prepend({0, {"YEAR_CODE", "5", "<Unchanged>", "5"}});
        return out;
    }
    bool isEditable(int column, const QString& action) const override {
        return column == 1 && action == "Correct";
    }
    void setEditValue(int fieldIndex, const QString& text) override {
        edited << QString::number(fieldIndex) + "=" + text;
        edit = text;
    }

    // Mutable because rows() is const but still records each query.
    mutable QStringList asked;
    QStringList edited;
    QString edit = "New";
};

template <typename Body> ReconcileErrorAnswer showAndDo(FakeContent& content, Body body) {
    // Captures by reference; reconcileError below runs the dialog's loop until it closes, so the
    // timer fires while content and body are still in scope.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ReconcileErrorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        body(*dialog);
    });
    QtDialogs dialogs;
    return dialogs.reconcileError(content);
}

// Finds an action's radio button inside ActionGroup by its caption, or returns null.
QRadioButton* radio(ReconcileErrorDialog& d, const QString& name) {
    for (auto* b : d.ActionGroup->findChildren<QRadioButton*>())
        if (b->text() == name)
            return b;
    return nullptr;
}

} // namespace

TEST(ReconcileErrorDialog, ShowsTheContentAndAnswersWithTheSelectedAction) {
    FakeContent content;
    const auto answer = showAndDo(content, [&](ReconcileErrorDialog& d) {
        EXPECT_EQ(d.objectName(), "ReconcileErrorForm");
        EXPECT_EQ(d.windowTitle(), "Update Error - cDS_Years");
        EXPECT_GE(d.width(), 527);
        EXPECT_GE(d.height(), 311);
        EXPECT_TRUE(d.ConflictsOnly->isChecked());
        ASSERT_EQ(d.UpdateData->columnCount(), 4);
        EXPECT_EQ(d.UpdateData->horizontalHeaderItem(2)->text(), "Conflicting Value");
        // The first rows come from the first action, Skip, with conflicts-only checked, so a
        // single row shows the edit value New and nothing is editable.
        ASSERT_EQ(d.UpdateData->rowCount(), 1);
        EXPECT_EQ(d.UpdateData->item(0, 1)->text(), "New");
        EXPECT_FALSE(d.UpdateData->item(0, 1)->flags() & Qt::ItemIsEditable);
        EXPECT_EQ(d.UpdateData->verticalHeader()->defaultSectionSize(),
                  d.UpdateData->fontMetrics().boundingRect("SWgjp").height() + 7);

        // Correct makes only column 1 editable. The edited text must reach setEditValue before
        // ConflictsOnly is unticked, because the rebuilt second row reads Fixed back from the
        // content.
        radio(d, "Correct")->click();
        EXPECT_TRUE(d.UpdateData->item(0, 1)->flags() & Qt::ItemIsEditable);
        EXPECT_FALSE(d.UpdateData->item(0, 2)->flags() & Qt::ItemIsEditable);
        d.UpdateData->item(0, 1)->setText("Fixed");
        d.ConflictsOnly->click();
        EXPECT_EQ(d.UpdateData->rowCount(), 2);
        EXPECT_EQ(d.UpdateData->item(1, 1)->text(), "Fixed");
        d.OKBtn->click();
    });
    EXPECT_TRUE(answer.accepted);
    EXPECT_EQ(answer.action, "Correct");
    EXPECT_EQ(content.edited, QStringList({"1=Fixed"}));
    // Skip+conflicts is the first rows() call: the first action, with conflicts-only checked.
    EXPECT_EQ(content.asked.first(), "Skip+conflicts");
}

TEST(ReconcileErrorDialog, CancelIsNotAnAcceptedAnswer) {
    FakeContent content;
    const auto answer = showAndDo(content, [&](ReconcileErrorDialog& d) {
        radio(d, "Merge")->click();
        d.CancelBtn->click();
    });
    // Cancel gives accepted false even after an action was chosen, and no edit is written.
    EXPECT_FALSE(answer.accepted);
    EXPECT_TRUE(content.edited.isEmpty());
}

TEST(ReconcileErrorDialog, EveryHeaderCaptionAndValueFitsAtOurFont) {
    FakeContent content;
    content.edit = "Leave year 2026/2027"; // wider than a column's default width
    showAndDo(content, [&](ReconcileErrorDialog& d) {
        // The size checks below hold for this font.
        EXPECT_EQ(QFontInfo(d.font()).family(), "DejaVu Sans");
        const QHeaderView* header = d.UpdateData->horizontalHeader();
        const QAbstractItemView* grid = d.UpdateData; // where the cells' size hint is public
        // Each column must fit its title, the header's own hint and its widest cell (here the long
        // edit value), and together the columns must fit the viewport without scrolling.
        for (int c = 0; c < d.UpdateData->columnCount(); ++c) {
            const QString title = d.UpdateData->horizontalHeaderItem(c)->text();
            EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(title))
                << title.toStdString();
            EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c)) << title.toStdString();
            EXPECT_GE(d.UpdateData->columnWidth(c), grid->sizeHintForColumn(c))
                << title.toStdString();
        }
        EXPECT_LE(header->length(), d.UpdateData->viewport()->width()) << "columns out of sight";
        EXPECT_FALSE(d.ErrorMsg->verticalScrollBar()->isVisible()) << "error lines out of sight";

        QList<QWidget*> captioned{d.Label1,        d.UpdateType,  d.Label3, d.ActionGroup,
                                  d.ConflictsOnly, d.ChangedOnly, d.OKBtn,  d.CancelBtn};
        for (QRadioButton* action : d.ActionGroup->findChildren<QRadioButton*>())
            captioned << action;
        for (QWidget* w : captioned) {
            // Labels and buttons carry text and the group box a title; joining both names each
            // widget in failure messages, whichever property it has.
            const QString text = w->property("text").toString() + w->property("title").toString();
            // Each captioned widget must be at least its size hint and lie wholly inside the
            // dialog.
            EXPECT_GE(w->width(), w->sizeHint().width()) << text.toStdString();
            EXPECT_GE(w->height(), w->sizeHint().height()) << text.toStdString();
            EXPECT_TRUE(d.rect().contains(QRect(w->mapTo(&d, QPoint()), w->size())))
                << text.toStdString();
        }
        saveScreenshot(d);
        d.CancelBtn->click();
    });
}
