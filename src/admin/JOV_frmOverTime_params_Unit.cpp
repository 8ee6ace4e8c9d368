/*
 * Edits overtime bands for one kind of day at a time: a tree lists the four kinds and a grid shows
 * the bands of the chosen one, read into the data module's cDS_OverTime. Picking a kind sets
 * m_kind and reloads the list; adding a band stamps it with that kind's day of week and bank
 * holiday flag from kKinds. Changes are sent through the module's Audit_ApplyUpdates with the
 * screen's caption, after which the delete and save buttons are enabled again from the list's
 * state.
 */
#include "admin/JOV_frmOverTime_params_Unit.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "platform/data/TField.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridRowKeys.h"
#include "platform/ui/GridTreeView.h"
#include "platform/ui/HourGlass.h"

#include <QAction>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QSplitter>
#include <QTreeWidget>

namespace {

const QString kCaption = QStringLiteral("Overtime setting");

// What a new band of each kind of day is stored with: its day of the week (1 Sunday to
// 7 Saturday; none for the working week and bank holidays) and whether it is a bank holiday's.
struct TKindRow {
    const char* node;
    std::optional<int> dayOfWeek;
    const char* bankHoliday;
};
// The tree is filled in this order and m_kind indexes both, so row 3 of the tree is Bank Holiday
// and kKinds[3] holds the values its new bands get.
const TKindRow kKinds[] = {
    {"Week", std::nullopt, "F"},
    {"Saturday", 7, "F"},
    {"Sunday", 1, "F"},
    {"Bank Holiday", std::nullopt, "T"},
};

} // namespace

TJOV_frmOverTime_params::TJOV_frmOverTime_params(QWidget* Owner, const QString& Arguments,
                                                 TDM& DataModule)
    : TSetupScreen(Owner, Arguments, DataModule), m_model(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("JOV_frmOverTime_params"));
    setWindowTitle(QStringLiteral("Overtime Bands"));
    BuildLayout();
    BuildBars();
}

TJOV_frmOverTime_params::~TJOV_frmOverTime_params() {
    m_model->setDataSet(nullptr);
}

void TJOV_frmOverTime_params::BuildLayout() {
    auto* body = new QHBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("cxSplitter1"));
    body->addWidget(splitter);
    TView = new QTreeWidget(splitter);
    TView->setObjectName(QStringLiteral("TView"));
    TView->setHeaderHidden(true);
    TView->setRootIsDecorated(false);
    for (const TKindRow& kind : kKinds)
        TView->addTopLevelItem(new QTreeWidgetItem({QString::fromLatin1(kind.node)}));
    splitter->addWidget(TView);
    // The tree reports a null item when no row is current; nothing is reloaded then.
    connect(TView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            Guarded([this, item] { SelectKind(TView->indexOfTopLevelItem(item)); });
    });

    cxGrid_OverTime = new Grid(splitter);
    cxGrid_OverTime->setObjectName(QStringLiteral("cxGrid_OverTime"));
    GridView bands(QStringLiteral("cxGrid_OverTimeDBTableView1"));
    for (const auto& [field, caption] :
         {std::pair{"FROMH_TS", "From (Time)"}, std::pair{"TOH_TS", "To (Time)"}}) {
        GridColumn time(QString::fromLatin1(field), QString::fromLatin1(caption),
                        GridColumnKind::DateTime);
        time.displayFormat = QStringLiteral("hh:nn");
        time.alignment = Qt::AlignCenter;
        bands.columns << time;
    }
    GridColumn rate(QStringLiteral("RATE"), QStringLiteral("Rate"), GridColumnKind::Spin);
    // Rates are kept between 1 and 99 in the spin editor, to two decimals.
    rate.minimum = 1;
    rate.maximum = 99;
    rate.decimals = 2;
    rate.alignment = Qt::AlignCenter;
    bands.columns << rate;
    cxGrid_OverTime->addView(std::move(bands));
    cxGrid_OverTime->setModel(m_model);
    cxGrid_OverTime->setFitsColumnsToContent(true);
    // The two callbacks given to Watch run New_OTExecute and DeleteBand; the second skips the
    // ConfirmDelete that Delete_OTExecute asks first.
    GridRowKeys::Watch(
        *cxGrid_OverTime, [this] { Guarded([this] { New_OTExecute(); }); },
        [this] { Guarded([this] { DeleteBand(); }); });
    splitter->addWidget(cxGrid_OverTime);
    splitter->setStretchFactor(1, 1);
}

void TJOV_frmOverTime_params::BuildBars() {
    Refresh_ALL = BarButton(
        "Refresh_ALL", QStringLiteral("&Refresh"), [this] { Refresh_ALLExecute(); },
        QKeySequence(Qt::Key_F5));
    New_OT = BarButton(
        "New_OT", QStringLiteral("&Add Record"), [this] { New_OTExecute(); },
        QKeySequence(Qt::ALT | Qt::Key_A));
    New_OT->setToolTip(QStringLiteral("Add Record"));
    Delete_OT = BarButton(
        "Delete_OT", QStringLiteral("&Delete Record"), [this] { Delete_OTExecute(); },
        QKeySequence(Qt::ALT | Qt::Key_D));
    Delete_OT->setToolTip(QStringLiteral("Delete Record"));
    Save_OT = BarButton(
        "Save_OT", QStringLiteral("&Save"), [this] { Save_OTExecute(); },
        QKeySequence(Qt::CTRL | Qt::Key_S));
}

