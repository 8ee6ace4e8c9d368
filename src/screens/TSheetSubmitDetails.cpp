/*
 * Builds the read-only submit details box of the sheet views as a form: a wrapped notes label,
 * then the submitted row and the decided row. Each value is a DBLabel bound to the given
 * submission source.
 */
#include "screens/TSheetSubmitDetails.h"

#include "platform/ui/DBLabel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

TSheetSubmitDetails::TSheetSubmitDetails(TDataSource* Submission, QWidget* parent)
    : QGroupBox(QStringLiteral("Submit Details :"), parent) {
    setObjectName(QStringLiteral("GB_Submit"));
    const auto bound = [this, Submission](const char* field, const char* name) {
        auto* label = new DBLabel(QString::fromLatin1(field), this);
        label->setObjectName(QString::fromLatin1(name));
        label->setDataSource(Submission);
        return label;
    };
    auto* layout = new QFormLayout(this);
    subNotes = bound("NOTES", "subNotes");
    // Wrapping lets long notes make the row taller rather than the dialog wider.
    subNotes->setWordWrap(true);
    layout->addRow(QStringLiteral("Notes :"), subNotes);
    // Each pair shows the date first and then the name, with a trailing stretch that keeps both
    // left-aligned.
    const auto byAndOn = [&](DBLabel* date, DBLabel* by) {
        auto* row = new QHBoxLayout;
        row->addWidget(date);
        row->addWidget(by);
        row->addStretch();
        return row;
    };
    submitted_date = bound("SUBMITTED_DATE", "submitted_date");
    submitted_by = bound("SUBMITTED_BY", "submitted_by");
    layout->addRow(QStringLiteral("Week Submitted by :"), byAndOn(submitted_date, submitted_by));
    approved_date = bound("APPROVED_DATE", "approved_date");
    approved_by = bound("APPROVED_BY", "approved_by");
    // It starts with the approved text and uses the same object name, lbA_R, as the submit box's
    // caption.
    lbA_R = new QLabel(QStringLiteral("Week Approved by :"), this);
    lbA_R->setObjectName(QStringLiteral("lbA_R"));
    layout->addRow(lbA_R, byAndOn(approved_date, approved_by));
}
