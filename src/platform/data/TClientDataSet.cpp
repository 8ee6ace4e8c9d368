/*
 * A client dataset: rows live in a TRecordSet shared through a shared_ptr by this cursor and its
 * clones, and each cursor keeps its own view (filter and order), cursor position and edit buffer.
 * Open and setData build the record set from a provider packet or a given one. Edit, Insert and
 * Append fill m_edit, and Post writes it into the record set and its change log. notifyOthers then
 * makes every other cursor on the same rows rebuild its view. ApplyUpdates sends the log's delta
 * to the provider, and reconcile accepts what was written and resolves each refused row.
 */
#include "platform/data/TClientDataSet.h"

#include "platform/data/EDatabaseError.h"
#include "platform/data/EProviderNotFound.h"
#include "platform/data/FieldText.h"
#include "platform/data/TAggregate.h"
#include "platform/data/TChangeLog.h"
#include "platform/data/TFilterExpression.h"
#include "platform/data/TRecordSet.h"

#include <QHash>
#include <QScopedValueRollback>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>

namespace {
VariantList keyList(const Variant& keyValues, int count) {
    // Several field names, or a single-element array, take the array's elements as the keys.
    // Otherwise the whole value is one key, so one field name with a two-element array yields one
    // key holding that array.
    if (keyValues.isArray() && (count > 1 || keyValues.count() == 1))
        return keyValues.toArray();
    return VariantList{keyValues};
}
} // namespace

TClientDataSet::TClientDataSet(QObject* owner, const QString& name) : QObject(owner) {
    setObjectName(name);
}

TClientDataSet::~TClientDataSet() {
    m_state = dsInactive;
    detach();
}

// ---- state helpers ----

void TClientDataSet::checkActive() const {
    if (!Active())
        throw EDatabaseError(
            QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(Name()));
}

void TClientDataSet::checkCanModify() const {
    if (m_readOnly)
        throw EDatabaseError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(Name()));
}

void TClientDataSet::setReadOnly(bool readOnly) {
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    emit readOnlyChanged(readOnly);
}

// Notifies only on a real change. openOn, Close, Post, Cancel and changedElsewhere assign m_state
// directly and send their own notices.
void TClientDataSet::setState(TDataSetState state) {
    if (m_state == state)
        return;
    m_state = state;
    m_notify.stateChanged(state);
}

void TClientDataSet::DisableControls() {
    m_notify.disable();
}

void TClientDataSet::EnableControls() {
    // When enable() returns true, the views are reset and told the current row again, so they
    // catch up on what changed while notices were held back.
    if (m_notify.enable()) {
        m_notify.reset();
        m_notify.currentRowChanged(currentRow());
    }
}

size_t TClientDataSet::memoryBytes() const {
    if (!m_data)
        return 0;
    // Reserved capacity counts, not just the used size. The status, logged and byUser slots count
    // one byte each, and origin and order count four bytes, the size of a qint32.
    return m_data->store.memoryBytes() + m_data->status.capacity() + m_data->logged.capacity() +
           m_data->byUser.capacity() + (m_data->origin.capacity() + m_data->order.capacity()) * 4 +
           m_view.memoryBytes();
}

// ---- structure ----

TField* TClientDataSet::AddField(const QString& name, TFieldType type, int size, TFieldKind kind) {
    if (Active())
        throw EDatabaseError(
            QStringLiteral("%1: Cannot perform this operation on an open dataset").arg(Name()));
    return m_binding.addField(name, type, size, kind);
}

void TClientDataSet::RemoveFields() {
    if (Active())
        throw EDatabaseError(
            QStringLiteral("%1: Cannot perform this operation on an open dataset").arg(Name()));
    m_binding.removeFields();
}

void TClientDataSet::RemoveField(TField* field) {
    if (Active())
        throw EDatabaseError(
            QStringLiteral("%1: Cannot perform this operation on an open dataset").arg(Name()));
    m_binding.removeField(field);
}

