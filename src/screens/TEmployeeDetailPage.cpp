/*
 * Holds the behaviour shared by the employee detail pages: a loaded flag around the subclass's
 * Load, toolbar and action helpers that commit the focused editor before an action runs, and a
 * date column helper. Free functions here post and apply a dataset's changes. Employee reads
 * EMP_HID from the current row of the data module's employee details dataset, and a page loads
 * only when that value is positive.
 */
#include "screens/TEmployeeDetailPage.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TField.h"
#include "platform/ui/EditorCommit.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QScopeGuard>
#include <QToolBar>

TEmployeeDetailPage::TEmployeeDetailPage(TDM& DataModule, QWidget* parent)
    : QWidget(parent), m_dm(DataModule) {}

void TEmployeeDetailPage::ShowDetail() {
    // When no employee is current, m_loaded stays false, so the next call tries to load again.
    if (m_loaded || Employee() <= 0)
        return;
    // Loaded also after a failure: the page is not read again until asked.
    const auto done = qScopeGuard([this] { m_loaded = true; });
    Load();
}

void TEmployeeDetailPage::Refresh() {
    // Unlike Reload, this loads even when the page is hidden.
    m_loaded = false;
    ShowDetail();
}

void TEmployeeDetailPage::Reload() {
    m_loaded = false;
    if (isVisible())
        ShowDetail();
}

int TEmployeeDetailPage::Employee() const {
    const TClientDataSet& employee = m_dm.cDS_Emp_Details;
    if (!employee.Active() || employee.IsEmpty())
        return 0;
    return employee.FieldByName(QStringLiteral("EMP_HID"))->AsInteger();
}

QToolBar* TEmployeeDetailPage::AddToolBar() {
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return bar;
}

QAction* TEmployeeDetailPage::AddAction(QToolBar* bar, const char* name, const QString& caption,
                                        const QString& hint, std::function<void()> run) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint.isEmpty() ? caption : hint);
    // The page's editor with the focus writes what the user typed first, as leaving it would.
    connect(action, &QAction::triggered, this, [this, run] {
        // Runs under the global guard, and run is skipped when commitFocused returns false.
        Guarded([&run] {
            if (EditorCommit::commitFocused())
                run();
        });
    });
    bar->addAction(action);
    return action;
}

GridColumn TEmployeeDetailPage::DateColumn(const char* field, const QString& caption) {
    GridColumn date(QString::fromLatin1(field), caption, GridColumnKind::DateTime);
    date.displayFormat = QStringLiteral("dd/mm/yyyy");
    // Wide enough for a date before any row shows one.
    date.width =
        QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("00/00/0000")) + 24;
    return date;
}

void TEmployeeDetailPage::Guarded(const std::function<void()>& work) {
    Globals->Guarded(this, work);
}

// An inactive dataset counts as having no pending changes.
bool HasPendingChanges(const TClientDataSet& DataSet) {
    return DataSet.Active() && DataSet.ChangeCount() > 0;
}

void PostEdit(TClientDataSet& DataSet) {
    if (DataSet.Active() && (DataSet.State() == dsEdit || DataSet.State() == dsInsert))
        DataSet.Post();
}

// Returns 0 without applying when nothing is pending after the post; otherwise it returns what
// Audit_ApplyUpdates gives for the dataset under Caption.
int SaveDetail(TDM& DataModule, TClientDataSet& DataSet, const QString& Caption) {
    PostEdit(DataSet);
    return HasPendingChanges(DataSet) ? DataModule.Audit_ApplyUpdates(&DataSet, 0, Caption) : 0;
}
