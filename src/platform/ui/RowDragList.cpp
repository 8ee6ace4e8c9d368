/*
 * Lets a dataset-backed list hand one of its rows to other widgets. The list emits rowChosen on a
 * double-click or on Enter, and a drag packs the current row number into data of MimeType.
 * acceptRowDrops gives any widget an event filter that accepts such drags and calls back with the
 * row number, so the source and the target share only MimeType.
 */
#include "platform/ui/RowDragList.h"

#include "platform/ui/DataSetModel.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>

const char* const RowDragList::MimeType = "application/x-jov-dataset-row";

namespace {

class RowDropFilter : public QObject {
public:
    RowDropFilter(QObject* parent, std::function<void(int row)> dropped)
        : QObject(parent), m_dropped(std::move(dropped)) {}

protected:
    // Drags in any other format return false, so the watched widget still handles them itself. Qt
    // delivers the later moves and the drop only after DragEnter has been accepted.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (type == QEvent::DragEnter || type == QEvent::DragMove) {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!drag->mimeData()->hasFormat(QLatin1String(RowDragList::MimeType)))
                return false;
            drag->acceptProposedAction();
            return true;
        }
        if (type == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!drop->mimeData()->hasFormat(QLatin1String(RowDragList::MimeType)))
                return false;
            drop->acceptProposedAction();
            // The payload is the row number as decimal text: row 7 travels as "7" and comes back
            // as 7.
            m_dropped(drop->mimeData()->data(QLatin1String(RowDragList::MimeType)).toInt());
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int row)> m_dropped;
};

} // namespace

RowDragList::RowDragList(QWidget* parent) : QListView(parent) {
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { emit rowChosen(index.row()); });
}

void RowDragList::setModel(DataSetModel* model, const QString& fieldName) {
    m_model = model;
    QListView::setModel(model);
    // A field the model does not know gives a negative column, which falls back to column 0.
    setModelColumn(std::max(model->columnOf(fieldName), 0));
}

void RowDragList::acceptRowDrops(QWidget* target, std::function<void(int row)> dropped) {
    target->setAcceptDrops(true);
    // The filter is parented to the target, so it lives as long as the target and is deleted with
    // it.
    target->installEventFilter(new RowDropFilter(target, std::move(dropped)));
}

void RowDragList::keyPressEvent(QKeyEvent* event) {
    // Enter picks the current row just as a double-click does and is not passed on. Other keys, or
    // Enter with no current row, get the list's usual handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        emit rowChosen(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(event);
}

void RowDragList::startDrag(Qt::DropActions supportedActions) {
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return;
    auto* mime = new QMimeData;
    mime->setText(index.data().toString());
    // The plain-text copy gives targets that read only text the shown value, while row targets
    // read the row number.
    mime->setData(QLatin1String(MimeType), QByteArray::number(index.row()));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // Copy is chosen whenever the allowed actions include it; otherwise the allowed actions pass
    // through unchanged.
    drag->exec(supportedActions & Qt::CopyAction ? Qt::CopyAction : supportedActions);
}
