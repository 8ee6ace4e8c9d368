/*
 * Edits the organisation's absence notice texts held in cDS_EMAIL_FORMAT, one field at a time in a
 * data-aware memo, beside a read-only grid of the placeholder fields from cDS_EMFIELD. The format
 * combo changes only which field the memo edits. Refresh_ALLExecute unbinds, fetches both sets for
 * AbsenceModule and binds them again, and BindSources also installs the OnNewRecord handler that
 * UnbindSources removes. SaveExecute posts the memo's edit and applies the changes through the
 * audited apply, the same path the ask-to-save check uses.
 */
#include "admin/JOV_frmParams_Email_Format_Unit.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TDataSource.h"
#include "platform/data/TField.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/HourGlass.h"
#include "zrShell/TAskToSave.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// The order matches cbFormat's items: index 0 is REQFORMAT for " Absence Request", 1 is ACCFORMAT
// for accepted and 2 is REFFORMAT for rejected.
const QString kFormatFields[] = {QStringLiteral("REQFORMAT"), QStringLiteral("ACCFORMAT"),
                                 QStringLiteral("REFFORMAT")};

} // namespace

TJOV_frmParams_Email_Format::TJOV_frmParams_Email_Format(QWidget* Owner, const QString& Arguments,
                                                         TDM& DataModule)
    : TSetupScreen(Owner, Arguments, DataModule), m_fields(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("JOV_frmParams_Email_Format"));
    setWindowTitle(QStringLiteral("E-mail Formats"));
    dsEMAIL_FORMAT = new TDataSource(this, QStringLiteral("dsEMAIL_FORMAT"));
    dsEMFIELD = new TDataSource(this, QStringLiteral("dsEMFIELD"));
    auto* body = new QVBoxLayout(this);
    auto* choices = new QHBoxLayout;
    cbFormat = new QComboBox(this);
    cbFormat->setObjectName(QStringLiteral("cbFormat"));
    cbFormat->addItems({QStringLiteral(" Absence Request"), QStringLiteral(" Accepted Absences"),
                        QStringLiteral(" Rejected Absences")});
    cbModule = new QComboBox(this);
    cbModule->setObjectName(QStringLiteral("cbModule"));
    cbModule->addItem(QStringLiteral(" Absences"));
    choices->addWidget(new QLabel(QStringLiteral("Format "), this));
    choices->addWidget(cbFormat);
    choices->addWidget(new QLabel(QStringLiteral("Module "), this));
    choices->addWidget(cbModule);
    choices->addStretch();
    body->addLayout(choices);

    Splitter = new QSplitter(Qt::Horizontal, this);
    cxGrid_Fields = new Grid(Splitter);
    cxGrid_Fields->setObjectName(QStringLiteral("cxGrid_Fields"));
    GridView fields(QStringLiteral("cxGrid_FieldsDBTableView1"));
    fields.readOnly = true;
    fields.columns << GridColumn(QStringLiteral("DESCRIPT"), QStringLiteral("Available Fields"));
    cxGrid_Fields->addView(std::move(fields));
    cxGrid_Fields->setModel(m_fields);
    // The memo starts on the first field, which matches the combo's initial item.
    memFormat = new DBMemo(kFormatFields[0], Splitter);
    memFormat->setObjectName(QStringLiteral("memFormat"));
    memFormat->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Splitter->addWidget(cxGrid_Fields);
    Splitter->addWidget(memFormat);
    // The memo takes the width the splitter gains; the fields list keeps its own.
    Splitter->setStretchFactor(1, 1);
    body->addWidget(Splitter, 1);

    // Both combos re-apply the chosen format. cbModule has a single item, so choosing it shows the
    // current format again.
    for (QComboBox* combo : {cbFormat, cbModule})
        connect(combo, &QComboBox::activated, this, [this] { FormatChosen(); });
    Refresh_ALL = BarButton(
        "Refresh_ALL", QStringLiteral("&Refresh"), [this] { Refresh_ALLExecute(); },
        QKeySequence(Qt::Key_F5));
    Save = BarButton("Save", QStringLiteral("Save"), [this] { SaveExecute(); });
    // Print gets an empty handler, so it only carries the Alt+P shortcut.
    Print = BarButton("Print", QStringLiteral("&Print"), {}, QKeySequence(Qt::ALT | Qt::Key_P));
}

