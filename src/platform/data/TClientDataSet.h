#pragma once

#include "platform/data/DataSetTypes.h"
#include "platform/data/TAggregate.h"
#include "platform/data/TCalcFields.h"
#include "platform/data/TCursor.h"
#include "platform/data/TDataPacket.h"
#include "platform/data/TDataSetView.h"
#include "platform/data/TEditBuffer.h"
#include "platform/data/TFieldBinding.h"
#include "platform/data/TFieldDef.h"
#include "platform/data/TFields.h"
#include "platform/data/TParams.h"
#include "platform/data/TPendingWrites.h"
#include "platform/data/TProviderLink.h"
#include "platform/data/TReconcileError.h"
#include "platform/data/TViewNotifier.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class TChangeLog;
class TRecordSet;

using TBookmark = qint64;

// An in-memory dataset: rows fetched from a provider (in packets, on demand), or created in memory,
// with a cursor, an edit buffer and a change log that ApplyUpdates sends as a delta. Cloned
// cursors share the rows and the change log and have their own position, index and filter.
// Signals tell item models what changed, in positions of the current view. This class is the
// facade: the public API and the states (inactive, browse, edit, insert) that tie its parts
// together: TCursor, TEditBuffer, TFieldBinding, TCalcFields, TDataSetView, TProviderLink,
// TChangeLog, TAggregate and TViewNotifier.
class TClientDataSet : public QObject {
    Q_OBJECT
public:
    explicit TClientDataSet(QObject* owner = nullptr, const QString& name = {});
    ~TClientDataSet() override;

    QString Name() const { return objectName(); }
    void setName(const QString& name) { setObjectName(name); }
    qintptr Tag() const { return m_tag; }
    void setTag(qintptr tag) { m_tag = tag; }

    // Remote data.
    IProviderCalls* RemoteServer() const { return m_provider.server(); }
    void setRemoteServer(IProviderCalls* server) { m_provider.setServer(server); }
    const QString& ProviderName() const { return m_provider.providerName(); }
    void setProviderName(const QString& name) { m_provider.setProviderName(name); }
    // Makes a new provider when the server has lost the dataset's one; see TProviderLink.
    void setProviderRecovery(TProviderLink::TProviderRecovery recovery) {
        m_provider.setRecovery(std::move(recovery));
    }
    // -1 all rows at once, 0 the structure only, N rows per packet.
    int PacketRecords() const { return m_provider.packetRecords(); }
    void setPacketRecords(int count) { m_provider.setPacketRecords(count); }
    bool FetchOnDemand() const { return m_fetchOnDemand; }
    void setFetchOnDemand(bool on) { m_fetchOnDemand = on; }
    TParams& Params() { return m_params; }
    const TParams& Params() const { return m_params; }
    void FetchParams();
    void Execute();
    // Fetches the next packet; returns the number of rows it brought.
    int GetNextPacket();
    void FetchAll();
    bool CanFetchMore() const;
    // Replaces the current row's values by the server's (the row must have no pending change).
    void RefreshRecord();

    // Structure.
    TFieldDefs& FieldDefs() { return m_fieldDefs; }
    TFields& Fields() { return m_fields; }
    const TFields& Fields() const { return m_fields; }
    int FieldCount() const { return m_fields.Count(); }
    TField* FieldByName(const QString& name) const { return m_fields.FieldByName(name); }
    TField* FindField(const QString& name) const { return m_fields.FindField(name); }
    // A persistent field; the dataset must be closed. With persistent fields present, opening
    // creates no fields of its own: every data column wanted needs a persistent field.
    TField* AddField(const QString& name, TFieldType type, int size = 0, TFieldKind kind = fkData);
    void RemoveFields(); // all persistent fields
    // One field of this dataset; the dataset must be closed.
    void RemoveField(TField* field);
    // Opens an empty in-memory dataset with FieldDefs (or the persistent fields).
    void CreateDataSet();
    void EmptyDataSet();

    void Open();
    void Close();
    bool Active() const { return m_state != dsInactive; }
    void setActive(bool active) { active ? Open() : Close(); }
    TDataSetState State() const { return m_state; }
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    // Navigation; moving from a row being edited posts it, then BeforeScroll runs on the row that
    // is being left.
    void First();
    void Next();
    void Prior();
    void Last();
    int MoveBy(int distance);
    bool Eof() const { return m_cursor.eof(); }
    bool Bof() const { return m_cursor.bof(); }
    int RecNo() const; // 1-based; -1 without a current row
    void setRecNo(int recNo);
    int RecordCount() const; // rows fetched so far that the filter lets through
    bool IsEmpty() const { return RecordCount() == 0; }
    // Both fetch every remaining packet first. keyFields "A;B" with an array of values.
    bool Locate(const QString& keyFields, const Variant& keyValues, TLocateOptions options = {});
    Variant Lookup(const QString& keyFields, const Variant& keyValues, const QString& resultFields);
    TBookmark Bookmark() const;
    void setBookmark(TBookmark bookmark);
    bool BookmarkValid(TBookmark bookmark) const;