// The explicit field definitions are used when there are any. Otherwise they are built from the
// data fields; calculated, lookup and aggregate fields take no column.
void TClientDataSet::CreateDataSet() {
    TFieldDefs defs = m_fieldDefs;
    if (defs.isEmpty())
        for (const auto& f : m_fields)
            if (f->FieldKind() == fkData)
                defs.append({f->FieldName(), f->DataType(), f->Size(), f->Required(), false});
    if (defs.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: Field definitions are missing").arg(Name()));
    Close();
    openOn(TDataPacket(defs));
}

// Any pending edit is dropped. A fresh, empty record set takes over the same definitions and
// column storage kinds, and every cursor sharing the old rows moves to it.
void TClientDataSet::EmptyDataSet() {
    checkActive();
    Cancel();
    auto fresh = std::make_shared<TRecordSet>();
    fresh->fieldDefs = m_data->fieldDefs;
    std::vector<TStorageKind> kinds;
    for (int c = 0; c < m_data->store.columnCount(); ++c)
        kinds.push_back(m_data->store.storage(c));
    fresh->store = TRecordStore(kinds);
    // The list is copied because attach removes each cursor from the old record set's list.
    const QList<TClientDataSet*> cursors = m_data->cursors;
    for (TClientDataSet* c : cursors)
        c->attach(fresh);
    for (TClientDataSet* c : cursors) {
        c->rebuildView();
        c->m_cursor.clear();
        c->m_notify.reset();
    }
}

// Leaves any previous record set first. Joining the new one's cursor list is what lets
// notifyOthers reach this cursor. A null pointer leaves the cursor without rows.
void TClientDataSet::attach(std::shared_ptr<TRecordSet> data) {
    detach();
    m_data = std::move(data);
    if (m_data)
        m_data->cursors.append(this);
}

void TClientDataSet::detach() {
    if (m_data)
        m_data->cursors.removeAll(this);
    m_data.reset();
}

void TClientDataSet::showFromFirst() {
    rebuildView();
    m_cursor.toFirst();
    m_notify.stateChanged(m_state);
    m_notify.reset();
}

void TClientDataSet::bindFields() {
    m_binding.bind(*m_data);
    // Aggregates are rebuilt from the fields on every bind and look up their source columns by
    // name through the binding.
    m_aggregates.clear();
    for (const auto& f : m_fields)
        if (f->FieldKind() == fkAggregate)
            m_aggregates.emplace_back(
                *f, [this](const QString& name) { return m_binding.findColumn(name); });
}

// ---- open and close ----

void TClientDataSet::Open() {
    if (Active())
        return;
    fire(BeforeOpen);
    // Data left by setData is used once, then dropped, and the provider is not asked.
    if (m_pendingData) {
        TDataPacket packet = std::move(*m_pendingData);
        m_pendingData.reset();
        openOn(std::move(packet));
    } else {
        m_provider.checkAssigned();
        FetchResult result = m_provider.getRecords(true, m_params);
        openOn(std::move(result.Packet));
        // This is set after openOn, which clears m_moreData. More packets are fetched only when
        // the provider reports more and packetRecords is positive.
        m_moreData = result.MoreData && m_provider.packetRecords() > 0;
    }
    fire(AfterOpen);
    scrolled();
}

void TClientDataSet::openOn(TDataPacket packet) {
    auto data = std::make_shared<TRecordSet>();
    data->fieldDefs = packet.fieldDefs();
    data->store = std::move(packet.records());
    data->status.assign(packet.statuses().begin(), packet.statuses().end());
    data->syncMeta();
    // The order starts as the record numbers themselves: three records give 0, 1, 2.
    data->order.resize(size_t(data->store.recordCount()));
    for (size_t i = 0; i < data->order.size(); ++i)
        data->order[i] = qint32(i);
    attach(data);
    m_moreData = false;
    // If binding fails, the record set is left again and the error is passed on, so the dataset
    // stays closed.
    try {
        bindFields();
    } catch (...) {
        m_aggregates.clear();
        detach();
        throw;
    }
    // The state is browse, and calculated fields are worked out for every record before
    // showFromFirst builds the view. That way a filter that reads calculated fields sees their
    // values.
    m_state = dsBrowse;
    if (m_calc.any())
        for (int r = 0; r < m_data->store.recordCount(); ++r)
            m_calc.calculate(r);
    showFromFirst();
}

void TClientDataSet::Close() {
    if (!Active())
        return;
    fire(BeforeClose);
    m_edit.clear();
    m_state = dsInactive;
    detach();
    m_view.clear();
    m_cursor.clear();
    m_moreData = false;
    m_aggregates.clear();
    m_binding.unbind();
    m_notify.stateChanged(m_state);
    m_notify.reset();
    fire(AfterClose);
}

TDataPacket TClientDataSet::Data() const {
    checkActive();
    TDataPacket packet(m_data->fieldDefs);
    const int columns = m_data->dataColumnCount();
    // Rows go out in the record set's order. A row deleted while its deletion is still logged is
    // left out. Every other row keeps its status and is tagged with its record number.
    for (qint32 r : m_data->order) {
        if (m_data->statusOf(r) == usDeleted && m_data->isLogged(r))
            continue;
        const int row = packet.appendRow(m_data->statusOf(r), r);
        for (int c = 0; c < columns; ++c)
            packet.setValue(row, c, m_data->store.value(r, c));
    }
    return packet;
}

void TClientDataSet::AppendData(TDataPacket packet) {
    checkActive();
    CheckBrowseMode();
    appendPacket(std::move(packet));
}

void TClientDataSet::setData(const TDataPacket& packet) {
    setData(TDataPacket(packet));
}

// Open picks up the packet stored here, and fires BeforeOpen and AfterOpen as usual.
void TClientDataSet::setData(TDataPacket&& packet) {
    Close();
    m_pendingData = std::make_unique<TDataPacket>(std::move(packet));
    Open();
}

// ---- remote calls ----

bool TClientDataSet::CanFetchMore() const {
    return Active() && m_moreData;
}

int TClientDataSet::GetNextPacket() {
    if (!CanFetchMore() || !m_provider.server())
        return 0;
    FetchResult result = m_provider.getRecords(false, m_params);
    const int count = result.Packet.rowCount();
    // An empty packet ends fetching, so FetchAll and fetchUpTo cannot loop on a server that keeps
    // saying there is more.
    m_moreData = result.MoreData && count > 0;
    if (count > 0)
        appendPacket(std::move(result.Packet));
    return count;
}

void TClientDataSet::appendPacket(TDataPacket packet) {
    // The column count and each column's storage kind must match. Nothing is changed when they do
    // not.
    if (packet.fieldCount() != m_data->dataColumnCount())
        throw EDatabaseError(
            QStringLiteral("%1: A packet of another structure arrived").arg(Name()));
    for (int c = 0; c < packet.fieldCount(); ++c)
        if (storageKindOf(packet.fieldDefs()[c].DataType) != m_data->store.storage(c))
            throw EDatabaseError(
                QStringLiteral("%1: A packet of another structure arrived").arg(Name()));
    const int first = m_data->store.recordCount();
    m_data->store.append(std::move(packet.records()));
    m_data->syncMeta();
    const int last = m_data->store.recordCount();
    for (int r = first; r < last; ++r)
        m_data->order.push_back(r);
    if (m_calc.any())
        for (int r = first; r < last; ++r)
            m_calc.calculate(r);
    // While inserting, the pending row shifts the positions that rows past it show at (see
    // recordAt), so rows appended at the view's end would be announced at the wrong place. In that
    // case, and when the view reorders, the view is rebuilt and reset instead.
    const bool plain = !m_view.reorders() && m_state != dsInsert;
    if (plain) {
        const int oldSize = m_view.size();
        m_notify.rowsAboutToBeInserted(oldSize, last - first);
        for (int r = first; r < last; ++r)
            m_view.append(r);
        m_notify.rowsInserted(oldSize, last - first);
    } else {
        rebuildKeeping(currentRecord());
        m_notify.reset();
    }
    notifyOthers();
}

void TClientDataSet::FetchAll() {
    while (CanFetchMore())
        if (GetNextPacket() == 0)
            break;
}

void TClientDataSet::FetchParams() {
    m_provider.checkAssigned();
    m_params = m_provider.getParams();
}

void TClientDataSet::Execute() {
    m_provider.checkAssigned();
    const TParams returned = m_provider.execute(m_params);
    // Only output and input-output parameters come back, and only into parameters of the same
    // name. Other returned names are ignored.
    for (const TParam& p : returned)
        if (p.ParamType() != ptInput)
            if (TParam* own = m_params.FindParam(p.Name()))
                own->setValue(p.Value());
}

void TClientDataSet::RefreshRecord() {
    checkActive();
    m_provider.checkAssigned();
    CheckBrowseMode();
    const int r = currentRecord();
    if (r < 0)
        return;
    // A row with logged changes would lose them to the server's values, so it is refused.
    if (m_data->isLogged(r))
        throw EDatabaseError(
            QStringLiteral("%1: Must apply updates before refreshing data").arg(Name()));
    TDataPacket request(m_data->fieldDefs);
    const int row = request.appendRow(usUnmodified, r);
    for (int c = 0; c < m_data->dataColumnCount(); ++c)
        request.setValue(row, c, m_data->store.value(r, c));
    const TDataPacket answer = m_provider.rowRequest(request);
    if (answer.rowCount() < 1)
        return;
    // The first answered row is copied column by column, matched by name. Answer fields the
    // dataset lacks are skipped, and an empty answer leaves the row as it was.
    for (int c = 0; c < answer.fieldCount(); ++c) {
        const int col = indexOfFieldDef(m_data->fieldDefs, answer.fieldDefs()[c].Name);
        if (col >= 0)
            m_data->store.setValue(r, col, answer.value(0, c));
    }
    if (m_calc.any())
        m_calc.calculate(r);
    m_notify.rowChanged(m_cursor.position());
    notifyOthers();
}

// ---- filters and indexes ----

bool TClientDataSet::accepts(int record) {
    // While the filter runs, fields read `record`, and the state is dsFilter. Both are restored on
    // leaving, even by an exception.
    const QScopedValueRollback overrideRecord(m_overrideRecord, record);
    const QScopedValueRollback state(m_state, dsFilter);
    bool accept = true;
    if (const TFilterExpression* expression = m_view.filterExpression())
        accept = expression->accepts(
            [this](const QString& name) { return m_fields.FieldByName(name)->Value(); });
    // OnFilterRecord is asked only about records the filter expression accepted.
    if (accept && OnFilterRecord)
        OnFilterRecord(*this, accept);
    return accept;
}

void TClientDataSet::rebuildView() {
    if (!m_data) {
        m_view.clear();
        return;
    }
    // The view asks accepts() about each record, and resolves index field names to columns through
    // the binding.
    m_view.rebuild(
        *m_data, [this](int record) { return accepts(record); },
        [this](const QString& name) { return m_binding.columnOf(name); });
}

void TClientDataSet::rebuildKeeping(int record) {
    rebuildView();
    m_cursor.keep(record);
}

// Runs on every other cursor after a change. A closed cursor ignores it, and an open one drops its
// pending edit and rebuilds its view around its current record.
void TClientDataSet::changedElsewhere() {
    if (!Active())
        return;
    if (m_state == dsInsert || m_state == dsEdit) {
        // The other cursor's change wins over a half-made edit here.
        m_edit.clear();
        m_state = dsBrowse;
    }
    rebuildKeeping(currentRecord());
    m_notify.reset();
}

void TClientDataSet::notifyOthers() {
    if (!m_data)
        return;
    // The loop walks a copy, so a handler run during a rebuild that opens or closes a cursor on
    // these rows cannot disturb it.
    const QList<TClientDataSet*> cursors = m_data->cursors;
    for (TClientDataSet* c : cursors)
        if (c != this)
            c->changedElsewhere();
}

// The setting is kept even while closed. When open, any edit is posted and the view is rebuilt on
// the current record.
void TClientDataSet::setIndexFieldNames(const QString& fields) {
    m_view.setIndexFieldNames(fields);
    if (Active()) {
        CheckBrowseMode();
        rebuildKeeping(currentRecord());
        m_notify.reset();
    }
}

void TClientDataSet::AddIndex(const QString& name, const QString& fields, TIndexOptions options,
                              const QString& descFields, const QString& caseInsFields) {
    m_view.addIndex({name, fields, options, descFields, caseInsFields});
}

void TClientDataSet::DeleteIndex(const QString& name) {
    m_view.deleteIndex(name);
}

void TClientDataSet::setIndexName(const QString& name) {
    // An empty name clears the index. An unknown name throws before anything changes.
    if (!name.isEmpty() && !m_view.hasIndex(name))
        throw EDatabaseError(QStringLiteral("%1: Index '%2' not found").arg(Name(), name));
    m_view.setIndexName(name);
    if (Active()) {
        CheckBrowseMode();
        rebuildKeeping(currentRecord());
        m_notify.reset();
    }
}

void TClientDataSet::setFilter(const QString& filter) {
    m_view.setFilter(filter);
    // A new filter text changes nothing visible unless filtering is on. When it applies, the
    // cursor goes back to the first row.
    if (Active() && m_view.filtered()) {
        CheckBrowseMode();
        rebuildView();
        m_cursor.moveTo(0, false);
        m_notify.reset();
    }
}

void TClientDataSet::setFiltered(bool filtered) {
    if (m_view.filtered() == filtered)
        return;
    m_view.setFiltered(filtered);
    if (Active()) {
        CheckBrowseMode();
        rebuildView();
        m_cursor.moveTo(0, false);
        m_notify.reset();
    }
}

void TClientDataSet::setFilterOptions(TFilterOptions options) {
    m_view.setFilterOptions(options);
    setFilter(m_view.filter());
}

// With Reset, this cursor starts with no index or filter settings. Otherwise its settings and
// OnFilterRecord are copied from `source`, unless KeepSettings keeps its own. Either way it shares
// the source's record set and is bound to it as a clone.
void TClientDataSet::CloneCursor(TClientDataSet* source, bool Reset, bool KeepSettings) {
    source->checkActive();
    Close();
    if (Reset) {
        m_view.clearSettings();
    } else if (!KeepSettings) {
        m_view.copySettings(source->m_view);
        OnFilterRecord = source->OnFilterRecord;
    }
    attach(source->m_data);
    m_binding.bindClone(*m_data);
    m_state = dsBrowse;
    showFromFirst();
}

// ---- values ----

int TClientDataSet::currentRecord() const {
    return m_data ? m_cursor.record() : -1;
}

int TClientDataSet::recordAt(int row) const {
    // While inserting, the pending row and every row after it read the view one place back. With
    // the insert at row 2, row 3 reads view row 2. Row 2 itself reads view row 1, so callers
    // handle the pending row first.
    if (m_state == dsInsert && row >= m_edit.insertPosition())
        --row;
    return row >= 0 && row < m_view.size() ? m_view.record(row) : -1;
}

int TClientDataSet::pendingRow() const {
    return m_state == dsInsert ? m_edit.insertPosition()
           : m_state == dsEdit ? m_cursor.position()
                               : -1;
}

int TClientDataSet::rowCount() const {
    // Counts the pending insert row, unlike RecordCount.
    return m_view.size() + (m_state == dsInsert ? 1 : 0);
}

int TClientDataSet::currentRow() const {
    if (m_state == dsInsert)
        return m_edit.insertPosition();
    return currentRecord() < 0 ? -1 : m_cursor.position();
}

Variant TClientDataSet::valueAt(int row, const TField& field) const {
    if (!Active())
        return Variant::null();
    // An aggregate has one value for every row.
    if (field.FieldKind() == fkAggregate)
        return aggregate(field);
    // QList::value gives null for a column the buffer does not hold.
    if (m_state == dsInsert && row == m_edit.insertPosition())
        return m_edit.values().value(field.m_column, Variant::null());
    if ((m_state == dsEdit) && row == m_cursor.position())
        return m_edit.values().value(field.m_column, Variant::null());
    const int r = recordAt(row);
    return r < 0 || field.m_column < 0 ? Variant::null() : m_data->store.value(r, field.m_column);
}

namespace {
// The class given to each number met: a table by number where the numbers lie close together
// (codes, ids), else a hash.
class NumberClasses {
public:
    // Without a range (low > high): the hash.
    NumberClasses(qint64 low, qint64 high, int rows) {
        // A table is used when the span is below twice the row count plus 1024. For 100 rows
        // holding 5000 to 5200, the span of 200 is below 1224, so the table gets 201 slots. The
        // unsigned subtraction keeps wide spans from overflowing.
        if (low <= high && quint64(high) - quint64(low) < quint64(rows) * 2 + 1024) {
            m_low = low;
            m_table.assign(size_t(quint64(high) - quint64(low) + 1), -1);
        }
    }
    template <typename Make> int classOf(qint64 number, Make make) {
        if (!m_table.empty()) {
            // A slot of -1 has no class yet, so `make` runs only the first time a number is met.
            int& c = m_table[size_t(quint64(number) - quint64(m_low))];
            if (c < 0)
                c = make();
            return c;
        }
        auto it = m_hash.find(number);
        if (it == m_hash.end())
            it = m_hash.insert(number, make());
        return *it;
    }

private:
    qint64 m_low = 0;
    std::vector<int> m_table;
    QHash<qint64, int> m_hash;
};

// A number column's classes (see distinctValues): each row's key (an integer's value, a real's
// bits) is read once, with the integers' range for a table by number where they lie close
// together; the classes are given in a second walk of the keys alone. `recordOf` gives a row's
// record (-1: its value is elsewhere, see `elsewhere`), `firstMet` the class of a record whose
// key is met for the first time, `null` the class of a row without a value. A function of its
// own, so that its walks keep what they use in registers.
template <typename RecordOf>
void classNumbers(const TRecordStore::NumberCells& cells, bool real, RecordOf recordOf,
                  std::vector<int>& classOfRow, const std::function<int(int record)>& firstMet,
                  const std::function<int(int row)>& elsewhere, const std::function<int()>& null) {
    // Meanwhile a row's class tells what it holds instead of a number.
    constexpr int kNumber = 0;
    constexpr int kNull = -1;
    constexpr int kElsewhere = -2;
    const int rows = int(classOfRow.size());
    // The keys are left uninitialised. Only rows marked kNumber get a key written, and only those
    // are read.
    const auto keys = std::make_unique_for_overwrite<qint64[]>(size_t(rows));
    int* classes = classOfRow.data();
    // While low exceeds high, no integer has been met, and the first one sets low.
    qint64 low = 1;
    qint64 high = 0;
    for (int row = 0; row < rows; ++row) {
        const int record = recordOf(row);
        if (record < 0) {
            classes[row] = kElsewhere;
        } else if (!cells.hasValue(record)) {
            classes[row] = kNull;
        } else if (real) {
            const double d = cells.doubleAt(record);
            // A real is keyed by its bits, so two reals share a key only when their bits match.
            std::memcpy(&keys[size_t(row)], &d, sizeof d);
            classes[row] = kNumber;
        } else {
            const qint64 n = cells.intAt(record);
            keys[size_t(row)] = n;
            classes[row] = kNumber;
            low = low > high ? n : std::min(low, n);
            high = std::max(high, n);
        }
    }
    // Reals pass an empty range, so they always go to the hash.
    NumberClasses byNumber(real ? 1 : low, real ? 0 : high, rows);
    for (int row = 0; row < rows; ++row) {
        int& cls = classes[row];
        if (cls == kNumber)
            cls = byNumber.classOf(keys[size_t(row)], [&] { return firstMet(recordOf(row)); });
        else
            cls = cls == kNull ? null() : elsewhere(row);
    }
}
} // namespace

std::vector<Variant> TClientDataSet::distinctValues(const TField& field,
                                                    std::vector<int>& classOfRow) const {
    // Fills classOfRow with an index into the returned values for each row, including a pending
    // insert row, and returns the values in the order first met. For example, rows holding 3,
    // null, 3 give classes 0, 1, 0 and values {3, null}.
    const int rows = Active() ? rowCount() : 0;
    classOfRow.assign(size_t(rows), 0);
    std::vector<Variant> values;
    const auto classOf = [&values](const Variant& value) {
        const auto it = std::find(values.begin(), values.end(), value);
        if (it != values.end())
            return int(it - values.begin());
        values.push_back(value);
        return int(values.size()) - 1;
    };
    const int column = field.m_column;
    const TStorageKind kind =
        rows && column >= 0 ? m_data->store.storage(column) : TStorageKind::Any;
    // Aggregate, unbound or untyped columns read every row as a Variant and look each one up in
    // the values met so far.
    if (field.FieldKind() == fkAggregate || column < 0 || kind == TStorageKind::Any) {
        for (int row = 0; row < rows; ++row)
            classOfRow[size_t(row)] = classOf(valueAt(row, field));
        return values;
    }
    const TRecordStore& store = m_data->store;
    const bool text = kind == TStorageKind::Text || kind == TStorageKind::Bytes;
    const bool real = kind == TStorageKind::Double || kind == TStorageKind::DateTime;
    int nullClass = -1;
    const int pending = pendingRow();
    // Rows past an insertion are the view's one further on.
    const bool inserting = m_state == dsInsert;
    // The pending row, -1 here, is read from the edit buffer through valueAt. Outside an insert,
    // view positions map straight to records.
    const auto recordOf = [&, records = m_view.records().data()](int row) {
        return row == pending ? -1 : inserting ? recordAt(row) : int(records[size_t(row)]);
    };
    const TRecordStore::NumberCells cells = store.numberCells(column);
    const auto classOfNull = [&] {
        if (nullClass < 0)
            nullClass = classOf(Variant::null());
        return nullClass;
    };
    if (!text) {
        classNumbers(
            cells, real, recordOf, classOfRow,
            [&](int record) { return classOf(store.value(record, column)); },
            [&](int row) { return classOf(valueAt(row, field)); }, classOfNull);
        return values;
    }
    // The keys point into the store's own bytes, and nothing in this call changes the store while
    // they are held.
    QHash<QByteArrayView, int> byBytes;
    // A value first met in the pending row keeps the class it got there.
    const auto classOfBytes = [&](QByteArrayView key, int record) {
        auto it = byBytes.find(key);
        if (it == byBytes.end())
            it = byBytes.insert(key, classOf(store.value(record, column)));
        return *it;
    };
    for (int row = 0; row < rows; ++row) {
        int& cls = classOfRow[size_t(row)];
        const int record = recordOf(row);
        if (record < 0)
            cls = classOf(valueAt(row, field));
        else if (!cells.hasValue(record))
            cls = classOfNull();
        else
            cls = classOfBytes(store.rawBytes(record, column), record);
    }
    return values;
}

std::optional<double> TClientDataSet::numberAt(int row, const TField& field) const {
    const TStorageKind kind = storageKindOf(field.DataType());
    // Text, bytes and untyped columns have no number.
    if (kind == TStorageKind::Text || kind == TStorageKind::Bytes || kind == TStorageKind::Any)
        return std::nullopt;
    const int column = field.m_column;
    const bool pending = (m_state == dsInsert && row == m_edit.insertPosition()) ||
                         (m_state == dsEdit && row == m_cursor.position());
    // A pending row, an unbound field, an aggregate or a closed dataset is read as a Variant, with
    // a boolean giving 0 or 1.
    if (!Active() || pending || column < 0 || field.FieldKind() == fkAggregate) {
        const Variant value = valueAt(row, field);
        if (!value.hasValue())
            return std::nullopt;
        return kind == TStorageKind::Boolean ? double(value.toBool()) : value.toDouble();
    }
    const int record = recordAt(row);
    const TRecordStore& store = m_data->store;
    // A null or unassigned cell has no number.
    if (record < 0 || store.state(record, column) != TRecordStore::Value)
        return std::nullopt;
    if (kind == TStorageKind::Double || kind == TStorageKind::DateTime)
        return store.doubleValue(record, column);
    return double(store.intValue(record, column));
}

template <typename Add>
void TClientDataSet::eachNumber(const TField& field, int count, const std::vector<int>* rows,
                                Add add) const {
    const TStorageKind kind = storageKindOf(field.DataType());
    const int column = field.m_column;
    // Direct cell reads are possible only for a bound, numeric data column of an open dataset.
    const bool cells = Active() && column >= 0 && field.FieldKind() != fkAggregate &&
                       kind != TStorageKind::Text && kind != TStorageKind::Bytes &&
                       kind != TStorageKind::Any;
    const bool real = kind == TStorageKind::Double || kind == TStorageKind::DateTime;
    const auto rowAt = [rows](int i) { return rows ? (*rows)[size_t(i)] : i; };
    // On the Variant path, `add` runs for every row, and a row without a number adds 0. On the
    // cell paths, cells without a value are skipped.
    if (!cells) {
        for (int i = 0; i < count; ++i)
            add(i, numberAt(rowAt(i), field).value_or(0.0));
        return;
    }
    const int pending = pendingRow();
    const TRecordStore::NumberCells numbers = m_data->store.numberCells(column);
    if (!rows && pending < 0) {
        // A footer sums every row whenever it is painted: the view's records straight.
        const std::vector<qint32>& records = m_view.records();
        const auto each = [&](auto number) {
            // The count is clamped to the view's size.
            for (int i = 0, n = std::min(count, int(records.size())); i < n; ++i)
                if (const int record = records[size_t(i)]; numbers.hasValue(record))
                    add(i, number(record));
        };
        if (real)
            each([&numbers](int record) { return numbers.doubleAt(record); });
        else
            each([&numbers](int record) { return double(numbers.intAt(record)); });
        return;
    }
    for (int i = 0; i < count; ++i) {
        const int row = rowAt(i);
        // The pending row is read through numberAt, which takes it from the edit buffer.
        const int record = row != pending ? recordAt(row) : -1;
        if (record < 0)
            add(i, numberAt(row, field).value_or(0.0));
        else if (numbers.hasValue(record))
            add(i, real ? numbers.doubleAt(record) : double(numbers.intAt(record)));
    }
}

double TClientDataSet::sumOf(const TField& field, const std::vector<int>* rows) const {
    // Without a row list, every row is summed, including a pending insert row.
    const int count = rows ? int(rows->size()) : (Active() ? rowCount() : 0);
    double total = 0;
    eachNumber(field, count, rows, [&total](int, double value) { total += value; });
    return total;
}

std::vector<double> TClientDataSet::sumsByClass(const TField& field,
                                                const std::vector<int>& classOfRow,
                                                int classes) const {
    std::vector<double> sums(size_t(std::max(classes, 0)), 0.0);
    // Rows past the shorter of classOfRow and rowCount are left out. A class outside 0..classes-1
    // adds nothing.
    const int count = std::min(int(classOfRow.size()), Active() ? rowCount() : 0);
    eachNumber(field, count, nullptr, [&](int row, double value) {
        const int c = classOfRow[size_t(row)];
        if (c >= 0 && c < classes)
            sums[size_t(c)] += value;
    });
    return sums;
}

TUpdateStatus TClientDataSet::statusAt(int row) const {
    if (m_state == dsInsert && row == m_edit.insertPosition())
        return usInserted;
    const int r = recordAt(row);
    return r < 0 ? usUnmodified : m_data->statusOf(r);
}

Variant TClientDataSet::fieldValue(const TField& field) const {
    if (!Active() || !m_data)
        return Variant::null();
    if (field.FieldKind() == fkAggregate)
        return aggregate(field);
    const int col = field.m_column;
    if (col < 0)
        return Variant::null();
    // Sources are tried in order. The row being calculated comes first, then the record a filter
    // or calculation is reading (for example record 7 while accepts(7) runs), then the edit
    // buffer, then the current record.
    if (const VariantList* calcBuffer = m_calc.buffer())
        return (*calcBuffer)[col];
    if (m_overrideRecord >= 0)
        return m_data->store.value(m_overrideRecord, col);
    if (m_state == dsEdit || m_state == dsInsert)
        return m_edit.values()[col];
    const int r = currentRecord();
    return r < 0 ? Variant::null() : m_data->store.value(r, col);
}

Variant TClientDataSet::oldFieldValue(const TField& field) const {
    if (!Active() || field.m_column < 0)
        return Variant::null();
    const int r = m_overrideRecord >= 0 ? m_overrideRecord : currentRecord();
    // The new row of an insert has no old values unless a record is being read in its stead.
    if (r < 0 || (m_state == dsInsert && m_overrideRecord < 0))
        return Variant::null();
    const int o = m_data->origin[size_t(r)];
    return m_data->store.value(o >= 0 ? o : r, field.m_column);
}

void TClientDataSet::setFieldValue(TField& field, const Variant& value) {
    checkActive();
    if (field.FieldKind() == fkAggregate)
        throw EDatabaseError(
            QStringLiteral("Field '%1' cannot be modified").arg(field.DisplayName()));
    // Coercion comes first, so a value that cannot be converted changes nothing.
    const Variant typed = FieldText::coerce(value, field.DataType());
    // During a calculation only calculated and lookup fields may be set. They go into the row
    // being calculated, or else into the store row of the record being read.
    if (m_state == dsCalcFields) {
        if (field.FieldKind() == fkData)
            throw EDatabaseError(
                QStringLiteral("Field '%1' cannot be modified").arg(field.DisplayName()));
        if (VariantList* calcBuffer = m_calc.buffer())
            (*calcBuffer)[field.m_column] = typed;
        else
            m_data->store.setValue(m_overrideRecord, field.m_column, typed);
        return;
    }
    if (m_state != dsEdit && m_state != dsInsert)
        throw EDatabaseError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(Name()));
    // Read-only data fields are refused, but read-only fields of other kinds may still be set
    // while editing.
    if (field.ReadOnly() && field.FieldKind() == fkData)
        throw EDatabaseError(
            QStringLiteral("Field '%1' cannot be modified").arg(field.DisplayName()));
    m_edit.values()[field.m_column] = typed;
    if (field.FieldKind() == fkData) {
        // A data field set while m_programFill is zero marks the edit as the user's. Only data
        // fields trigger a recalculation, and calculateBuffer ignores re-entry.
        m_editByUser = m_editByUser || m_programFill == 0;
        m_calc.calculateBuffer(m_edit.values(), currentRecord());
    }
    if (!m_calc.buffer())
        m_notify.rowChanged(currentRow());
    if (field.OnChange)
        field.OnChange(field);
}