void TJOV_frmOverTime_params::FormShow() {
    m_kind = Week;
    const QAbstractItemView& nodes = *TView; // QTreeView hides its size hints
    // The tree's width is its widest text plus four frame widths and 16 pixels; with a hint of 80
    // and a frame of 1 that is 100, and in a 600-wide screen the grid gets 500, never less than
    // the tree.
    const int tree = nodes.sizeHintForColumn(0) + 4 * TView->frameWidth() + 16;
    splitter->setSizes({tree, std::max(width() - tree, tree)});
    // Without the blocker, setting the current item would fire the tree's signal and reload
    // through SelectKind, then again below.
    const QSignalBlocker quiet(TView);
    TView->setCurrentItem(TView->topLevelItem(Week));
    Refresh_ALLExecute();
}

void TJOV_frmOverTime_params::SelectKind(int Kind) {
    m_kind = Kind;
    Refresh_ALLExecute();
}

void TJOV_frmOverTime_params::Refresh_ALLExecute() {
    HourGlass hourglass;
    // The model lets go of the list before the module reads it again for m_kind, and takes it back
    // afterwards.
    m_model->setDataSet(nullptr);
    m_dm.Get_OverTime_List(m_kind);
    m_model->setDataSet(&m_dm.cDS_OverTime);
    // The bands run from their start.
    for (int column = 0; column < m_model->columnCount(); ++column)
        if (m_model->fieldAt(column)->FieldName().compare(QLatin1String("FROMH_TS"),
                                                          Qt::CaseInsensitive) == 0)
            cxGrid_OverTime->view()->sortByColumn(column, Qt::AscendingOrder);
    EnableRowActions();
}

void TJOV_frmOverTime_params::EnableRowActions() {
    const TClientDataSet& bands = m_dm.cDS_OverTime;
    // No band may be written blank from an empty list.
    const bool any = bands.Active() && !bands.IsEmpty();
    Delete_OT->setEnabled(any);
    // A new band stays being inserted until it is saved or left.
    Save_OT->setEnabled(any || HasChanges(bands) || IsEditing(bands));
}

void TJOV_frmOverTime_params::New_OTExecute() {
    TClientDataSet& bands = m_dm.cDS_OverTime;
    // m_kind must be 0 to 3 to stay inside kKinds.
    const TKindRow& kind = kKinds[m_kind];
    bands.DisableControls();
    {
        // The guard turns controls back on even if filling the new row throws.
        const auto enable = qScopeGuard([&bands] { bands.EnableControls(); });
        m_dm.NewRecord(&bands, QStringLiteral("OVERTIME_IDCODE"),
                       QStringLiteral("JOV_OVERTIME_RATE_G_NEW_REC"));
        bands.FieldByName(QStringLiteral("RATE"))->setAsFloat(1);
        // A new band starts at a default TDateTime with a rate of 1; TOH_TS is not set here.
        bands.FieldByName(QStringLiteral("FROMH_TS"))->setAsDateTime(TDateTime());
        TField& day = *bands.FieldByName(QStringLiteral("DAY_OF_WEEK"));
        if (kind.dayOfWeek)
            day.setAsInteger(*kind.dayOfWeek);
        else
            day.Clear();
        bands.FieldByName(QStringLiteral("BANK_HOLIDAY"))
            ->setAsString(QString::fromLatin1(kind.bankHoliday));
    }
    EnableRowActions();
    // Puts the cursor on the new row's start time so typing begins there.
    cxGrid_OverTime->view()->setCurrentIndex(
        cxGrid_OverTime->cell(m_model->currentRow(), QStringLiteral("FROMH_TS")));
    cxGrid_OverTime->view()->setFocus();
}

void TJOV_frmOverTime_params::Save_OTExecute() {
    HourGlass hourglass;
    TClientDataSet& bands = m_dm.cDS_OverTime;
    if (!bands.Active())
        return;
    // A row still being edited is posted first, or ChangeCount would not count it.
    if (IsEditing(bands))
        bands.Post();
    if (bands.ChangeCount() > 0)
        m_dm.Audit_ApplyUpdates(&bands, 0, kCaption);
    // The list is read again even when nothing was sent.
    Refresh_ALLExecute();
}

void TJOV_frmOverTime_params::Delete_OTExecute() {
    TClientDataSet& bands = m_dm.cDS_OverTime;
    if (!bands.Active() || bands.IsEmpty())
        return;
    if (ConfirmDelete()) {
        DeleteBand();
        return;
    }
    // Kept, but the delete's save runs all the same: what was typed is stored.
    PostIfEditing(bands);
    SaveBands();
}

void TJOV_frmOverTime_params::DeleteBand() {
    TClientDataSet& bands = m_dm.cDS_OverTime;
    if (!bands.Active() || bands.IsEmpty())
        return;
    // Deleting saves at once, with no separate Save press.
    bands.Delete();
    SaveBands();
}

void TJOV_frmOverTime_params::SaveBands() {
    TClientDataSet& bands = m_dm.cDS_OverTime;
    // Nothing is sent when the list holds no changes; the buttons are set either way.
    if (HasChanges(bands))
        m_dm.Audit_ApplyUpdates(&bands, 0, kCaption);
    EnableRowActions();
}

// Leaving never asks about unsaved bands.
bool TJOV_frmOverTime_params::CanLeave() {
    return true;
}
