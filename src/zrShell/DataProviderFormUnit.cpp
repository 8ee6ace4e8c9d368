/*
 * Edits one data provider definition and shows what it returns. The definition is a single row of
 * five string fields in an in-memory data set, edited through the inspector and mirrored in the
 * memo for the focused row. Opening the QuickView tab runs the definition: as a script through
 * TzrCOMProvider when the module name equals DirectComModule, otherwise through the module's
 * RequestProvider. The result is shown in a grid that is rebuilt for each run. Changes to it can
 * be applied back, and it can be exported. m_page, m_memoRow, m_shown and the two result owners
 * carry the state between these steps.
 */
#include "zrShell/DataProviderFormUnit.h"

#include "framework/server/TClientDatasetEvents.h"
#include "framework/server/zrTransport.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/COM_zrShell.h"
#include "framework/settings/LogSender.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataSource.h"
#include "platform/data/TField.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EditorCommit.h"
#include "platform/ui/Grid.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Inspector.h"
#include "platform/ui/WindowPlacement.h"
#include "zrShell/ParamDLGUnit.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The five fields of the definition row; the inspector adds its rows in this same order.
const QString kName = QStringLiteral("NAME");
const QString kModuleName = QStringLiteral("MODULENAME");
const QString kChannelName = QStringLiteral("CHANNELNAME");
const QString kChannelRelName = QStringLiteral("CHANNELRELNAME");
const QString kChannelCommand = QStringLiteral("CHANNELCOMMAND");
const QString kDesignCommand =
    QStringLiteral("select TRANs_HID,TAKEN from JOV_TRANSACT WHERE TRANS_HID=416");

// The ":name" parameters a script reads, each once, in their order.
QStringList scriptParameters(const QString& script) {
    static const QRegularExpression parameter(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    QStringList names;
    // The match ignores letter case and keeps the first spelling, so ":Emp" and ":emp" give one
    // parameter "Emp".
    for (const auto& match : parameter.globalMatch(script))
        if (!names.contains(match.captured(1), Qt::CaseInsensitive))
            names << match.captured(1);
    return names;
}

// The field type a simple script result maps to; none for lists, objects and the like.
std::optional<TFieldType> simpleType(const QVariant& value) {
    // QDate is widened to ftDateTime; any other type, such as a list, map or byte array, gives
    // nullopt and is read as a packed data set.
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
        return ftInteger;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return ftLargeint;
    case QMetaType::Double:
        return ftFloat;
    case QMetaType::Bool:
        return ftBoolean;
    case QMetaType::QString:
        return ftString;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return ftDateTime;
    default:
        return std::nullopt;
    }
}

} // namespace