Variant TClientDataSet::aggregate(const TField& field) const {
    // The aggregate is found by field identity and computed from the store, the view's records and
    // the notifier's change count. A field without a registered aggregate gives null.
    for (const TAggregate& a : m_aggregates)
        if (&a.field() == &field)
            return a.value(m_data->store, m_view.records(), m_notify.changes());
    return Variant::null();
}

// ---- navigation ----

void TClientDataSet::scrolled() {
    m_notify.currentRowChanged(currentRow());
    fire(AfterScroll);
}

void TClientDataSet::fetchUpTo(int position) {
    // Fetches only while fetching on demand is allowed, and stops at an empty packet.
    while (position >= m_view.size() && CanFetchMore() && m_fetchOnDemand)
        if (GetNextPacket() == 0)
            break;
}

void TClientDataSet::First() {
    checkActive();
    CheckBrowseMode();
    fire(BeforeScroll);
    m_cursor.first();
    scrolled();
}

void TClientDataSet::Last() {
    checkActive();
    CheckBrowseMode();
    fire(BeforeScroll);
    // Everything is fetched first, so the last row is the last of all the data.
    FetchAll();
    m_cursor.last();
    scrolled();
}

void TClientDataSet::Next() {
    MoveBy(1);
}

void TClientDataSet::Prior() {
    MoveBy(-1);
}

