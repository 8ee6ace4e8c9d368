#pragma once

#include "platform/data/TClientDataSet.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

Q_DECLARE_METATYPE(Variant)

// A table model over a dataset's current view, without copying its rows: one column per visible
// field, rows fetched packet by packet as a view asks (canFetchMore/fetchMore). It follows the
// dataset's cursor and edits; edits through the model edit the dataset's row, and submit() (which
// views call when the current row changes) posts them.
// Final, and the calls a view makes of every row as it lays out are inline: a proxy that holds
// the model by its type makes them without a virtual call.
class DataSetModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // The three-state value of a cell.
    static constexpr int ValueRole = Qt::UserRole + 1;

    explicit DataSetModel(TClientDataSet* dataSet = nullptr, QObject* parent = nullptr);

    TClientDataSet* dataSet() const { return m_dataSet; }
    void setDataSet(TClientDataSet* dataSet);
    TField* fieldAt(int column) const { return m_columns.value(column); }
    int columnOf(const QString& fieldName) const;
    // A field's header in place of its display label.
    void setCaption(const QString& fieldName, const QString& caption);

    // The dataset's current row; setting it moves the cursor (posting a pending edit first).
    int currentRow() const;
    bool setCurrentRow(int row);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override {
        if (parent.isValid() || row < 0 || row >= m_rows || column < 0 ||
            column >= m_columns.size())
            return {};
        return createIndex(row, column);
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : m_rows;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_columns.size());
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? columnFlags(index.column()) : Qt::NoItemFlags;
    }
    // Every row's cells in a column have the same flags.
    Qt::ItemFlags columnFlags(int column) const {
        if (!m_dataSet || column < 0 || column >= m_columns.size())
            return Qt::NoItemFlags;
        const TField* f = m_columns[column];
        const bool editable = !m_dataSet->ReadOnly() && !f->ReadOnly() && f->FieldKind() == fkData;
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled |
               (editable ? Qt::ItemIsEditable : Qt::NoItemFlags);
    }
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    bool submit() override;
    // While a view follows the dataset's own cursor, the row it moves to is no row the user left:
    // an edit or insert begun there stays open.
    void setFollowingCursor(bool following) { m_followingCursor = following; }
    void revert() override;

    // Whole-column walks without a value per cell: the column's distinct edit values and each
    // row's index into them (see TClientDataSet::distinctValues); a number column's sums over some
    // rows (nullptr: all), nullopt for a column of no numbers.
    std::vector<QVariant> distinctValues(int column, std::vector<int>& classOfRow) const;
    std::optional<double> sumOf(int column, const std::vector<int>* rows) const;
    // The sum per class of the model's rows (see TClientDataSet::sumsByClass).
    std::optional<std::vector<double>> sumsByClass(int column, const std::vector<int>& classOfRow,
                                                   int classes) const;

    // How a view over the model writes what its open cell editor holds: the model asks each one
    // before its dataset posts, applies or scrolls (TClientDataSet::UpdateRecord), for as long
    // as the view lives. False refuses the value.
    void setEditorCommit(QObject* view, std::function<bool()> commit);
    void removeEditorCommit(QObject* view);

    // The text of the last edit the dataset refused.
    const QString& lastError() const { return m_lastError; }

    static QVariant toQVariant(const Variant& value, TFieldType type);
    static Variant fromQVariant(const QVariant& value);

signals:
    void currentRowChanged(int row);

private:
    void reset();
    // The field of a column that holds numbers, nullptr for any other.
    const TField* numberFieldAt(int column) const;
    // No rows and no columns until the next reset: the fields are going.
    void dropFields();
    void rowChanged(int row);

    TPendingWrites m_editorCommits; // the views' open cell editors
    QPointer<TClientDataSet> m_dataSet;
    QList<TField*> m_columns;
    QHash<QString, QString> m_captions; // by upper-case field name
    int m_rows = 0;
    bool m_notifying = false;
    // A row is leaving: a view moving off it submits and moves the cursor, and neither may post
    // the edit of the row that goes (a new row cancelled would be kept).
    bool m_removing = false;
    QString m_lastError;
    bool m_followingCursor = false;
};
