#pragma once

#include "platform/ui/GridColumn.h"

#include <QString>
#include <QWidget>
#include <functional>

class QAction;
class QToolBar;
class TClientDataSet;
class TDM;

// One detail page of the employees screen: read by its own load when it is first shown for an
// employee, with a small tool bar of its own actions, through the data module of its screen.
class TEmployeeDetailPage : public QWidget {
    Q_OBJECT
public:
    TEmployeeDetailPage(TDM& DataModule, QWidget* parent);

    bool Loaded() const { return m_loaded; }
    void MarkNotLoaded() { m_loaded = false; }
    // Loads the page unless it is loaded already.
    void ShowDetail();
    // Loads the page again.
    void Refresh();
    // Lets go of the datasets the page shows.
    virtual void Unbind() = 0;

    // The employee whose details the screen shows; 0 when none.
    int Employee() const;

protected:
    TDM& m_dm;

    virtual void Load() = 0;
    // Marks the page not loaded and loads it again when it is the one shown.
    void Reload();
    QToolBar* AddToolBar();
    QAction* AddAction(QToolBar* bar, const char* name, const QString& caption, const QString& hint,
                       std::function<void()> run);
    // A date column in the product's short date format.
    static GridColumn DateColumn(const char* field, const QString& caption);
    // Runs a handler; an exception goes to the global handler.
    void Guarded(const std::function<void()>& work);

private:
    bool m_loaded = false;
};

// Whether the dataset is open with changes not yet applied.
bool HasPendingChanges(const TClientDataSet& DataSet);
// Posts the dataset's edit when one is open.
void PostEdit(TClientDataSet& DataSet);
// Posts an open edit and applies the changes, audited under Caption; the rows refused.
int SaveDetail(TDM& DataModule, TClientDataSet& DataSet, const QString& Caption);
