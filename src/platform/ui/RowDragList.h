#pragma once

#include <QListView>
#include <functional>

class DataSetModel;

// A one-column list of a dataset's rows that a row can be taken from: by a double-click, by
// Enter, or by dragging it onto a widget that accepts rows (acceptRowDrops).
class RowDragList : public QListView {
    Q_OBJECT
public:
    static const char* const MimeType;

    explicit RowDragList(QWidget* parent = nullptr);

    // Shows the field of the model's dataset.
    void setModel(DataSetModel* model, const QString& fieldName);
    DataSetModel* dataSetModel() const { return m_model; }

    // The widget takes a row dropped on it from any RowDragList.
    static void acceptRowDrops(QWidget* target, std::function<void(int row)> dropped);

signals:
    void rowChosen(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    DataSetModel* m_model = nullptr;
};
