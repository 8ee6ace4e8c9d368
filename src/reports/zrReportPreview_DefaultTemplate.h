#pragma once

#include <QString>

class TppReport;

// The explanation a report without any printable component shows instead of an empty page.
class TZRREDefaultTemplate {
public:
    // Sets the report's no-data behaviours; loads the template into a report without components
    // and answers whether it did.
    static bool CheckReport(TppReport& report);
    static void LoadTemplateText(const QString& templateText, TppReport& report);
    static QString TemplateText();
};
