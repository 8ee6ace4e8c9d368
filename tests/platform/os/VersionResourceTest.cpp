/*
 * Checks the version-block reader in three ways: against a sample program that the build stamps
 * with a block, against files that hold none, and against a file where two blocks sit among
 * arbitrary bytes. VersionResource::read returns an optional map of names to values, which is
 * empty when no block is found. VersionResource::block builds the bytes of a block from such a
 * map, so the tests can write blocks into files of their own.
 */
#include "platform/os/VersionResource.h"

#include "TempFolder.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(VersionResource, ReadsTheBlockEmbeddedByTheBuild) {
    // VERSION_RESOURCE_SAMPLE is a path given by the build, pointing at the sample program whose
    // only content is its version block.
    const auto entries = VersionResource::read(QStringLiteral(VERSION_RESOURCE_SAMPLE));
    ASSERT_TRUE(entries);
    const QMap<QString, QString> expected = {
        {"CompanyName", "Hovak Software"},
        {"FileDescription", "Version resource sample"},
        {"FileVersion", JOV_PROJECT_VERSION},
        {"InternalName", "version_resource_sample"},
        {"LegalCopyright", QString::fromUtf8("Copyright © Hovak Software")},
        {"OriginalFilename", "version_resource_sample"},
        {"ProductName", "JOV"},
        {"ProductVersion", JOV_PROJECT_VERSION},
        {"Comments", R"(Says "hello" \ goodbye)"},
    };
    EXPECT_EQ(*entries, expected);
}

TEST(VersionResource, FilesWithoutABlockGiveNothing) {
    TempFolder folder;
    folder.write("empty", "");
    folder.write("text", "CompanyName=Hovak Software\n");
    QByteArray unfinished = VersionResource::block({{"CompanyName", "Hovak Software"}});
    // Keeps the bytes up to the end of the first name: index plus 11, the length of "CompanyName".
    // The block then ends with no value and no close.
    unfinished.chop(unfinished.size() - unfinished.indexOf("CompanyName") - 11);
    folder.write("unfinished", unfinished);
    const QString files[] = {
        // the reader itself is linked in here: its own binary must not look like a block
        QCoreApplication::applicationFilePath(),
        folder.file("empty"),
        folder.file("text"),
        folder.file("unfinished"),
        folder.file("missing"),
        folder.path(),
    };
    for (const QString& file : files)
        EXPECT_EQ(VersionResource::read(file), std::nullopt) << file.toStdString();
}

TEST(VersionResource, FindsTheFirstBlockAmongBinaryBytes) {
    TempFolder folder;
    // The value "a=b" holds an equals sign and must come back whole. The newlines turned into CRLF
    // must be read like plain ones.
    QByteArray first = VersionResource::block({{"FileVersion", "5.0.0.1"}, {"Comments", "a=b"}});
    first.replace("\n", "\r\n");
    const QByteArray second = VersionResource::block({{"FileVersion", "9.9.9.9"}});
    // 5000 zero bytes and an ELF-like head come before the first block, and 300 0xff bytes before
    // the second. Only the first block's entries are expected.
    folder.write("program", QByteArray(5000, '\0') +
                                "\x7f"
                                "ELF" +
                                first + QByteArray(300, '\xff') + second);
    const auto entries = VersionResource::read(folder.file("program"));
    ASSERT_TRUE(entries);
    EXPECT_EQ(*entries, (QMap<QString, QString>{{"FileVersion", "5.0.0.1"}, {"Comments", "a=b"}}));
}