int TClientDataSet::MoveBy(int distance) {
    checkActive();
    CheckBrowseMode();
    // A zero move or an empty view fires no scroll events.
    if (distance == 0 || m_view.empty())
        return m_cursor.moveBy(distance); // no scroll
    fire(BeforeScroll);
    const int moved = m_cursor.moveBy(distance);
    // A move that is stopped at an end still counts as a scroll.
    if (moved != 0 || m_cursor.bof() || m_cursor.eof())
        scrolled();
    return moved;
}

int TClientDataSet::RecNo() const {
    if (!Active() || m_state == dsInsert || !m_data)
        return -1;
    return m_cursor.recNo();
}

void TClientDataSet::setRecNo(int recNo) {
    checkActive();
    CheckBrowseMode();
    fire(BeforeScroll);
    m_cursor.setRecNo(recNo);
    scrolled();
}

int TClientDataSet::RecordCount() const {
    return Active() ? m_view.size() : 0;
}

int TClientDataSet::findRecord(const QString& keyFields, const Variant& keyValues,
                               TLocateOptions options) {
    checkActive();
    // The whole data is fetched first, so a key held only by unfetched rows is still found.
    FetchAll();
    const QStringList names = splitFieldNames(keyFields);
    if (names.isEmpty())
        return -1;
    const VariantList keys = keyList(keyValues, int(names.size()));
    if (keys.size() != names.size())
        throw EDatabaseError(QStringLiteral("%1: Wrong number of key values").arg(Name()));
    std::vector<int> columns;
    VariantList typedKeys;
    for (int i = 0; i < names.size(); ++i) {
        const TField* f = m_fields.FieldByName(names[i]);
        columns.push_back(m_binding.columnOf(names[i]));
        // A key that does not convert to the field's type is searched for as given.
        try {
            typedKeys << FieldText::coerce(keys[i], f->DataType());
        } catch (const EConvertError&) {
            typedKeys << keys[i];
        }
    }
    return m_view.find(m_data->store, columns, typedKeys, options);
}

