#pragma once

#include "platform/report/TppCellGrid.h"
#include "platform/report/TppDevice.h"

#include <QHash>

struct lxw_format;
struct lxw_workbook;
struct lxw_worksheet;

// "ExcelFile": the pages' texts as cells of one .xlsx sheet, through libxlsxwriter. The workbook
// is written beside its name and renamed over it when complete.
class TppXlsxDevice : public TppDevice {
public:
    explicit TppXlsxDevice(QString fileName) : m_fileName(std::move(fileName)) {}
    ~TppXlsxDevice() override;

    bool StartJob(TppReport& report, int pageCount) override;
    void ReceivePage(TppPage&& page) override;
    void EndJob(int pageCount) override;
    void CancelJob() override;

private:
    QString m_fileName;
    QString m_partName;
    QByteArray m_partPath;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    TppCellGrid m_grid;
    int m_pageCount = 0;
    // The workbook's number formats, by the report's display format.
    QHash<QString, lxw_format*> m_formats;
    lxw_format* NumberFormat(const QString& displayFormat);
};
