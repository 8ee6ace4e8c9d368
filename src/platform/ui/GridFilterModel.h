#pragma once

#include <QHash>
#include <QSortFilterProxyModel>
#include <functional>

// The rows of a table model that the user's filter lets through: for every column given a text,
// the cell's shown text contains it, without regard to case. Texts are kept by field name, so
// they outlast a reload of the rows.
class GridFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit GridFilterModel(QObject* parent = nullptr);

    // How a cell is shown, and the column of a field in the source (-1: none).
    void setTextOf(std::function<QString(const QModelIndex&)> textOf);
    void setColumnOf(std::function<int(const QString&)> columnOf);

    // An empty text lets every row through for that field.
    void setFilterText(const QString& fieldName, const QString& text);
    QString filterText(const QString& fieldName) const;
    // Whether the texts count (the user's filter is on); they are kept either way.
    void setTextsApply(bool on);
    // A screen's own rule of which source rows show, before the texts (none: every row).
    void setRowCondition(std::function<bool(int sourceRow)> condition);
    bool hasRowCondition() const { return bool(m_condition); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    std::function<QString(const QModelIndex&)> m_textOf;
    std::function<int(const QString&)> m_columnOf;
    QHash<QString, QString> m_texts; // by the field's name in upper case
    bool m_textsApply = true;
    std::function<bool(int)> m_condition;
};
