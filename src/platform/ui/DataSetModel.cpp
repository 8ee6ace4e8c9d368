/*
 * A table model over a TClientDataSet. The columns are its visible fields, and m_rows counts the
 * rows the model has reported, updated from the dataset's insert and remove signals between the
 * matching begin and end calls. setData moves the cursor and starts an edit before setting a
 * field, submit posts and revert cancels. Views' open editors are registered as the dataset's
 * pending write, so they write their text before the dataset posts. Errors from the dataset are
 * stored in m_lastError rather than passed on.
 */
#include "platform/ui/DataSetModel.h"

#include "platform/data/Exception.h"
#include "platform/data/FieldText.h"

#include <numeric>

DataSetModel::DataSetModel(TClientDataSet* dataSet, QObject* parent) : QAbstractTableModel(parent) {
    setDataSet(dataSet);
}

void DataSetModel::setDataSet(TClientDataSet* dataSet) {
    // Switching datasets first drops the old dataset's connections and its pending-write
    // registration.
    if (m_dataSet) {
        disconnect(m_dataSet, nullptr, this, nullptr);
        m_dataSet->removePendingWrite(this);
    }
    m_dataSet = dataSet;
    if (dataSet) {
        // The dataset calls this before it posts or moves, so every view editor still open writes
        // its text first.
        dataSet->setPendingWrite(this, [this] { return m_editorCommits.writeAll(); });
        connect(dataSet, &TClientDataSet::dataReset, this, &DataSetModel::reset);
        connect(dataSet, &TClientDataSet::rowsAboutToBeInserted, this,
                [this](int first, int count) {
                    // While set, canFetchMore returns false, so no fetch starts in the middle of
                    // an insert notification.
                    m_notifying = true;
                    // For first 5 and count 3, this announces rows 5 to 7.
                    beginInsertRows({}, first, first + count - 1);
                });
        connect(dataSet, &TClientDataSet::rowsInserted, this, [this](int, int count) {
            // m_rows grows before endInsertRows, so the model's size is already right when views
            // are told.
            m_rows += count;
            endInsertRows();
            m_notifying = false;
        });
        connect(dataSet, &TClientDataSet::rowsAboutToBeRemoved, this, [this](int first, int count) {
            // While set, setCurrentRow and submit do nothing.
            m_removing = true;
            beginRemoveRows({}, first, first + count - 1);
        });
        connect(dataSet, &TClientDataSet::rowsRemoved, this, [this](int, int count) {
            m_rows -= count;
            endRemoveRows();
            m_removing = false;
        });
        connect(dataSet, &TClientDataSet::rowChanged, this, &DataSetModel::rowChanged);
        connect(dataSet, &TClientDataSet::currentRowChanged, this,
                &DataSetModel::currentRowChanged);
        connect(dataSet, &TClientDataSet::fieldsAboutToBeRemoved, this, &DataSetModel::dropFields);
        // A destroyed dataset is treated like fields being removed, so no column pointer outlives
        // its field.
        connect(dataSet, &QObject::destroyed, this, &DataSetModel::dropFields);
    }
    reset();
}

void DataSetModel::setEditorCommit(QObject* view, std::function<bool()> commit) {
    m_editorCommits.set(view, std::move(commit));
}

void DataSetModel::removeEditorCommit(QObject* view) {
    m_editorCommits.remove(view);
}

// Columns hold pointers to the visible fields only; hidden fields get no column.
void DataSetModel::reset() {
    // Views asked to fetch while the reset is being told wait for its end.
    m_notifying = true;
    beginResetModel();
    m_columns.clear();
    m_rows = 0;
    if (m_dataSet && m_dataSet->Active()) {
        for (const auto& f : m_dataSet->Fields())
            if (f->Visible())
                m_columns << f.get();
        m_rows = m_dataSet->rowCount();
    }
    endResetModel();
    m_notifying = false;
}

// Empties the model without reading the dataset, whose fields are about to go or already gone.
void DataSetModel::dropFields() {
    m_notifying = true;
    beginResetModel();
    m_columns.clear();
    m_rows = 0;
    endResetModel();
    m_notifying = false;
}