bool TClientDataSet::Locate(const QString& keyFields, const Variant& keyValues,
                            TLocateOptions options) {
    checkActive();
    CheckBrowseMode();
    // BeforeScroll fires even when nothing is found, but AfterScroll fires only after a move.
    fire(BeforeScroll);
    const int pos = findRecord(keyFields, keyValues, options);
    if (pos < 0)
        return false;
    m_cursor.moveToFound(pos);
    scrolled();
    return true;
}

Variant TClientDataSet::Lookup(const QString& keyFields, const Variant& keyValues,
                               const QString& resultFields) {
    // The cursor does not move. One result field gives its value, and several give an array of
    // their values.
    const int pos = findRecord(keyFields, keyValues, {});
    if (pos < 0)
        return Variant::null();
    const qint32 r = m_view.record(pos);
    const QStringList names = splitFieldNames(resultFields);
    VariantList values;
    for (const QString& name : names) {
        const TField* f = m_fields.FieldByName(name);
        values << (f->FieldKind() == fkAggregate ? aggregate(*f)
                                                 : m_data->store.value(r, f->m_column));
    }
    return values.size() == 1 ? values.first() : Variant(values);
}

TBookmark TClientDataSet::Bookmark() const {
    // A bookmark is the record number, so it stays valid across reordering and filtering of the
    // view.
    return currentRecord();
}

