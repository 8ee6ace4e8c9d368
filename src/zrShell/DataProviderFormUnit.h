#pragma once

#include "platform/ui/GridExport.h"

#include <QDialog>
#include <functional>
#include <memory>

class DBNavigator;
class DataSetModel;
class Grid;
class Inspector;
class QAction;
class QPlainTextEdit;
class QStatusBar;
class QTabWidget;
class QVBoxLayout;
class TClientDataSet;
class TDataSource;
class TdmZRMB;

// A developer's window for trying one provider definition: a relation or SQL text on a channel,
// or a COM script of the module "zrDirectCom". Turning to the QuickView page runs it; a run that
// fails keeps the Source page. Shown centred on the screen.
class TDataProviderForm : public QDialog {
    Q_OBJECT
public:
    enum Page { SourcePage, QuickViewPage };
    static constexpr char DirectComModule[] = "zrDirectCom";

    TDataProviderForm(QWidget* Owner, TdmZRMB& Module);
    ~TDataProviderForm() override;

    // Shows the window modally, owned by Owner, and frees it when it closes; the dialog's result.
    static int Execute(QWidget* Owner, TdmZRMB& Module);

    // The definition row's value as the inspector holds it.
    QString Definition(const QString& FieldName) const;
    void SetDefinition(const QString& FieldName, const QString& Value);
    // Turns the page as the user would; false when the run refused the change.
    bool ShowPage(Page page);
    TClientDataSet* Result() const { return m_shown; }

    // Binds the definition rows again, under the hourglass.
    void Refresh_ALLExecute();
    void dxSaveClick();
    void ApplyClick();
    void SaveResult(GridExportFormat Format);

    QTabWidget* MainPageControl;
    Inspector* dxInspector;
    QPlainTextEdit* MemoEdit;
    QStatusBar* StatusBar;
    Grid* cxResultGrid;
    DBNavigator* ResultNavigator; // the result grid's
    TDataSource* dsResult;
    TDataSource* dsDataProviders;
    QAction* Refresh_ALL;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildMenu(QVBoxLayout& layout);
    void Guard(const std::function<void()>& work);
    bool RunDefinition();
    bool RunProvider();
    bool RunCom();
    bool AskParameters(TClientDataSet& DataSet);
    void ShowResult(TClientDataSet* DataSet);
    void ReleaseResult();
    void Failed(const std::exception& e);
    void StoreMemo();

    TdmZRMB& m_module;
    std::unique_ptr<TClientDataSet> m_definition;
    std::unique_ptr<TClientDataSet> m_providerResult;
    std::unique_ptr<TClientDataSet> m_comResult;
    TClientDataSet* m_shown = nullptr;
    DataSetModel* m_resultModel;
    int m_memoRow = -1;
    int m_page = SourcePage;
};
