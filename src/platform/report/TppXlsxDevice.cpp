#include "TppXlsxDevice.h"

#include "TppFileDevice.h"

#include <QFile>
#include <QUuid>
#include <xlsxwriter.h>

TppXlsxDevice::~TppXlsxDevice() {
    CancelJob();
}

bool TppXlsxDevice::StartJob(TppReport&, int pageCount) {
    if (m_fileName.isEmpty())
        TppFileDevice::WriteFailed(m_fileName, QStringLiteral("No file name was given."));
    m_pageCount = pageCount;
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
    return true;
}

void TppXlsxDevice::ReceivePage(TppPage&& page) {
    NotePagesHeld(1);
    for (const TppCellGrid::Cell& c : m_grid.AddPage(page, m_pageCount)) {
        if (c.row >= LXW_ROW_MAX || c.column >= LXW_COL_MAX)
            continue;
        if (c.isNumber)
            worksheet_write_number(m_sheet, lxw_row_t(c.row), lxw_col_t(c.column), c.number,
                                   nullptr);
        else
            worksheet_write_string(m_sheet, lxw_row_t(c.row), lxw_col_t(c.column),
                                   c.text.toUtf8().constData(), nullptr);
    }
}

void TppXlsxDevice::EndJob(int) {
    const lxw_error error = workbook_close(m_book);
    m_book = nullptr;
    if (error != LXW_NO_ERROR) {
        QFile::remove(m_partName);
        TppFileDevice::WriteFailed(m_fileName, QString::fromUtf8(lxw_strerror(error)));
    }
    QFile::remove(m_fileName);
    if (!QFile::rename(m_partName, m_fileName)) {
        QFile::remove(m_partName);
        TppFileDevice::WriteFailed(m_fileName, QStringLiteral("The file could not be replaced."));
    }
}

void TppXlsxDevice::CancelJob() {
    if (m_book) {
        workbook_close(m_book);
        m_book = nullptr;
        QFile::remove(m_partName);
    }
}