TDataProviderForm::TDataProviderForm(QWidget* Owner, TdmZRMB& Module)
    : QDialog(Owner), m_module(Module),
      m_definition(std::make_unique<TClientDataSet>(nullptr, QStringLiteral("cdsDefinition"))),
      m_resultModel(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("DataProviderForm"));
    setWindowTitle(QStringLiteral("Form"));
    // Four string fields of 255 characters and a memo for the command.
    TFieldDefs defs;
    for (const QString& name : {kName, kModuleName, kChannelName, kChannelRelName})
        defs.append({name, ftString, 255});
    defs.append({kChannelCommand, ftMemo, 0});
    m_definition->FieldDefs() = defs;
    m_definition->CreateDataSet();
    // The single row that Definition and SetDefinition always work on.
    m_definition->Append();
    const std::pair<QString, QString> defaults[] = {{kName, QStringLiteral("test_sql")},
                                                    {kModuleName, QStringLiteral("zrRelation")},
                                                    {kChannelName, QStringLiteral("dbJOV_NCHD")},
                                                    {kChannelRelName, QStringLiteral("rel_test_")},
                                                    {kChannelCommand, kDesignCommand}};
    for (const auto& [field, value] : defaults)
        m_definition->FieldByName(field)->setAsString(value);
    m_definition->Post();
    dsDataProviders = new TDataSource(this, QStringLiteral("dsDataProviders"), m_definition.get());
    // Both sources start disabled; the Refresh_ALLExecute call at the end of the constructor turns
    // on the definition source.
    dsDataProviders->setEnabled(false);
    dsResult = new TDataSource(this, QStringLiteral("dsResult"));
    dsResult->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    BuildMenu(*layout);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    MainPageControl = new QTabWidget(splitter);
    MainPageControl->setObjectName(QStringLiteral("MainPageControl"));
    // The tab index is cast straight to Page, so the tabs must stay added Source first and
    // QuickView second.
    MainPageControl->setTabPosition(QTabWidget::South);
    auto* source = new QWidget(MainPageControl);
    source->setObjectName(QStringLiteral("SourcePage"));
    auto* sourceLayout = new QVBoxLayout(source);
    MemoEdit = new QPlainTextEdit(kDesignCommand, source);
    MemoEdit->setObjectName(QStringLiteral("MemoEdit"));
    StatusBar = new QStatusBar(source);
    StatusBar->showMessage(kChannelCommand);
    sourceLayout->addWidget(MemoEdit, 1);
    sourceLayout->addWidget(StatusBar);
    auto* quickView = new QWidget(MainPageControl);
    quickView->setObjectName(QStringLiteral("QuickViewPage"));
    auto* quickLayout = new QVBoxLayout(quickView);
    cxResultGrid = new Grid(quickView);
    cxResultGrid->setObjectName(QStringLiteral("cxResultGrid"));
    // A placeholder grid; ShowResult swaps in a new one for each result.
    cxResultGrid->addView(GridView(QStringLiteral("cxResultTV")));
    cxResultGrid->setModel(m_resultModel);
    ResultNavigator = new DBNavigator(quickView);
    ResultNavigator->setObjectName(QStringLiteral("ResultNavigator"));
    ResultNavigator->setDataSource(dsResult);
    quickLayout->addWidget(cxResultGrid, 1);
    quickLayout->addWidget(ResultNavigator);
    MainPageControl->addTab(source, QStringLiteral("Source"));
    MainPageControl->addTab(quickView, QStringLiteral("QuickView"));

    dxInspector = new Inspector(splitter);
    dxInspector->setObjectName(QStringLiteral("dxInspector"));
    for (const QString& name : {kName, kModuleName, kChannelName, kChannelRelName, kChannelCommand})
        dxInspector->addRow(name, InspectorRowKind::Plain).setCaption(name);
    dxInspector->setDataSource(dsDataProviders);
    splitter->addWidget(MainPageControl);
    splitter->addWidget(dxInspector);
    splitter->setStretchFactor(0, 1);
    layout->addWidget(splitter);

    // Edits typed for the row that loses focus are stored first, then the memo loads the new row
    // with signals blocked and the modified flag cleared, so only later typing counts as an edit.
    connect(dxInspector, &Inspector::focusedRowChanged, this, [this] {
        StoreMemo();
        const InspectorRow* row = dxInspector->focusedRow();
        // With no row focused, m_memoRow is -1 and StoreMemo does nothing.
        m_memoRow = row ? row->index() : -1;
        if (row) {
            const QSignalBlocker blocker(MemoEdit);
            MemoEdit->setPlainText(row->text());
            MemoEdit->document()->setModified(false);
        }
    });
    connect(MainPageControl, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == m_page)
            return;
        // When ShowPage refuses (a failed run or cancelled parameters), the previous tab is
        // restored with signals blocked so this handler does not run again.
        if (!ShowPage(Page(page))) {
            const QSignalBlocker blocker(MainPageControl);
            MainPageControl->setCurrentIndex(m_page);
        }
    });
    Refresh_ALL = new QAction(QStringLiteral("Refresh_ALL"), this);
    Refresh_ALL->setObjectName(QStringLiteral("Refresh_ALL"));
    connect(Refresh_ALL, &QAction::triggered, this, [this] { Refresh_ALLExecute(); });
    addAction(Refresh_ALL);
    Refresh_ALLExecute();
    // Row 4 is CHANNELCOMMAND, so the memo opens on the command.
    dxInspector->setFocusedRow(4);
    // The dialog opens at least 760 by 480 pixels.
    resize(sizeHint().expandedTo(QSize(760, 480)));
}

