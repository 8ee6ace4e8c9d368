/*
 * A record navigator: it builds one tool button per Button from the kLooks table and keeps them
 * enabled only while they can act on the dataset of the linked source. The DataSourceLink calls
 * bind whenever the source changes; bind moves the signal connections to the new dataset, and each
 * of those signals calls refresh, which recomputes every button's enabled state and the record
 * text. A click goes to BtnClick, which calls the matching dataset method and shows any refusal as
 * a warning.
 */
#include "platform/ui/DBNavigator.h"

#include "platform/data/Exception.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

// One button's look. The action's text is name, and its object name is "nb" plus name, for example
// "nbFirst". hint becomes the tooltip, and glyph stands in for the icon.
struct ButtonLook {
    const char* name;
    const char* hint;
    const char* themeIcon;
    const char* glyph; // shown where the icon theme has no picture
};

// In the order of DBNavigator::Button.
const ButtonLook kLooks[DBNavigator::ButtonCount] = {
    {"First", "First record", "go-first", "|<"},
    {"Prior", "Prior record", "go-previous", "<"},
    {"Next", "Next record", "go-next", ">"},
    {"Last", "Last record", "go-last", ">|"},
    {"Insert", "Insert record", "list-add", "+"},
    {"Delete", "Delete record", "list-remove", "-"},
    {"Edit", "Edit record", "document-properties", "Edit"},
    {"Post", "Post edit", "document-save", "Post"},
    {"Cancel", "Cancel edit", "process-stop", "Cancel"},
};

} // namespace

DBNavigator::DBNavigator(QWidget* parent)
    : QWidget(parent), m_link(this, [this] { bind(); }), m_info(new QLabel(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    for (int index = 0; index < ButtonCount; ++index) {
        const ButtonLook& look = kLooks[index];
        auto* action = new QAction(QString::fromLatin1(look.name), this);
        action->setObjectName(QStringLiteral("nb") + QLatin1String(look.name));
        action->setToolTip(QString::fromLatin1(look.hint));
        action->setIcon(QIcon::fromTheme(QLatin1String(look.themeIcon)));
        // When the icon theme has no picture, the glyph becomes the icon text, and the button
        // style chosen below switches to text only so that the glyph is what shows.
        if (action->icon().isNull())
            action->setIconText(QString::fromLatin1(look.glyph));
        // The button is captured by value, so each action's lambda calls BtnClick with its own
        // index and not with the loop variable.
        const auto button = Button(index);
        connect(action, &QAction::triggered, this, [this, button] { BtnClick(button); });
        auto* tool = new QToolButton(this);
        tool->setDefaultAction(action);
        tool->setAutoRaise(true);
        tool->setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly
                                                         : Qt::ToolButtonIconOnly);
        layout->addWidget(tool);
        m_actions[index] = action;
        m_buttons[index] = tool;
    }
    layout->addSpacing(8);
    layout->addWidget(m_info);
    layout->addStretch();
    // No source is set yet, so dataSet() is null here: every button starts disabled and the record
    // text starts empty.
    refresh();
}

DBNavigator::~DBNavigator() {
    // m_dataSet is a QPointer, so it is null if the dataset has already been destroyed and nothing
    // needs disconnecting.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
}

void DBNavigator::setDataSource(TDataSource* source) {
    m_link.setSource(source);
}

void DBNavigator::setVisibleButtons(const QList<Button>& buttons) {
    for (int index = 0; index < ButtonCount; ++index)
        m_buttons[index]->setVisible(buttons.contains(Button(index)));
}

// Null unless the source is enabled and its dataset is open. This is why a disabled source
// disables every button and empties the record text.
TClientDataSet* DBNavigator::dataSet() const {
    const TDataSource* source = m_link.source();
    return source && source->Enabled() && m_dataSet && m_dataSet->Active() ? m_dataSet.data()
                                                                           : nullptr;
}

