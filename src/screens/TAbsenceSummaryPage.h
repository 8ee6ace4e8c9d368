#pragma once

#include <QHash>
#include <QWidget>

class QLabel;
class TAbsenceSummary;

// One leave-summary page of an employee's year: the holiday and sick boxes in days or in hours,
// and the year box with the period and whether the balance came from the cache or a closed year.
// Each amount's label is named after the summary field it shows.
class TAbsenceSummaryPage : public QWidget {
    Q_OBJECT
public:
    TAbsenceSummaryPage(bool Hours, QWidget* parent = nullptr);

    void Fill(const TAbsenceSummary& Summary);
    // The label showing a summary field ("REMAINING", "Option", "Start-End"); null when none.
    QLabel* Amount(const QString& field) const { return m_amounts.value(field); }

    // "none", "[cached]", " [closed CF]" or "[cached] [closed CF]".
    static QString OptionText(bool Cached, bool Closed);

private:
    QString Text(double value) const;

    bool m_hours;
    QHash<QString, QLabel*> m_amounts;
};
