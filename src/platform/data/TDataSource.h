#pragma once

#include <QObject>
#include <QPointer>

class TClientDataSet;

// The link between one dataset and the controls that show it. A disabled source shows nothing;
// with AutoEdit off a control must not put the dataset into edit state by itself.
class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject* owner = nullptr, const QString& name = {},
                         TClientDataSet* dataSet = nullptr);

    TClientDataSet* DataSet() const { return m_dataSet; }
    void setDataSet(TClientDataSet* dataSet);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool AutoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool autoEdit) { m_autoEdit = autoEdit; }

signals:
    // The dataset or the enabled flag changed: controls bind again.
    void bindingChanged();

private:
    QPointer<TClientDataSet> m_dataSet;
    bool m_enabled = true;
    bool m_autoEdit = true;
};