    // Editing.
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode();
    // Controls that hold a value the user typed write it into the current row: the dataset asks
    // them before it posts or checks its browse mode, and so before it applies its updates and
    // before every scroll. A value typed into a row being browsed puts the dataset into edit.
    // Throws EAbort when a control refuses its value (it has said why).
    void UpdateRecord();
    // The control's way of writing what it holds, for as long as the control lives; a write
    // answers false when it refuses the value.
    void setPendingWrite(QObject* control, TPendingWrites::TWrite write) {
        m_pendingWrites.set(control, std::move(write));
    }
    void removePendingWrite(QObject* control) { m_pendingWrites.remove(control); }

    // What the program fills in by itself while one of these lives (a template row, defaults, a
    // computed field, a row completed after a move) is no change of the user's. OnNewRecord and
    // BeforePost run inside one.
    class TProgramFill {
    public:
        explicit TProgramFill(TClientDataSet& dataSet) : m_dataSet(dataSet) {
            ++m_dataSet.m_programFill;
        }
        ~TProgramFill() { --m_dataSet.m_programFill; }
        TProgramFill(const TProgramFill&) = delete;
        TProgramFill& operator=(const TProgramFill&) = delete;

    private:
        TClientDataSet& m_dataSet;
    };
    // The user changed a row (anything but what the program filled in by itself) and the change
    // is neither applied nor undone yet: what a screen asks to save.
    bool UserModified() const;

    // Change log.
    int ChangeCount() const;
    // Per change: an inserted row; a modified row after its unmodified before-image, holding
    // only the changed fields (the others unassigned); a deleted row with its original values.
    TDataPacket Delta() const;
    TUpdateStatus UpdateStatus() const;
    void CancelUpdates();
    void RevertRecord();
    void MergeChangeLog();
    // Sends the delta; rows the server took leave the log (unless it committed nothing), each
    // refused row goes through OnReconcileError. Returns the number of refused rows.
    int ApplyUpdates(int MaxErrors);
    // The changes of several datasets (with the MaxErrors of each), whose providers are on one
    // server, sent in one call and written in one transaction, in order, each as its
    // ApplyUpdates would: the first one whose refused rows exceed its MaxErrors stops those
    // after it, which keep their changes. Returns the refused rows of each; -1 for one not sent.
    // An error of the server passes on with every dataset's changes kept: none was written.
    static QList<int> ApplyUpdatesTogether(const QList<std::pair<TClientDataSet*, int>>& dataSets);

    // The rows in natural order with their update status; setting it opens the dataset on it.
    TDataPacket Data() const;
    void setData(const TDataPacket& packet);
    void setData(TDataPacket&& packet);

    // Indexes: "A;B", a field may carry ":D" (descending) or ":N" (without regard to case).
    const QString& IndexFieldNames() const { return m_view.indexFieldNames(); }
    void setIndexFieldNames(const QString& fields);
    void AddIndex(const QString& name, const QString& fields, TIndexOptions options = {},
                  const QString& descFields = {}, const QString& caseInsFields = {});
    void DeleteIndex(const QString& name);
    const QString& IndexName() const { return m_view.indexName(); }
    void setIndexName(const QString& name);
    const QString& Filter() const { return m_view.filter(); }
    void setFilter(const QString& filter);
    bool Filtered() const { return m_view.filtered(); }
    void setFiltered(bool filtered);
    TFilterOptions FilterOptions() const { return m_view.filterOptions(); }
    void setFilterOptions(TFilterOptions options);

