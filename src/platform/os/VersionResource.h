#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <optional>

// The stand-in for a Windows file version resource: a block of "Key=Value" lines (CompanyName,
// FileVersion, ...) between a start and an end marker, embedded in an executable by the CMake
// function jov_embed_version_resource (cmake/VersionResource.cmake).
namespace VersionResource {

// The entries of the first block in the file; nullopt when it has none or cannot be read.
std::optional<QMap<QString, QString>> read(const QString& filePath);

// The block for the given entries, as the CMake function writes it (values on one line each).
QByteArray block(const QMap<QString, QString>& entries);

} // namespace VersionResource
