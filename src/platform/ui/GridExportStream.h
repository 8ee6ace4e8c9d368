#pragma once

#include <QFile>
#include <QString>

// The file a text format writes, opened for writing; failures raise EInOutError with the reason.
class GridExportStream {
public:
    explicit GridExportStream(const QString& path);
    QFile& device() { return m_file; }
    // Flushes and closes; raises when anything written was lost.
    void finish();

private:
    QFile m_file;
};