int TDataProviderForm::Execute(QWidget* Owner, TdmZRMB& Module) {
    TDataProviderForm form(Owner, Module);
    return Dialogs::modal(form);
}

void TDataProviderForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show started by the program centres the dialog, not one the window system sends.
    if (!event->spontaneous())
        centreOnScreen(*this);
}

void TDataProviderForm::Refresh_ALLExecute() {
    HourGlass hourglass;
    // Switching the source off and on again makes the bound controls read the row again.
    dsDataProviders->setEnabled(false);
    dsDataProviders->setEnabled(true);
}

void TDataProviderForm::BuildMenu(QVBoxLayout& layout) {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("SystemBar"));
    // Every menu command goes through Guard.
    QAction* save =
        bar->addAction(QStringLiteral("&Save"), this, [this] { Guard([this] { dxSaveClick(); }); });
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    bar->addAction(QStringLiteral("A&pply"), this, [this] { Guard([this] { ApplyClick(); }); });
    QMenu* results = bar->addMenu(QStringLiteral("Save Result"));
    const std::pair<const char*, GridExportFormat> items[] = {
        {"&Excel File...", GridExportFormat::Excel},
        {"&HTML File...", GridExportFormat::Html},
        {"&XML File", GridExportFormat::Xml},
        {"Text File...", GridExportFormat::Text},
        {"ClientDataset File...", GridExportFormat::DataSet}};
    for (const auto& [caption, format] : items)
        results->addAction(QString::fromLatin1(caption), this, [this, format = format] {
            Guard([this, format] { SaveResult(format); });
        });
    layout.setMenuBar(bar);
}

void TDataProviderForm::Guard(const std::function<void()>& work) {
    // A menu takes no focus: the editor that has it writes what the user typed first.
    Globals->Guarded(LogSender(this), [&work] {
        // The work runs only if the focused editor commits its value.
        if (EditorCommit::commitFocused())
            work();
    });
}

TDataProviderForm::~TDataProviderForm() {
    // m_definition is a member, so it is destroyed before QDialog deletes the child inspector; the
    // inspector is therefore unbound first, after the provider result has been handed back to the
    // module.
    ReleaseResult();
    dxInspector->setDataSource(nullptr);
}

QString TDataProviderForm::Definition(const QString& FieldName) const {
    return m_definition->FieldByName(FieldName)->AsString();
}

void TDataProviderForm::SetDefinition(const QString& FieldName, const QString& Value) {
    m_definition->Edit();
    m_definition->FieldByName(FieldName)->setAsString(Value);
    m_definition->Post();
    // If the memo is showing this field, it is reloaded with the modified flag cleared so the same
    // value is not written back later.
    if (m_memoRow >= 0 && dxInspector->row(m_memoRow).fieldName() == FieldName) {
        const QSignalBlocker blocker(MemoEdit);
        MemoEdit->setPlainText(Value);
        MemoEdit->document()->setModified(false);
    }
}

void TDataProviderForm::StoreMemo() {
    // Only what the user typed into the memo: the row's own editor may have changed the field
    // since the memo showed it.
    if (m_memoRow < 0 || !MemoEdit->document()->isModified())
        return;
    MemoEdit->document()->setModified(false);
    const QString field = dxInspector->row(m_memoRow).fieldName();
    // Unchanged text writes nothing, so the row is not put into editing.
    if (Definition(field) != MemoEdit->toPlainText())
        SetDefinition(field, MemoEdit->toPlainText());
}

bool TDataProviderForm::ShowPage(Page page) {
    if (page == m_page)
        return true;
    // Entering QuickView saves the memo and runs the definition; leaving it releases the result.
    // On failure m_page keeps its old value.
    if (page == QuickViewPage) {
        StoreMemo();
        if (!RunDefinition())
            return false;
    } else {
        ReleaseResult();
    }
    m_page = page;
    const QSignalBlocker blocker(MainPageControl);
    // Signals are blocked so the currentChanged handler does not run ShowPage again.
    MainPageControl->setCurrentIndex(page);
    // Measured once the page shows, so that the rows in sight count.
    if (page == QuickViewPage)
        cxResultGrid->fitColumnsToContent();
    return true;
}

