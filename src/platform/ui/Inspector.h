#pragma once

#include "platform/ui/DataFieldLink.h"

#include <QTableWidget>
#include <memory>
#include <vector>

class InspectorRow;

// The kinds of row a record inspector shows a field in.
enum class InspectorRowKind {
    Plain,    // text typed in
    Button,   // text with a button beside it
    Lookup,   // a choice among the rows of the field's lookup dataset
    Check,    // a check box storing "T" and "F" (true and false in a Boolean field)
    Currency, // a number shown with two decimals and thousands separators
    Blob,     // a memo's text; other binary fields show a placeholder
    Date,     // a date, time or date-time with a calendar
};

// A two-column record editor: one row per field of the current record of its data source, the
// field's caption on the left, its editor on the right. Each row may be made read-only; a field
// that may not be changed shows read-only however the row is set. A value typed goes into the
// field when its editor is left, when an action runs while it has the focus and when the dataset
// posts (a check box or a choice at once).
class Inspector : public QTableWidget {
    Q_OBJECT
public:
    explicit Inspector(QWidget* parent = nullptr);
    ~Inspector() override;

    TDataSource* dataSource() const { return m_source; }
    void setDataSource(TDataSource* source);

    InspectorRow& addRow(const QString& fieldName, InspectorRowKind kind);
    void clearRows();
    int rowCount() const { return int(m_rows.size()); }
    InspectorRow& row(int index) const { return *m_rows[size_t(index)]; }
    // The row of that field (without regard to case); null when none.
    InspectorRow* rowOf(const QString& fieldName) const;
    // The row the user is in; null when none.
    InspectorRow* focusedRow() const;
    void setFocusedRow(int index);

signals:
    void focusedRowChanged();
    void buttonClicked(InspectorRow& row);

private:
    friend class InspectorRow;
    void rowFocused(const InspectorRow& row);

    TDataSource* m_source = nullptr;
    std::vector<std::unique_ptr<InspectorRow>> m_rows;
};

class InspectorRow : public QObject {
    Q_OBJECT
public:
    InspectorRow(Inspector& inspector, int index, const QString& fieldName, InspectorRowKind kind);
    ~InspectorRow() override;

    const QString& fieldName() const { return m_link.fieldName(); }
    InspectorRowKind kind() const { return m_kind; }
    int index() const { return m_index; }
    QString caption() const;
    void setCaption(const QString& caption);
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    // What the user can do: the row is not read-only and its field may be changed.
    bool editable() const;
    TField* field() const { return m_link.field(); }
    QWidget* editor() const { return m_editor; }
    // The text the row shows.
    QString text() const;

    void setSource(TDataSource* source);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void refresh();
    // Writes what the user typed into the editor and has not gone in yet; false when the value is
    // refused (the user is told why and the editor shows the field again).
    bool commitPending();
    bool write(const Variant& value);
    bool writeText(const QString& text);
    void bindLookup();
    Variant shownCheck(bool checked) const;

    Inspector& m_inspector;
    int m_index;
    InspectorRowKind m_kind;
    DataFieldLink m_link;
    QWidget* m_editor = nullptr;
    bool m_readOnly = false;
    bool m_showing = false;
    std::unique_ptr<TDataSource> m_lookupSource;
};