void TClientDataSet::setBookmark(TBookmark bookmark) {
    checkActive();
    CheckBrowseMode();
    fire(BeforeScroll);
    if (!m_cursor.gotoBookmark(bookmark))
        throw EDatabaseError(QStringLiteral("%1: Record not found").arg(Name()));
    scrolled();
}

bool TClientDataSet::BookmarkValid(TBookmark bookmark) const {
    return m_cursor.bookmarkValid(bookmark);
}

// ---- editing ----

void TClientDataSet::UpdateRecord() {
    checkActive();
    // Writes any pending values into the fields. If a write refuses, the operation stops silently
    // with EAbort.
    if (!m_pendingWrites.writeAll())
        throw EAbort();
}

void TClientDataSet::CheckBrowseMode() {
    checkActive();
    UpdateRecord();
    if (m_state == dsEdit || m_state == dsInsert)
        Post();
}

void TClientDataSet::Edit() {
    checkActive();
    if (m_state == dsEdit || m_state == dsInsert)
        return;
    checkCanModify();
    // Editing an empty dataset starts an insert instead.
    if (m_view.empty()) {
        Insert();
        return;
    }
    fire(BeforeEdit);
    m_edit.edit(m_data->store, currentRecord());
    // The edit counts as the user's only once a data field is set with m_programFill at zero.
    m_editByUser = false;
    setState(dsEdit);
    fire(AfterEdit);
}

