#pragma once

#include "platform/report/TppCellGrid.h"
#include "platform/report/TppFileDevice.h"

// "LotusFile" (.wk1) and "QuattroFile" (.wq1): the pages' texts as cells in the worksheet records
// both programs read (beginning of file, range, number, label, end of file); they differ only in
// the version word of the first record.
class TppWorksheetDevice : public TppFileDevice {
public:
    enum Format : quint16 { Lotus = 0x0406, Quattro = 0x5120 };
    TppWorksheetDevice(const QString& fileName, Format format)
        : TppFileDevice(fileName), m_format(format) {}

    struct ReadBack {
        quint16 version = 0;
        QList<TppCellGrid::Cell> cells;
    };
    // Reads such a file's cells back; raises the coded message for anything else.
    static ReadBack Read(const QString& fileName);

protected:
    void Begin(QIODevice& out, TppReport& report, int pageCount) override;
    void WritePage(QIODevice& out, const TppPage& page) override;
    void End(QIODevice& out, int pageCount) override;

private:
    Format m_format;
    TppCellGrid m_grid;
    qint64 m_rangeAt = 0;
    int m_lastRow = 0;
    int m_lastColumn = 0;
};
