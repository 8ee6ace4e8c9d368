#pragma once

#include "admin/Parameters_Extend.h"
#include "admin/Parameters_Utils.h"
#include "admin/TParamEditorRules.h"
#include "platform/data/Variant.h"
#include "zrShell/zrShell_BaseNode.h"

#include <QPointer>
#include <QSet>

class ComponentPrinter;
class DataSetModel;
class Grid;
class Inspector;
class InspectorRow;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TClientDataSet;
class TDataSource;
class TField;

// The parameter tables of the organisation: a catalogue of parameters by system group in a side
// tree and a combo. A table parameter opens its server relation in a record inspector beside a
// summary grid, laid out from its field details; a form parameter (ParamGroup below 1) names a
// registered screen, which is made once and docked inside. As a node screen it reads its node's
// arguments; as a modal pick-up it reads a text the routines below build.
class TfrmParameters_Main : public TfrmzrShell_BaseNode {
    Q_OBJECT
public:
    TfrmParameters_Main(QWidget* Owner, const QString& Arguments, TDM& DataModule);
    ~TfrmParameters_Main() override;

    TParamModuleOptions Options;
    TParamRights Rights;
    int RelationID = 0;

    QStackedWidget* pcParams;
    QWidget* tsParamsView;
    QWidget* tsSplashView;
    QWidget* tsNoSecurityAccess;
    QLabel* lblNoSecurityAccess;
    QTreeWidget* cxTreeViewSideMenu;
    QLabel* lblParameters;
    QComboBox* cbxParameters;
    QStackedWidget* panClient;
    QWidget* cxDefaultContent;
    QWidget* cxChildForm;
    QLabel* lblChildFormMissing;
    QSplitter* spSummaryInsp;
    Grid* cxParamGrid;
    Inspector* dxInspect;
    QMenu* popInspect;
    QAction* mnuInspEditParamSeperator;
    ComponentPrinter* dxComponentPrinter;
    TClientDataSet* cdsParams;
    TClientDataSet* cdsParameter;
    TClientDataSet* cdsParamsDtl;
    TDataSource* dsParams;
    TDataSource* dsParameter;

    QAction* actSelectValue;
    QAction* actCloseNoSelect;
    QAction* actParamChange;
    QAction* actPreview;
    QAction* actPrint;
    QAction* actPrintDesign;
    QAction* actPageSetup;
    QAction* actSwitchReportLink;
    QAction* actAddParam;
    QAction* ActEditParam;
    QAction* actDeleteParam;
    QAction* actPostParam;
    QAction* actCancelParam;
    QAction* actRefreshParam;
    QAction* actAddEditParamDtl;
    QAction* actAddParamDtl;
    QAction* navFirst;
    QAction* navPrior;
    QAction* navNext;
    QAction* navLast;

    // The relation names parallel to the side tree's nodes; empty for a group node.
    QStringList TreeRelations;
    // The form docked now.
    QPointer<QWidget> ChildForm;

    // IzrShell
    void RefreshData() override;
    bool CanLeave() override;

    void actParamChangeExecute();
    void ShowParameter();
    void OpenParameterRelation();
    void BuildInspectorRows();
    void AddInspectorRow(TField& Field, const TParamFieldDetail* Detail);
    void SetRowsEditable(bool On);
    // The field details of the parameter open now.
    const QList<TParamFieldDetail>& Details() const { return m_details; }
    const TParamFieldDetail* DetailOf(const QString& FieldName) const;
    void UpdateActions();

protected:
    // The first show only: the parameter's rows, and a new row when the options ask for one.
    void FormShow() override;

private:
    void BuildLayout();
    void BuildActions();
    void BuildBars();
    void BindDataEvents();
    void LoadParameterCatalogue();
    void RebuildTree();
    void LoadFieldDetails();
    void BuildGridColumns();
    void UpdateDetailActions();
    void ShowChildForm();
    QTreeWidgetItem* NodeOfCurrent() const;
    // The combo and the side tree show the catalogue's current parameter.
    void SelectCurrentInViews();
    void HideChildForm();
    // The docked screen's menu entries and tool bars among this screen's, as the shell merges a
    // node screen's; and out again when it is hidden.
    void MergeDockedBars(QWidget* Form);
    void RemoveDockedBars();
    void SetCategoryVisible(const QString& Category, bool Visible);
    void ShowNoAccess();
    QString Catalogue(const char* FieldName) const;
    void TreeSelectionChanged();
    void ComboChosen(int index);
    void NewRecord(TClientDataSet& DataSet);
    void BeforeDelete(TClientDataSet& DataSet);
    void SaveParameter();
    void AddEditDetail(bool Add);
    void InspectorButton(InspectorRow& Row);

    QList<TParamFieldDetail> m_details;
    QSet<QString> m_permanentlyReadOnly;
    QSet<QString> m_hiddenParameters;
    DataSetModel* m_gridModel;
    bool m_syncing = false;
    bool m_shown = false;
    // This screen's own main-menu entries and bars; those after them are the docked screen's.
    size_t m_ownMenuEntries = 0;
    size_t m_ownBars = 0;
};

// The text with [Control] ModalMode set to 1 (On) or 0.
QString SetModalMode(const QString& Options, bool On);
// Shows a parameters screen modally on the options. Select and Close gives the SelectField's
// value (an empty text when the dataset has no such field); any other close gives null.
void ShowParametersModal(const QString& Options, Variant& Value);
// The options of a modal browse and edit of one parameter, and of a modal add to it.
QString EditParameterOptions(const QString& ParameterName, const QString& SelectField,
                             bool UseSecurity);
QString AddParameterOptions(const QString& ParameterName, const QString& SelectField,
                            bool CheckRights);
void EditParameterModal(const QString& ParameterName, const QString& SelectField, bool UseSecurity,
                        Variant& Value);
// With CheckRights the user must hold Add on the parameter; the dialog then follows the user's
// rights too.
void AddParameterModal(const QString& ParameterName, const QString& SelectField, bool CheckRights,
                       Variant& Value);
// Pick (or add) a value for Field from its parameter and, with WriteBack, write it into the key
// field the lookup reads, without posting.
void EditParameterForField(TField* Field, const QString& ParameterName, const QString& SelectField,
                           bool UseSecurity, bool WriteBack, Variant& Value);
void AddParameterForField(TField* Field, const QString& ParameterName, const QString& SelectField,
                          bool CheckRights, bool WriteBack, Variant& Value);