TJOV_frmParams_Email_Format::~TJOV_frmParams_Email_Format() {
    UnbindSources();
}

void TJOV_frmParams_Email_Format::FormShow() {
    HourGlass hourglass;
    Refresh_ALLExecute();
}

// Clearing OnNewRecord means the shared data set no longer calls into this screen after it has
// unbound or been destroyed.
void TJOV_frmParams_Email_Format::UnbindSources() {
    m_fields->setDataSet(nullptr);
    memFormat->setDataSource(nullptr);
    dsEMAIL_FORMAT->setDataSet(nullptr);
    dsEMFIELD->setDataSet(nullptr);
    m_dm.cDS_EMAIL_FORMAT.OnNewRecord = nullptr;
}

void TJOV_frmParams_Email_Format::BindSources() {
    TClientDataSet& formats = m_dm.cDS_EMAIL_FORMAT;
    // Typing into an empty memo starts the organisation's default row.
    formats.OnNewRecord = [this](TClientDataSet& DataSet) {
        // The new row gets its key from the named generator and is tied to AbsenceModule through
        // LICENCE_CODE.
        m_dm.NewRecord(&DataSet, QStringLiteral("EMAIL_FORMAT_CODE"),
                       QStringLiteral("JOV_EMAIL_FORMAT_G_NEW_REC"));
        DataSet.FieldByName(QStringLiteral("LICENCE_CODE"))->setAsInteger(AbsenceModule);
    };
    // The placeholder list is sorted by description before it is attached, so the grid shows it
    // sorted from the start.
    m_dm.cDS_EMFIELD.setIndexFieldNames(QStringLiteral("DESCRIPT"));
    dsEMFIELD->setDataSet(&m_dm.cDS_EMFIELD);
    dsEMAIL_FORMAT->setDataSet(&formats);
    m_fields->setDataSet(&m_dm.cDS_EMFIELD);
    memFormat->setDataSource(dsEMAIL_FORMAT);
}

void TJOV_frmParams_Email_Format::Refresh_ALLExecute() {
    HourGlass hourglass;
    UnbindSources();
    m_dm.Get_EMFIELD(AbsenceModule);
    m_dm.Get_Setup_EmailFormat(AbsenceModule);
    BindSources();
}

void TJOV_frmParams_Email_Format::FormatChosen() {
    // The index is kept to 0–2. For example, -1 (no current item) selects REQFORMAT, so it always
    // falls within kFormatFields.
    const int index = std::clamp(cbFormat->currentIndex(), 0, 2);
    memFormat->setFieldName(kFormatFields[index]);
}

void TJOV_frmParams_Email_Format::SaveExecute() {
    TClientDataSet& formats = m_dm.cDS_EMAIL_FORMAT;
    // Without this post, a memo edit still open would not count as a change and would not be
    // applied.
    PostIfEditing(formats);
    if (HasChanges(formats))
        m_dm.Audit_ApplyUpdates(&formats, 0, QStringLiteral("Email format"));
}

// Only the format texts are watched; the placeholder list is read-only.
QList<TAskToSave::TPending> TJOV_frmParams_Email_Format::PendingChanges() const {
    return {{&m_dm.cDS_EMAIL_FORMAT, {}}};
}

// Reports true once SaveExecute has run, whatever the apply returned.
bool TJOV_frmParams_Email_Format::SaveChanges() {
    SaveExecute();
    return true;
}

// Leaving is always allowed once the sources are unbound.
bool TJOV_frmParams_Email_Format::MayLeave() {
    UnbindSources();
    return true;
}
