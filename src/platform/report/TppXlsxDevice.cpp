/*
 * Writes the report's pages as cells of a single worksheet. StartJob opens a workbook under a
 * temporary .part name in constant-memory mode. ReceivePage turns each page into cells through the
 * shared TppCellGrid and writes them, and EndJob closes the workbook and renames it over the
 * target. Number formats are cached per display format for the life of one workbook. CancelJob,
 * also run by the destructor, closes and deletes the part file only while a workbook is still
 * open.
 */
#include "platform/report/TppXlsxDevice.h"

#include "platform/report/TppFileDevice.h"

#include <QFile>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <xlsxwriter.h>

TppXlsxDevice::~TppXlsxDevice() {
    CancelJob();
}

bool TppXlsxDevice::StartJob(TppReport&, int pageCount) {
    if (m_fileName.isEmpty())
        TppFileDevice::WriteFailed(m_fileName, QStringLiteral("No file name was given."));
    m_pageCount = pageCount;
    // For example "out.xlsx" becomes "out.xlsx.3f9a1c2e.part"; the random part keeps two jobs on
    // one name apart.
    m_partName = m_fileName + QStringLiteral(".") +
                 QUuid::createUuid().toString(QUuid::WithoutBraces).left(8) +
                 QStringLiteral(".part");
    m_partPath = QFile::encodeName(m_partName);
    // Rows come in order, page after page: the sheet streams instead of holding every cell.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    m_book = workbook_new_opt(m_partPath.constData(), &options);
    if (!m_book)
        TppFileDevice::WriteFailed(m_fileName, QStringLiteral("The workbook could not be made."));
    m_sheet = workbook_add_worksheet(m_book, nullptr);
    m_formats.clear();
    return true;
}

void TppXlsxDevice::ReceivePage(TppPage&& page) {
    NotePagesHeld(1);
    for (const TppCellGrid::Cell& c : m_grid.AddPage(page, m_pageCount)) {
        // Cells past the format's last row or column are dropped without any report.
        if (c.row >= LXW_ROW_MAX || c.column >= LXW_COL_MAX)
            continue;
        if (c.isNumber)
            worksheet_write_number(m_sheet, lxw_row_t(c.row), lxw_col_t(c.column), c.number,
                                   NumberFormat(c.format));
        else
            worksheet_write_string(m_sheet, lxw_row_t(c.row), lxw_col_t(c.column),
                                   c.text.toUtf8().constData(), nullptr);
    }
}

lxw_format* TppXlsxDevice::NumberFormat(const QString& displayFormat) {
    // An empty display format gets no format object, which leaves the cell in the default format.
    if (displayFormat.isEmpty())
        return nullptr;
    auto it = m_formats.find(displayFormat);
    if (it == m_formats.end()) {
        // The product's number notation ("#,0.00;-#,0.00") is the spreadsheet's own.
        lxw_format* format = workbook_add_format(m_book);
        format_set_num_format(format, displayFormat.toUtf8().constData());
        it = m_formats.insert(displayFormat, format);
    }
    return *it;
}

void TppXlsxDevice::EndJob(int) {
    const lxw_error error = workbook_close(m_book);
    m_book = nullptr;
    // The cached formats belonged to the closed workbook and must not be reused by a later one.
    m_formats.clear();
    if (error != LXW_NO_ERROR) {
        QFile::remove(m_partName);
        TppFileDevice::WriteFailed(m_fileName, QString::fromUtf8(lxw_strerror(error)));
    }
    // rename() puts the workbook in its place at once: an earlier one stays until then.
    if (std::rename(m_partPath.constData(), QFile::encodeName(m_fileName).constData()) != 0) {
        // errno is read first, because QFile::remove may change it.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(m_partName);
        TppFileDevice::WriteFailed(m_fileName, reason);
    }
}

void TppXlsxDevice::CancelJob() {
    if (m_book) {
        workbook_close(m_book);
        m_book = nullptr;
        m_formats.clear();
        QFile::remove(m_partName);
    }
}