bool TDataProviderForm::RunDefinition() {
    // Any std::exception from either run is reported, and false keeps the Source tab.
    HourGlass hourglass;
    try {
        // The module's name decides exactly, in its letter case too.
        return Definition(kModuleName) == QLatin1String(DirectComModule) ? RunCom() : RunProvider();
    } catch (const std::exception& e) {
        Failed(e);
        return false;
    }
}

void TDataProviderForm::Failed(const std::exception& e) {
    Globals->LogException(LogSender(this), e);
    // The message gives the exception text and points to Globals->ExceptionFile.
    Dialogs::messageDlg(QStringLiteral("Designer detected a problem.\r\n") +
                            QString::fromUtf8(e.what()) +
                            QStringLiteral("\r\n\r\n(for additional information see ") +
                            Globals->ExceptionFile + QLatin1Char(')'),
                        DialogKind::Error, DialogButton::Ok);
}

bool TDataProviderForm::AskParameters(TClientDataSet& DataSet) {
    // With no parameters there is no dialog and the run goes on.
    if (DataSet.Params().Count() == 0)
        return true;
    TParamDLG dialog(this, Definition(kName), &DataSet);
    return Dialogs::modal(dialog) == QDialog::Accepted;
}

bool TDataProviderForm::RunProvider() {
    // Any earlier result goes back to the module first; the new data set becomes the form's only
    // after it has opened.
    ReleaseResult();
    auto dataSet = std::make_unique<TClientDataSet>(nullptr, QStringLiteral("cdsResult"));
    dataSet->setRemoteServer(m_module.Connection());
    const QString command = Definition(kChannelCommand);
    const QString relation = Definition(kChannelRelName);
    const QString channel = Definition(kChannelName);
    QString provider;
    // With a command, the provider is requested for the relation plus a suffix, with "#" and the
    // command; without one, it is requested for the stored relation as it is.
    if (!command.trimmed().isEmpty()) {
        // A relation name of its own for each run, so the server never serves an older text.
        const QString suffix =
            QString::number(QDateTime::currentDateTime().time().msecsSinceStartOfDay() / 86400000.0)
                .mid(2, 7);
        m_module.RequestProvider(dataSet.get(), QStringLiteral("#"), relation + suffix, command,
                                 channel, QString(), provider);
    } else {
        m_module.RequestProvider(dataSet.get(), QString(), relation, QString(), channel, QString(),
                                 provider);
    }
    // RequestProvider has filled in the provider name through its last argument.
    dataSet->setProviderName(provider);
    // -1 fetches every row in one packet.
    dataSet->setPacketRecords(-1);
    dataSet->Params().Clear();
    // The parameters are cleared first so that only those the server reports are asked for.
    dataSet->FetchParams();
    if (!AskParameters(*dataSet))
        return false;
    if (command.trimmed().isEmpty())
        m_module.AddVirtualFields(dataSet.get(), relation, QStringLiteral("dbRazaVoda"), false,
                                  channel);
    dataSet->OnReconcileError = &TClientDatasetEvents::Client_ReconcileError;
    dataSet->Open();
    dataSet->First();
    m_providerResult = std::move(dataSet);
    ShowResult(m_providerResult.get());
    return true;
}

