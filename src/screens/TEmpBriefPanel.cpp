/*
 * Builds the employee brief panel: a gradient box holding a bold "Details" title with a raised
 * rule beside it, a grid of caption and value pairs, and a closing rule. Each value label is named
 * after its field and bound to the given data source, so it shows that field of the source's
 * current row.
 */
#include "screens/TEmpBriefPanel.h"

#include "platform/ui/DBLabel.h"
#include "screens/TGradientBox.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The same raised horizontal frame is used both beside the title and as the panel's bottom edge.
QFrame* raisedLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Raised);
    return line;
}

} // namespace

TEmpBriefPanel::TEmpBriefPanel(const QString& name, TDataSource* source, QWidget* parent)
    : QWidget(parent), PaintBox(new TGradientBox(this)) {
    setObjectName(name);
    // Top-aligned in its host: as high as its content, as wide as the host.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(PaintBox);

    auto* body = new QVBoxLayout(PaintBox);
    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Details"), PaintBox);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    titleRow->addWidget(title);
    // A stretch of 1 lets the rule fill whatever width of the title row the title does not take.
    titleRow->addWidget(raisedLine(PaintBox), 1);
    body->addLayout(titleRow);

    auto* grid = new QGridLayout;
    // The left margin of 12 indents the pairs under the title.
    grid->setContentsMargins(12, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    const auto value = [&](const char* field) {
        auto* label = new DBLabel(QString::fromLatin1(field), PaintBox);
        label->setObjectName(QString::fromLatin1(field));
        label->setDataSource(source);
        return label;
    };
    // Each caption goes in the given column and its value in the next one: columns 0 and 1 for the
    // left pairs, 2 and 3 for the right.
    const auto pair = [&](int row, int column, const char* caption, DBLabel* data) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), PaintBox), row, column);
        grid->addWidget(data, row, column + 1);
    };
    pair(0, 0, "Employee Number :", EMP_NUM = value("EMP_NUM"));
    pair(0, 2, "Start Date :", START_DATE = value("START_DATE"));
    pair(1, 0, "Surname :", SURNAME = value("SURNAME"));
    pair(1, 2, "Grade :", DESCRIPT = value("DESCRIPT"));
    pair(2, 0, "First Name :", FIRSTNAME = value("FIRSTNAME"));
    pair(2, 2, "Department :", DEPT_DESC = value("DEPT_DESC"));
    // The values take what room is left, so that the right column starts at the same place.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    body->addLayout(grid);
    body->addWidget(raisedLine(PaintBox));
}
