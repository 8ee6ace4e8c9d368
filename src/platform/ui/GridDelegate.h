#pragma once

#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyleSheet.h"

#include <QStyledItemDelegate>
#include <functional>
#include <optional>
#include <vector>

class IncrementalSearch;

// The style a row is painted with, asked per source row; what is left empty keeps the sheet's.
using GridRowStyleHook = std::function<GridElementStyle(int row)>;

// Paints and edits a grid's cells by their column's kind: lookup texts and combo boxes, "T"/"F"
// check boxes, pictures by value, masked editors and buttons inside cells; colours rows by the
// style sheet and the row hook, and marks the incremental search's match.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(QObject* parent = nullptr);

    // The column descriptions by source column; a column without one is plain text.
    void setColumns(std::vector<GridColumn> bySourceColumn);
    const GridColumn* column(const QModelIndex& index) const;
    void setStyles(const GridStyleSheet& styles) { m_styles = styles; }
    void setRowStyleHook(GridRowStyleHook hook) { m_rowStyle = std::move(hook); }
    const GridRowStyleHook& rowStyleHook() const { return m_rowStyle; }
    void setSearch(const IncrementalSearch* search) { m_search = search; }

    // The box a check-box cell shows: checked for "T" (true), or for "F" where the column inverts.
    Qt::CheckState checkStateOf(const QModelIndex& index) const;
    // The text a cell shows (the lookup's text for a lookup cell).
    QString textOf(const QModelIndex& index) const;
    // The text the source column shows for a value when its column gives one (its cell text or
    // its lookup's text); empty otherwise.
    QString valueText(int column, const QVariant& value) const;
    // The value the editor holds, as it would be written into the model.
    QVariant editorValue(QWidget* editor) const;
    // Why the editor's value may not be written into its cell; nullopt when it may.
    std::optional<QString> refusal(QWidget* editor) const;
    // The cell an open editor edits.
    static QModelIndex indexOf(QWidget* editor);
    // The row of the model at the bottom of the proxies.
    static int sourceRow(const QModelIndex& index);
    static QModelIndex sourceIndex(const QModelIndex& index);
    // The type of the cell's values: its value's, or for an empty cell its field's.
    static int valueType(const QModelIndex& index);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    void paintGroupRow(QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const;
    void paintCheckBox(QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const;
    void paintImage(QPainter* painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const;
    static void apply(const GridElementStyle& style, QStyleOptionViewItem& option);
    QRect buttonRect(const QStyleOptionViewItem& option, const GridColumn& column) const;
    QString lookupText(const GridColumn& column, const QVariant& key) const;

    std::vector<GridColumn> m_columns;
    GridStyleSheet m_styles;
    GridRowStyleHook m_rowStyle;
    const IncrementalSearch* m_search = nullptr;
};