// Called by the link each time the source is set. The old dataset is disconnected first so that
// its signals stop refreshing this navigator.
void DBNavigator::bind() {
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = m_link.source() ? m_link.source()->DataSet() : nullptr;
    if (m_dataSet) {
        const auto update = [this] { refresh(); };
        connect(m_dataSet, &TClientDataSet::dataReset, this, update);
        connect(m_dataSet, &TClientDataSet::stateChanged, this, update);
        connect(m_dataSet, &TClientDataSet::currentRowChanged, this, update);
        connect(m_dataSet, &TClientDataSet::rowsInserted, this, update);
        connect(m_dataSet, &TClientDataSet::rowsRemoved, this, update);
        connect(m_dataSet, &TClientDataSet::readOnlyChanged, this, update);
    }
    refresh();
}

QString DBNavigator::recordInfo() const {
    const TClientDataSet* data = dataSet();
    // A RecNo below 1 means there is no current row, for example in an empty dataset, and then no
    // text is shown. Otherwise the text reads like "Record 2 of 9".
    if (!data || data->RecNo() < 1)
        return {};
    return QStringLiteral("Record %1 of %2").arg(data->RecNo()).arg(data->RecordCount());
}

void DBNavigator::refresh() {
    const TClientDataSet* data = dataSet();
    const TDataSetState state = data ? data->State() : dsInactive;
    const bool editing = state == dsEdit || state == dsInsert;
    const bool canModify = data && !data->ReadOnly();
    const int recNo = data ? data->RecNo() : -1;
    const bool onRow = recNo > 0;
    // Next and Last stay enabled while the cursor is before the last loaded row or more packets
    // can be fetched. At row 9 of 9, with nothing left to fetch, both are disabled.
    const bool more = data && (recNo < data->RecordCount() || data->CanFetchMore());
    // Insert is disabled while a row is already being inserted. Edit is enabled only from browse.
    // Post and Cancel are enabled only while editing or inserting.
    const bool enabled[ButtonCount] = {
        onRow && recNo > 1,                      // First
        onRow && recNo > 1,                      // Prior
        onRow && more,                           // Next
        onRow && more,                           // Last
        canModify && state != dsInsert,          // Insert
        canModify && onRow,                      // Delete
        canModify && onRow && state == dsBrowse, // Edit
        editing,                                 // Post
        editing,                                 // Cancel
    };
    for (int index = 0; index < ButtonCount; ++index)
        m_actions[index]->setEnabled(enabled[index]);
    m_info->setText(recordInfo());
}

void DBNavigator::BtnClick(Button button) {
    TClientDataSet* data = dataSet();
    // Checking the action's enabled state makes a call from code obey the same rules as a click on
    // the button.
    if (!data || !m_actions[button]->isEnabled())
        return;
    try {
        switch (button) {
        case nbFirst:
            // Each case returns, so the refresh at the end is skipped; the dataset's own signals,
            // connected in bind, refresh the navigator instead.
            return data->First();
        case nbPrior:
            return data->Prior();
        case nbNext:
            return data->Next();
        case nbLast:
            return data->Last();
        case nbInsert:
            return data->Insert();
        case nbDelete:
            // With confirmation on, any answer other than Ok leaves the row in place.
            if (m_confirmDelete &&
                Dialogs::messageDlg(QStringLiteral("Delete record?"), DialogKind::Confirmation,
                                    DialogButton::Ok | DialogButton::Cancel) != DialogButton::Ok)
                return;
            return data->Delete();
        case nbEdit:
            return data->Edit();
        case nbPost:
            return data->Post();
        case nbCancel:
            return data->Cancel();
        }
    } catch (const EAbort&) {
        // A handler refused on purpose and has said why, if at all.
    } catch (const Exception& e) {
        Dialogs::messageDlg(e.message(), DialogKind::Warning, DialogButton::Ok);
    }
    // Reached after a caught exception, because every case returns. This redraws the buttons for
    // whatever state the dataset kept after refusing.
    refresh();
}