void TClientDataSet::Insert() {
    checkActive();
    CheckBrowseMode();
    checkCanModify();
    fire(BeforeInsert);
    const int pos = m_cursor.position();
    // The new row goes at the cursor's position, or at 0 when there is none, before the current
    // record.
    startInsert(std::max(pos, 0), pos >= 0 ? currentRecord() : -1);
}

void TClientDataSet::Append() {
    checkActive();
    CheckBrowseMode();
    checkCanModify();
    // Everything is fetched first, so the new row lands after every row.
    FetchAll();
    fire(BeforeInsert);
    startInsert(m_view.size(), -1);
}

void TClientDataSet::startInsert(int pos, int beforeRecord) {
    m_notify.rowsAboutToBeInserted(pos, 1);
    m_edit.insert(m_data->store.columnCount(), pos, beforeRecord);
    // A row started by the program (m_programFill nonzero) is not the user's until a data field is
    // set.
    m_editByUser = m_programFill == 0;
    setState(dsInsert);
    m_notify.rowsInserted(pos, 1);
    if (OnNewRecord) {
        // Values set by OnNewRecord are defaults and do not mark the row as the user's.
        const TProgramFill defaults(*this);
        OnNewRecord(*this);
    }
    m_calc.calculateBuffer(m_edit.values(), currentRecord());
    fire(AfterInsert);
    scrolled();
}

void TClientDataSet::Post() {
    checkActive();
    UpdateRecord();
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    {
        // Values set in BeforePost count as computed, not as the user's.
        const TProgramFill computed(*this);
        fire(BeforePost);
    }
    if (m_state != dsEdit && m_state != dsInsert)
        return; // BeforePost cancelled
    // A missing required value throws with the edit still open.
    for (const auto& f : m_fields)
        if (f->FieldKind() == fkData && f->Required() && !m_edit.values()[f->m_column].hasValue())
            throw EDatabaseError(
                QStringLiteral("Field '%1' must have a value").arg(f->DisplayName()));
    TRecordSet& data = *m_data;
    const bool inserting = m_state == dsInsert;
    const int shownAt = inserting ? m_edit.insertPosition() : m_cursor.position();
    const int r = inserting ? m_edit.postInsert(data) : m_edit.postEdit(data, currentRecord());
    // Only a record whose change is logged is flagged as changed by the user.
    if (m_editByUser && data.isLogged(r))
        data.byUser[size_t(r)] = 1;
    m_editByUser = false;
    m_state = dsBrowse;
    if (m_calc.any())
        m_calc.calculate(r);
    // A view that does not reorder keeps the row in place, and a new row goes where it was shown.
    // Otherwise the view is rebuilt around the posted record.
    if (!m_view.reorders()) {
        if (inserting) {
            m_view.insert(shownAt, r);
            m_cursor.setPosition(shownAt);
        }
        m_notify.stateChanged(m_state);
        m_notify.rowChanged(shownAt);
    } else {
        rebuildKeeping(r);
        m_notify.stateChanged(m_state);
        m_notify.reset();
    }
    m_cursor.leaveEnds();
    notifyOthers();
    fire(AfterPost);
}

void TClientDataSet::Cancel() {
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    fire(BeforeCancel);
    const bool inserting = m_state == dsInsert;
    m_editByUser = false;
    if (inserting)
        m_notify.rowsAboutToBeRemoved(m_edit.insertPosition(), 1);
    m_edit.clear();
    m_state = dsBrowse;
    m_notify.stateChanged(m_state);
    if (inserting)
        m_notify.rowsRemoved(m_edit.insertPosition(), 1);
    else
        m_notify.rowChanged(m_cursor.position());
    fire(AfterCancel);
    if (inserting)
        scrolled();
}

void TClientDataSet::Delete() {
    checkActive();
    // Deleting the new row of an insert only cancels it.
    if (m_state == dsInsert) {
        Cancel();
        return;
    }
    Cancel();
    if (m_view.empty())
        throw EDatabaseError(
            QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(Name()));
    checkCanModify();
    fire(BeforeDelete);
    const int deleted = currentRecord();
    m_edit.remove(*m_data, deleted);
    // The deletion is flagged as the user's only outside program fills and only when it is logged.
    if (m_programFill == 0 && deleted < int(m_data->byUser.size()) && m_data->isLogged(deleted))
        m_data->byUser[size_t(deleted)] = 1;
    const int removedAt = m_cursor.position();
    m_notify.rowsAboutToBeRemoved(removedAt, 1);
    m_view.erase(removedAt);
    m_cursor.rowRemoved();
    m_notify.rowsRemoved(removedAt, 1);
    notifyOthers();
    fire(AfterDelete);
    scrolled();
}

