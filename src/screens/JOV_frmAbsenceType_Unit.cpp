/*
 * Dialog that sets the absence type and period on the current row of a caller's absence dataset,
 * using two lookup combos bound to it. Each pick in either combo posts the row at once if it is
 * being edited or inserted, and a type pick also re-checks whether OK may be pressed. Accepting is
 * refused while the row has no type. Both combos are detached from the dataset and from the module
 * lists in done and again in the destructor.
 */
#include "screens/JOV_frmAbsenceType_Unit.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "platform/data/TField.h"
#include "platform/ui/LookupCombo.h"
#include "screens/common/TAbsenceLists.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TJOV_frmAbsenceType::TJOV_frmAbsenceType(QWidget* Owner, TDM& DataModule, TClientDataSet& Absence)
    : QDialog(Owner), m_absence(Absence), dsAbsence(this, QStringLiteral("dsAbsence"), &Absence) {
    setObjectName(QStringLiteral("JOV_frmAbsenceType"));
    setWindowTitle(QStringLiteral("Input Type of Absence"));
    // Runs before the combos are pointed at the module's type and period lists below, so they show
    // the lists as read now.
    TAbsenceLists::Refresh(DataModule);

    auto* fields = new QFormLayout;
    dblcTransCode = new LookupCombo(QStringLiteral("TRANS_CODE"), this);
    dblcTransCode->setObjectName(QStringLiteral("dblcTransCode"));
    dblcTransCode->setToolTip(QStringLiteral("Absence Code"));
    dblcPeriod = new LookupCombo(QStringLiteral("PRD_CODE"), this);
    dblcPeriod->setObjectName(QStringLiteral("dblcPeriod"));
    dblcPeriod->setToolTip(QStringLiteral("Period"));
    dblcPeriod->setClearsOnDelete(true);
    for (LookupCombo* lookup : {dblcTransCode, dblcPeriod}) {
        lookup->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        lookup->setMinimumContentsLength(20);
        // Posting on each change stores the pick in the row at once; in any other state there is
        // no pending edit to post.
        connect(lookup, &LookupCombo::changed, this, [this] {
            TClientDataSet& list = m_absence;
            if (list.State() == dsEdit || list.State() == dsInsert)
                list.Post();
        });
    }
    fields->addRow(new QLabel(QStringLiteral("Absence Type"), this), dblcTransCode);
    fields->addRow(new QLabel(QStringLiteral("Period"), this), dblcPeriod);

    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);

    dblcTransCode->setListSource(&DataModule.dsTRANSCODE, QStringLiteral("TRANS_CODE"),
                                 QStringLiteral("DESCRIPT"));
    dblcPeriod->setListSource(&DataModule.dsPERIOD, QStringLiteral("PRD_CODE"),
                              QStringLiteral("PRD_DESC"));
    dblcTransCode->setDataSource(&dsAbsence);
    dblcPeriod->setDataSource(&dsAbsence);
    // Connected after the posting lambda above, so Qt runs it second and TypeChosen reads a type
    // that is already posted.
    connect(dblcTransCode, &LookupCombo::changed, this, &TJOV_frmAbsenceType::EnableOK);
    EnableOK();
}

// An absence without a type has no duration and lists as a blank row.
bool TJOV_frmAbsenceType::TypeChosen() const {
    const TClientDataSet& list = m_absence;
    // An inactive dataset yields null without looking up the field; a missing field, an empty list
    // or a null type all leave OK disabled.
    const TField* type = list.Active() ? list.FindField(QStringLiteral("TRANS_CODE")) : nullptr;
    return type && !list.IsEmpty() && !type->IsNull();
}

void TJOV_frmAbsenceType::EnableOK() {
    btnOK->setEnabled(TypeChosen());
}

TJOV_frmAbsenceType::~TJOV_frmAbsenceType() {
    Unbind();
}

void TJOV_frmAbsenceType::done(int result) {
    // Accept without a type is ignored and the dialog stays open; Cancel and any other result
    // always close it.
    if (result == QDialog::Accepted && !TypeChosen())
        return;
    // Detaching before closing stops the combos writing to or reading the caller's dataset once
    // the dialog is done.
    Unbind();
    QDialog::done(result);
}

void TJOV_frmAbsenceType::Unbind() {
    for (LookupCombo* lookup : {dblcTransCode, dblcPeriod}) {
        lookup->setDataSource(nullptr);
        lookup->setListSource(nullptr, QString(), QString());
    }
}