void DataSetModel::rowChanged(int row) {
    // Rows beyond m_rows are not yet known to views and are ignored.
    if (row >= 0 && row < m_rows && !m_columns.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

int DataSetModel::columnOf(const QString& fieldName) const {
    // Field names match case-insensitively, and the first match wins.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i]->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int DataSetModel::currentRow() const {
    return m_dataSet ? m_dataSet->currentRow() : -1;
}

bool DataSetModel::setCurrentRow(int row) {
    // Model rows start at 0 and RecNo starts at 1: row 0 becomes RecNo 1.
    if (!m_dataSet || !m_dataSet->Active() || row < 0 || m_removing)
        return false;
    if (row == m_dataSet->currentRow())
        return true;
    try {
        m_dataSet->setRecNo(row + 1);
    } catch (const Exception& e) {
        m_lastError = e.message();
        return false;
    }
    return true;
}

QVariant DataSetModel::toQVariant(const Variant& value, TFieldType type) {
    if (!value.hasValue())
        return {};
    // Each value converts according to its field's storage kind. A DateTime kind becomes a QDate
    // for ftDate, a QTime for ftTime, and a QDateTime otherwise.
    switch (storageKindOf(type)) {
    case TStorageKind::Boolean:
        return value.toBool();
    case TStorageKind::Int32:
        return value.toInt();
    case TStorageKind::Int64:
        return value.toInt64();
    case TStorageKind::Double:
        return value.toDouble();
    case TStorageKind::DateTime: {
        const TDateTime d = value.toDateTime();
        if (type == ftDate)
            return d.toDate();
        if (type == ftTime)
            return d.toTime();
        return d.toDateTime();
    }
    case TStorageKind::Bytes:
        return value.toBytes();
    case TStorageKind::Text:
    case TStorageKind::Any:
        break;
    }
    // The Text and Any kinds come back as strings.
    return value.toString();
}

Variant DataSetModel::fromQVariant(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return Variant::null();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
        // All of these integer types are widened to 64 bits.
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QDate:
        return TDateTime::fromDate(value.toDate());
    case QMetaType::QTime:
        return TDateTime::fromTime(value.toTime());
    case QMetaType::QDateTime:
        return TDateTime::fromDateTime(value.toDateTime());
    case QMetaType::QByteArray:
        return value.toByteArray();
    default:
        break;
    }
    // Any other type is taken as a registered Variant if it converts to one, and as a string
    // otherwise.
    if (value.canConvert<Variant>())
        return value.value<Variant>();
    return value.toString();
}

std::vector<QVariant> DataSetModel::distinctValues(int column, std::vector<int>& classOfRow) const {
    const TField* field = fieldAt(column);
    // Without a field, every row falls in class 0 and there is a single invalid value.
    if (!m_dataSet || !field) {
        classOfRow.assign(size_t(m_rows), 0);
        return {QVariant()};
    }
    std::vector<QVariant> result;
    for (const Variant& v : m_dataSet->distinctValues(*field, classOfRow))
        result.push_back(toQVariant(v, field->DataType()));
    return result;
}

const TField* DataSetModel::numberFieldAt(int column) const {
    const TField* field = fieldAt(column);
    if (!m_dataSet || !field)
        return nullptr;
    const TStorageKind kind = storageKindOf(field->DataType());
    // Text, Bytes and Any fields cannot be summed; every other kind, Boolean and DateTime
    // included, passes.
    if (kind == TStorageKind::Text || kind == TStorageKind::Bytes || kind == TStorageKind::Any)
        return nullptr;
    return field;
}

std::optional<std::vector<double>>
DataSetModel::sumsByClass(int column, const std::vector<int>& classOfRow, int classes) const {
    const TField* field = numberFieldAt(column);
    if (!field)
        return std::nullopt;
    // A class list longer than the rows taken in is cut to m_rows. With 500 entries and 200 rows
    // taken in, only the first 200 are used.
    if (int(classOfRow.size()) <= m_rows)
        return m_dataSet->sumsByClass(*field, classOfRow, classes);
    // Only the rows the model has taken in so far.
    return m_dataSet->sumsByClass(
        *field, std::vector<int>(classOfRow.begin(), classOfRow.begin() + m_rows), classes);
}

std::optional<double> DataSetModel::sumOf(int column, const std::vector<int>* rows) const {
    const TField* field = numberFieldAt(column);
    if (!field)
        return std::nullopt;
    // An explicit row list is passed as given. Otherwise all rows are summed when the model has
    // every row, and otherwise only rows 0 to m_rows-1: with m_rows 3, that is rows 0, 1 and 2.
    if (rows || m_rows == m_dataSet->rowCount())
        return m_dataSet->sumOf(*field, rows);
    // Only the rows the model has taken in so far.
    std::vector<int> shown(static_cast<size_t>(m_rows));
    std::iota(shown.begin(), shown.end(), 0);
    return m_dataSet->sumOf(*field, &shown);
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    if (!m_dataSet || !index.isValid() || index.row() >= m_rows ||
        index.column() >= m_columns.size())
        return {};
    const TField& field = *m_columns[index.column()];
    // Number columns are right-aligned.
    if (role == Qt::TextAlignmentRole) {
        const TStorageKind kind = storageKindOf(field.DataType());
        if (kind == TStorageKind::Int32 || kind == TStorageKind::Int64 ||
            kind == TStorageKind::Double)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    // A view asks for many roles of every cell it paints; only these need the value.
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != ValueRole)
        return {};
    const Variant value = m_dataSet->valueAt(index.row(), field);
    try {
        switch (role) {
        case Qt::DisplayRole:
            // Binary fields show a placeholder instead of their bytes, and an empty cell when
            // null.
            if (isBinaryFieldType(field.DataType()))
                return value.hasValue() ? QStringLiteral("(Binary)") : QString();
            return FieldText::format(value, field.DataType());
        case Qt::EditRole:
            return toQVariant(value, field.DataType());
        default:
            return QVariant::fromValue(value);
        }
    } catch (const Exception& e) {
        // A value that fails to format shows the error text in the display role, and nothing in
        // the other roles.
        return role == Qt::DisplayRole ? QVariant(e.message()) : QVariant();
    }
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!m_dataSet || !index.isValid() || (role != Qt::EditRole && role != ValueRole) ||
        !(flags(index) & Qt::ItemIsEditable))
        return false;
    TField* field = m_columns[index.column()];
    try {
        // If the dataset is already editing this very row, the value goes straight in. Otherwise
        // the cursor moves there and the dataset starts an edit.
        const bool pendingHere = m_dataSet->currentRow() == index.row() &&
                                 (m_dataSet->State() == dsEdit || m_dataSet->State() == dsInsert);
        if (!pendingHere) {
            if (!setCurrentRow(index.row()))
                return false;
            m_dataSet->Edit();
        }
        field->setValue(fromQVariant(value));
    } catch (const Exception& e) {
        m_lastError = e.message();
        return false;
    }
    return true;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    // Row headers count from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    const TField* f = fieldAt(section);
    if (!f)
        return {};
    // A caption set through setCaption, keyed by the upper-cased field name, overrides the field's
    // DisplayLabel.
    return m_captions.value(f->FieldName().toUpper(), f->DisplayLabel());
}

void DataSetModel::setCaption(const QString& fieldName, const QString& caption) {
    m_captions.insert(fieldName.toUpper(), caption);
    const int column = columnOf(fieldName);
    if (column >= 0)
        emit headerDataChanged(Qt::Horizontal, column, column);
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const {
    // Only the top level can fetch, and never during a notification.
    return !parent.isValid() && !m_notifying && m_dataSet && m_dataSet->CanFetchMore();
}

void DataSetModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    try {
        m_dataSet->GetNextPacket();
    } catch (const Exception& e) {
        // Rows that do arrive are reported through rowsInserted.
        m_lastError = e.message();
    }
}

bool DataSetModel::submit() {
    // Returns true without posting when there is no active dataset, while m_followingCursor is
    // set, or during a removal.
    if (!m_dataSet || !m_dataSet->Active() || m_followingCursor || m_removing)
        return true;
    try {
        m_dataSet->Post();
    } catch (const Exception& e) {
        m_lastError = e.message();
        return false;
    }
    return true;
}

void DataSetModel::revert() {
    // Cancels any pending edit or insert of an active dataset.
    if (m_dataSet && m_dataSet->Active())
        m_dataSet->Cancel();
}