// ---- change log ----

TChangeLog TClientDataSet::changeLog() const {
    // The log covers the shared rows, so it includes changes made through clones.
    return TChangeLog(*m_data);
}

bool TClientDataSet::UserModified() const {
    if ((m_state == dsEdit || m_state == dsInsert) && m_editByUser)
        return true;
    return m_data && m_data->holdsUserChanges();
}

int TClientDataSet::ChangeCount() const {
    return m_data ? changeLog().count() : 0;
}

TUpdateStatus TClientDataSet::UpdateStatus() const {
    if (m_state == dsInsert)
        return usInserted;
    // While a filter or calculation reads a record, that record's status is given.
    if (m_overrideRecord >= 0)
        return m_data->statusOf(m_overrideRecord);
    const int r = currentRecord();
    return r < 0 ? usUnmodified : m_data->statusOf(r);
}

TDataPacket TClientDataSet::Delta() const {
    checkActive();
    return changeLog().delta();
}

void TClientDataSet::CancelUpdates() {
    checkActive();
    Cancel();
    TChangeLog changes = changeLog();
    // records() returns a copy, so reverting does not disturb the loop. Rows whose status is still
    // usInserted after reverting are not recalculated.
    for (qint32 r : changes.records()) {
        changes.revert(r);
        if (m_calc.any() && m_data->statusOf(r) != usInserted)
            m_calc.calculate(r);
    }
    rebuildKeeping(currentRecord());
    m_notify.reset();
    notifyOthers();
}

void TClientDataSet::RevertRecord() {
    checkActive();
    Cancel();
    const int r = currentRecord();
    if (!changeLog().revert(r))
        return;
    if (m_calc.any())
        m_calc.calculate(r);
    rebuildKeeping(r);
    m_notify.reset();
    notifyOthers();
}

void TClientDataSet::MergeChangeLog() {
    checkActive();
    CheckBrowseMode();
    // The changes become the data the rows were fetched with. Nothing is sent to the provider, and
    // the view is not rebuilt.
    changeLog().merge();
}

int TClientDataSet::ApplyUpdates(int MaxErrors) {
    checkActive();
    CheckBrowseMode();
    // With no changes, the provider is not needed and 0 is returned.
    if (ChangeCount() == 0)
        return 0;
    m_provider.checkAssigned();
    // The delta is passed as a callable for the provider to build when it needs it.
    ApplyResult result = m_provider.applyUpdates([this] { return Delta(); }, MaxErrors);
    reconcile(result);
    return result.ErrorCount;
}

QList<int>
TClientDataSet::ApplyUpdatesTogether(const QList<std::pair<TClientDataSet*, int>>& dataSets) {
    // An entry of -1 means the dataset was not applied, and 0 means it had no changes.
    QList<int> errors(dataSets.size(), -1);
    QList<qsizetype> sent; // indexes into dataSets of those with changes
    IProviderCalls* server = nullptr;
    bool oneServer = true;
    for (qsizetype i = 0; i < dataSets.size(); ++i) {
        TClientDataSet& ds = *dataSets[i].first;
        ds.checkActive();
        ds.CheckBrowseMode();
        if (ds.ChangeCount() == 0) {
            errors[i] = 0;
            continue;
        }
        ds.m_provider.checkAssigned();
        // All datasets with changes must share one server to go together.
        oneServer = oneServer && (!server || server == ds.m_provider.server());
        server = ds.m_provider.server();
        sent.append(i);
    }
    const auto oneAfterTheOther = [&] {
        for (const qsizetype i : sent) {
            errors[i] = dataSets[i].first->ApplyUpdates(dataSets[i].second);
            // One by one, applying stops after a dataset whose errors exceed its non-negative
            // MaxErrors. For example, MaxErrors 0 with one error stops there, and the later
            // datasets stay at -1.
            if (errors[i] > dataSets[i].second && dataSets[i].second >= 0)
                break;
        }
        return errors;
    };
    if (sent.size() < 2 || !oneServer || sent.size() > IProviderCalls::MaxTogether)
        return oneAfterTheOther();
    QList<ApplyRequest> requests;
    for (const qsizetype i : sent) {
        TClientDataSet& ds = *dataSets[i].first;
        requests.append(
            ds.m_provider.applyRequest([&ds] { return ds.Delta(); }, dataSets[i].second));
    }
    QList<ApplyResult> results;
    try {
        results = server->applyUpdatesTogether(requests);
    } catch (const EProviderNotFound&) {
        // Refused before anything was written: each dataset recovers its own provider.
        return oneAfterTheOther();
    }
    // Results match the sent datasets by position. The provider is told its request was applied
    // before the rows are reconciled.
    for (qsizetype r = 0; r < results.size() && r < sent.size(); ++r) {
        TClientDataSet& ds = *dataSets[sent[r]].first;
        ds.m_provider.applied(requests[r]);
        ds.reconcile(results[r]);
        errors[sent[r]] = results[r].ErrorCount;
    }
    return errors;
}

void TClientDataSet::reconcile(ApplyResult& result) {
    TChangeLog changes = changeLog();
    const int keep = currentRecord();
    // Only a committed apply accepts the written changes. The view is then rebuilt, because
    // accepting can drop rows deleted in the log.
    if (result.Committed)
        changes.acceptAllBut(result.Errors);
    rebuildKeeping(keep);
    for (TReconcileError& e : result.Errors) {
        const qint32 r = e.RowId;
        // An error for a record that no longer holds a change is passed over.
        if (!changes.holds(r))
            continue;
        TReconcileAction action = raSkip;
        if (OnReconcileError) {
            // The handler sees the refused row as the current one, when it is shown. The final
            // rebuildKeeping returns to the row that was current before.
            if (const int shown = m_view.positionOf(r); shown >= 0)
                m_cursor.setPosition(shown);
            OnReconcileError(*this, e, e.UpdateKind, action);
        }
        // raAbort leaves this row and all later refused rows logged as they are.
        if (action == raAbort)
            break;
        changes.resolve(r, e, action);
        if (m_calc.any() && r < m_data->store.recordCount())
            m_calc.calculate(r);
    }
    // Resolving can revert or refill rows, so the view is rebuilt and every other cursor on the
    // rows is told.
    rebuildKeeping(keep);
    m_notify.reset();
    notifyOthers();
}