bool TDataProviderForm::RunCom() {
    // Every parameter is created as a string, and a null one is passed to the script as an empty
    // string.
    const QString script = Definition(kChannelCommand);
    // The script's parameters come from the script itself: it is no SQL for the server.
    TClientDataSet parameters(nullptr, QStringLiteral("cdsParameters"));
    for (const QString& name : scriptParameters(script))
        parameters.Params().CreateParam(ftString, name);
    if (!AskParameters(parameters))
        return false;
    TzrCOMProvider com(Definition(kChannelName), script);
    for (const TParam& param : parameters.Params())
        com.SetVariable(param.Name(), param.IsNull() ? QString() : param.Value().toString());
    QVariant result;
    com.Execute(result);
    // An invalid or null result is reported, and false keeps the Source tab.
    if (!result.isValid() || result.isNull()) {
        Dialogs::showMessage(QStringLiteral("returns empty unknown structure!"));
        return false;
    }
    // A simple value becomes one row with UID -1, its text and its field type name; anything else
    // is unpacked from its bytes as a data set.
    if (const auto type = simpleType(result)) {
        auto single = std::make_unique<TClientDataSet>(nullptr, QStringLiteral("cdsCOMResult"));
        single->FieldDefs() = {{QStringLiteral("UID"), ftInteger},
                               {QStringLiteral("VALUE"), ftString, 50},
                               {QStringLiteral("TYPE"), ftString, 50}};
        single->CreateDataSet();
        single->Append();
        single->FieldByName(QStringLiteral("UID"))->setAsInteger(-1);
        single->FieldByName(QStringLiteral("VALUE"))->setAsString(result.toString());
        single->FieldByName(QStringLiteral("TYPE"))->setAsString(fieldTypeName(*type));
        single->Post();
        m_comResult = std::move(single);
    } else {
        m_comResult = DataSetFromVariant(Variant(result.toByteArray()));
    }
    ShowResult(m_comResult.get());
    return true;
}

void TDataProviderForm::ShowResult(TClientDataSet* DataSet) {
    // The grid takes its columns from the view given to addView, so each result gets a new grid
    // with one column per field, and the old grid is deleted.
    m_shown = DataSet;
    GridView view(QStringLiteral("cxResultTV"));
    for (int index = 0; index < DataSet->FieldCount(); ++index)
        view.columns << GridColumn(DataSet->Fields()[index]->FieldName(),
                                   DataSet->Fields()[index]->FieldName());
    auto* grid = new Grid(cxResultGrid->parentWidget());
    grid->setObjectName(QStringLiteral("cxResultGrid"));
    grid->addView(std::move(view));
    m_resultModel->setDataSet(DataSet);
    grid->setModel(m_resultModel);
    grid->setFitsColumnsToContent(true);
    cxResultGrid->parentWidget()->layout()->replaceWidget(cxResultGrid, grid);
    delete cxResultGrid;
    cxResultGrid = grid;
    // The navigator follows the result through dsResult.
    dsResult->setDataSet(DataSet);
    dsResult->setEnabled(true);
}

void TDataProviderForm::ReleaseResult() {
    // All views are detached from the result before it is freed. Only a provider result is handed
    // back to the module; a script result stays in m_comResult until the next run replaces it.
    dsResult->setEnabled(false);
    dsResult->setDataSet(nullptr);
    m_resultModel->setDataSet(nullptr);
    m_shown = nullptr;
    if (m_providerResult) {
        m_module.ReleaseDataSet(m_providerResult.get());
        m_providerResult.reset();
    }
}

void TDataProviderForm::dxSaveClick() {
    // The definitions are kept nowhere: the question is all there is.
    Dialogs::messageDlg(
        QStringLiteral("Would you like to save all transactions in Data Providers?"),
        DialogKind::Confirmation, DialogButton::Yes | DialogButton::No);
}

void TDataProviderForm::ApplyClick() {
    // Nothing happens when no result is shown. A pending edit is posted so that it counts among
    // the changes.
    if (!m_shown)
        return;
    if (m_shown->State() == dsEdit || m_shown->State() == dsInsert)
        m_shown->Post();
    // Refused rows are shown in the update-error dialog and stay pending.
    if (m_shown->ChangeCount() > 0)
        m_shown->ApplyUpdates(0);
}

void TDataProviderForm::SaveResult(GridExportFormat Format) {
    if (!m_shown)
        return;
    // Suggests "results." plus the format's extension in the user's documents folder, with that
    // format's filter preselected.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    FileSaveRequest request;
    request.title = QStringLiteral("Save Results As");
    request.fileName =
        QDir(folder).filePath(QStringLiteral("results.") + GridExport::extension(Format));
    request.filters = GridExport::filters();
    request.filterIndex = GridExport::filterIndex(Format);
    request.defaultSuffix = GridExport::extension(Format);
    const FileSaveAnswer answer = Dialogs::instance().saveFileName(request);
    if (answer.accepted)
        GridExport::write(*m_resultModel, Format, answer.fileName);
}
