#pragma once

#include "platform/data/TDateTime.h"

#include <QString>

// One of the two daily log files (exception log, debug log) in the home folder. Each write opens,
// appends and closes the file, so the trace survives a crash; a new day's file starts with a
// banner.
class TzrLogFile {
public:
    enum class Kind { Exception, Debug };

    TzrLogFile(Kind kind, QString homeFolder, QString configuredName);

    // The configured name with "_yyyy_mm_dd" before the first "." of its file name.
    QString PathFor(TDateTime day) const;
    static QString Banner(Kind kind, TDateTime now);

    // Appends text (lines ending in "\n"); raises EInOutError when the file cannot be written.
    void Append(const QString& text, TDateTime now) const;

private:
    QString DatedPath(TDateTime day) const;

    Kind m_kind;
    QString m_homeFolder;
    QString m_configuredName;
};
