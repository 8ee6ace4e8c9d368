/*
 * Writes a model's rows to a file in one of five formats and supplies the save dialog's extensions
 * and filters. write picks a format writer and has it fill a temporary file made in the target's
 * directory. It then gives that file the target's permissions and renames it over the target. When
 * a writer or the rename throws, QTemporaryFile's auto removal deletes the temporary file and the
 * target keeps its old contents.
 */
#include "platform/ui/GridExport.h"

#include "platform/data/Exception.h"
#include "platform/ui/GridExportDataSetWriter.h"
#include "platform/ui/GridExportHtmlWriter.h"
#include "platform/ui/GridExportRows.h"
#include "platform/ui/GridExportTextWriter.h"
#include "platform/ui/GridExportXlsxWriter.h"
#include "platform/ui/GridExportXmlWriter.h"

#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {
// A new writer is made for each export, and each format has its own writer class.
std::unique_ptr<GridExportWriter> writerFor(GridExportFormat format) {
    switch (format) {
    case GridExportFormat::Html:
        return std::make_unique<GridExportHtmlWriter>();
    case GridExportFormat::Text:
        return std::make_unique<GridExportTextWriter>();
    case GridExportFormat::Excel:
        return std::make_unique<GridExportXlsxWriter>();
    case GridExportFormat::Xml:
        return std::make_unique<GridExportXmlWriter>();
    case GridExportFormat::DataSet:
        return std::make_unique<GridExportDataSetWriter>();
    }
    return nullptr;
}

// These are owner read-write and group and others read-only, given only when the target does not
// exist yet.
constexpr QFileDevice::Permissions kNewFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
    QFileDevice::ReadOther;
} // namespace

void GridExport::write(QAbstractItemModel& model, GridExportFormat format, const QString& fileName,
                       const GridExportColumns& columns) {
    const QFileInfo target(fileName);
    // The file sits in the target's directory so the rename stays on one file system.
    // QTemporaryFile replaces XXXXXX with unique characters, so /data/out.xlsx gets a name like
    // /data/.out.xlsx.k3Rz9q.
    QTemporaryFile beside(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                          QStringLiteral(".XXXXXX"));
    if (!beside.open())
        throw EInOutError(beside.errorString());
    // Closing the file right away leaves it on disk under its unique name, and the writer reopens
    // it by that name.
    beside.close();

    writerFor(format)->write(GridExportRows(model, columns), beside.fileName());

    // An existing target's permissions carry over to the replacement. A new file gets
    // kNewFilePermissions.
    beside.setPermissions(target.exists() ? target.permissions() : kNewFilePermissions);
    std::error_code error;
    // Renaming within one directory replaces an existing target in one step.
    std::filesystem::rename(QFile::encodeName(beside.fileName()).toStdString(),
                            QFile::encodeName(target.absoluteFilePath()).toStdString(), error);
    if (error)
        throw EInOutError(QString::fromLocal8Bit(error.message()));
    // The export now lives under the target's name, so auto removal is switched off for the
    // temporary name.
    beside.setAutoRemove(false);
}

QString GridExport::extension(GridExportFormat format) {
    switch (format) {
    case GridExportFormat::Html:
        return QStringLiteral("html");
    case GridExportFormat::Text:
        return QStringLiteral("txt");
    case GridExportFormat::Excel:
        return QStringLiteral("xlsx");
    case GridExportFormat::Xml:
        return QStringLiteral("xml");
    case GridExportFormat::DataSet:
        return QStringLiteral("cds");
    }
    return {};
}

QStringList GridExport::filters() {
    return {QStringLiteral("Client Dataset File(*.cds)"), QStringLiteral("Excel (*.xlsx)"),
            QStringLiteral("HTML (*.html)"), QStringLiteral("Text (*.txt)"),
            QStringLiteral("Extensible Markup Language (*.xml)")};
}

// This is the position in filters(), counted from 1: the .cds filter is 1 and the .xml filter is
// 5.
int GridExport::filterIndex(GridExportFormat format) {
    switch (format) {
    case GridExportFormat::DataSet:
        return 1;
    case GridExportFormat::Excel:
        return 2;
    case GridExportFormat::Html:
        return 3;
    case GridExportFormat::Text:
        return 4;
    case GridExportFormat::Xml:
        return 5;
    }
    return 1;
}