    // Shares `source`'s rows; Reset clears index and filter, KeepSettings keeps this one's own.
    void CloneCursor(TClientDataSet* source, bool Reset, bool KeepSettings = false);

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_notify.disabled(); }

    using TDataSetNotifyEvent = std::function<void(TClientDataSet& DataSet)>;
    using TRemoteEvent = std::function<void(TClientDataSet& DataSet, Variant& OwnerData)>;
    using TFilterRecordEvent = std::function<void(TClientDataSet& DataSet, bool& Accept)>;
    using TReconcileErrorEvent =
        std::function<void(TClientDataSet& DataSet, TReconcileError& E, TUpdateKind UpdateKind,
                           TReconcileAction& Action)>;

    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent OnNewRecord, OnCalcFields;
    TFilterRecordEvent OnFilterRecord;
    TRemoteEvent BeforeGetRecords, AfterGetRecords, BeforeApplyUpdates, AfterApplyUpdates;
    TRemoteEvent BeforeExecute, AfterExecute, BeforeGetParams, AfterGetParams;
    TRemoteEvent BeforeRowRequest, AfterRowRequest;
    // Called with Action raSkip for each refused row, the dataset on that row when it is shown.
    TReconcileErrorEvent OnReconcileError;

    // Rows by view position, without moving the cursor, for item models. While inserting, the new
    // row is counted at its position.
    int rowCount() const;
    int currentRow() const;
    int insertingRow() const { return m_state == dsInsert ? m_edit.insertPosition() : -1; }
    Variant valueAt(int row, const TField& field) const;
    TUpdateStatus statusAt(int row) const;
    // Walks a whole column of the view once, making a value only for each distinct one: returns
    // the distinct values of `field` in the order first met and sets classOfRow[row] to the index
    // of that row's value. Nulls are one class. For grouping without a value per cell.
    std::vector<Variant> distinctValues(const TField& field, std::vector<int>& classOfRow) const;
    // The sum of a number field over the rows given (nullptr: every row), read from the cells;
    // nulls count 0, true counts 1.
    double sumOf(const TField& field, const std::vector<int>* rows = nullptr) const;
    // The same sum per class of rows in one walk of the column: sums[classOfRow[row]] over every
    // row; a class outside 0..classes-1 counts nowhere.
    std::vector<double> sumsByClass(const TField& field, const std::vector<int>& classOfRow,
                                    int classes) const;

    // For TField.
    Variant fieldValue(const TField& field) const;
    Variant oldFieldValue(const TField& field) const;
    void setFieldValue(TField& field, const Variant& value);
    // Heap bytes held by the rows, for measurements.
    size_t memoryBytes() const;

signals:
    // Each "about to" comes before the change, its partner after it.
    void rowsAboutToBeInserted(int first, int count);
    void rowsInserted(int first, int count);
    void rowsAboutToBeRemoved(int first, int count);
    void rowsRemoved(int first, int count);
    void rowChanged(int row);
    void dataReset();
    void currentRowChanged(int row);
    void stateChanged(TDataSetState state);
    // Comes even while controls are disabled, before fields are freed: whoever holds one must let
    // go of it.
    void fieldsAboutToBeRemoved();
    // Controls that edit the rows may or may no longer do so.
    void readOnlyChanged(bool readOnly);

private:
    // Calculating puts the dataset in its calc state on the row being calculated.
    friend class TCalcFields;
    void checkActive() const;
    void checkCanModify() const;
    void fire(const TDataSetNotifyEvent& event) {
        if (event)
            event(*this);
    }
    void setState(TDataSetState state);
    void openOn(TDataPacket packet);
    void bindFields();
    void attach(std::shared_ptr<TRecordSet> data);
    void detach();
    void appendPacket(TDataPacket packet);
    int currentRecord() const;
    int recordAt(int row) const;
    // The row being inserted or edited, whose values are in the edit buffer; -1 when none.
    int pendingRow() const;
    // add(i, value) for each of `count` rows (rows[i], or row i) with a number in `field`.
    template <typename Add>
    void eachNumber(const TField& field, int count, const std::vector<int>* rows, Add add) const;
    bool accepts(int record);
    void rebuildView();
    void rebuildKeeping(int record);
    void changedElsewhere();
    void notifyOthers();
    // With FetchOnDemand, fetches packets until the view reaches `position`.
    void fetchUpTo(int position);
    void scrolled();
    // Browsing the rows from the first one, with the views told.
    void showFromFirst();
    // The insert state with an empty row, shown at `pos`, to be stored before `beforeRecord`
    // (-1: at the end).
    void startInsert(int pos, int beforeRecord);
    int findRecord(const QString& keyFields, const Variant& keyValues, TLocateOptions options);
    Variant aggregate(const TField& field) const;
    // A number field's value in a row (true counts 1); nullopt for null and for no number.
    std::optional<double> numberAt(int row, const TField& field) const;
    TChangeLog changeLog() const;
    void reconcile(ApplyResult& result);

    std::shared_ptr<TRecordSet> m_data;
    TFields m_fields;
    TFieldDefs m_fieldDefs;
    TParams m_params;
    qintptr m_tag = 0;
    TProviderLink m_provider{*this};
    bool m_fetchOnDemand = true;
    bool m_moreData = false;
    bool m_readOnly = false;
    std::unique_ptr<TDataPacket> m_pendingData;

    TDataSetState m_state = dsInactive;
    TDataSetView m_view;
    std::vector<TAggregate> m_aggregates;
    TCursor m_cursor{m_view, [this](int position) { fetchUpTo(position); }};
    TEditBuffer m_edit;
    int m_overrideRecord = -1; // the record calculated or filtered right now
    int m_programFill = 0;     // TProgramFill scopes open
    bool m_editByUser = false; // the row being edited holds a change of the user's

    TPendingWrites m_pendingWrites;
    TViewNotifier m_notify{*this};
    TFieldBinding m_binding{*this, m_fields, m_notify};
    TCalcFields m_calc{*this};
};
