/*
 * Builds one row per parameter of the dataset, in the dataset's order, so row i and parameter i
 * always go together through the three lists. Each edit starts from the value remembered in the
 * ini file under the section and the parameter's name. OK copies the rows into the parameters,
 * stores non-empty texts back, and then accepts.
 */
#include "zrShell/ParamDLGUnit.h"

#include "framework/settings/zrGlobals.h"
#include "platform/data/TClientDataSet.h"
#include "platform/os/IniFile.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TParamDLG::TParamDLG(QWidget* Owner, const QString& Section, TClientDataSet* DataSet)
    : QDialog(Owner), m_section(Section), m_dataSet(DataSet) {
    setObjectName(QStringLiteral("ParamDLG"));
    setWindowTitle(QStringLiteral("Inputs Parameters"));
    resize(429, 309);
    auto* layout = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* panDetails = new QWidget(scroll);
    panDetails->setObjectName(QStringLiteral("panDetails"));
    auto* rows = new QGridLayout(panDetails);
    // Opened once to prefill every row; BitBtn2Click opens its own copy to write.
    const IniFile ini(IniFileName());
    const TParams& params = DataSet->Params();
    for (int index = 0; index < params.Count(); ++index) {
        const QString& name = params[index].Name();
        auto* label = new QLabel(name, panDetails);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        auto* null = new QCheckBox(QStringLiteral("Null"), panDetails);
        auto* edit = new QLineEdit(ini.ReadString(Section, name, QString()), panDetails);
        edit->setMinimumWidth(220);
        rows->addWidget(label, index, 0);
        rows->addWidget(null, index, 1);
        rows->addWidget(edit, index, 2);
        Labels << label;
        NullBoxes << null;
        Edits << edit;
    }
    // A stretch row after the last parameter keeps the rows packed at the top.
    rows->setRowStretch(int(params.Count()), 1);
    scroll->setWidget(panDetails);
    layout->addWidget(scroll, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn2 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setDefault(true);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);
    // Wide enough that no row needs the horizontal scroll bar.
    resize(std::max(429, panDetails->sizeHint().width() + 60), 309);
    // The parameters are set before accept, so a caller that gets Accepted from exec finds them
    // filled.
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        BitBtn2Click();
        accept();
    });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

QString TParamDLG::IniFileName() {
    return QDir(Globals->HomeFolder).filePath(QStringLiteral("zrSQLParams.ini"));
}

void TParamDLG::BitBtn2Click() {
    IniFile ini(IniFileName());
    TParams& params = m_dataSet->Params();
    // Bounded by both counts, so a parameter list that changed since the rows were built cannot be
    // indexed past its end.
    for (int index = 0; index < Edits.size() && index < params.Count(); ++index) {
        const QString text = Edits[index]->text();
        if (NullBoxes[index]->isChecked()) {
            // A null parameter is neither set nor remembered, so the ini keeps its earlier text.
            params[index].Clear();
            continue;
        }
        params[index].setValue(text);
        // An empty text still becomes the value, but it does not overwrite the remembered one.
        if (!text.isEmpty())
            ini.WriteString(m_section, Labels[index]->text(), text);
    }
    // Written once, after every row.
    ini.Save();
}
