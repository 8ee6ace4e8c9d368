/*
 * Fills a relation registry with three natively coded relations, then every relation read from the
 * *.sql files of the relation folder. All of them go on one channel.
 */
#include "db/FrameworkRelations.h"

#include "db/EmployeeNumberRelation.h"
#include "db/RelationFile.h"
#include "platform/appserver/AuthenticateUserRelation.h"
#include "platform/appserver/RelationRegistry.h"
#include "platform/appserver/VerifyPasswordRelation.h"

#include <QDir>

namespace {

// The one channel shared by the native relations and the file relations.
const QString kChannel = QStringLiteral("dbRazaVoda");

void addNative(RelationRegistry& registry, const char* name, const char* description,
               std::shared_ptr<const NativeRelation> relation) {
    registry.add({QString::fromLatin1(name),
                  QString::fromLatin1(description),
                  kChannel,
                  {},
                  QStringLiteral("#"),
                  {},
                  std::move(relation),
                  {}});
}

} // namespace

void registerFrameworkRelations(RelationRegistry& registry) {
    addNative(registry, "SYS_Security_AuthenticateUser", "Credential check",
              std::make_shared<AuthenticateUserRelation>());
    addNative(registry, "SYS_Security_VerifyPassword", "Password check of a password change",
              std::make_shared<VerifyPasswordRelation>());
    addNative(registry, "rel_Take_Employee_Number",
              "The next employee number, taken and moved on in one statement",
              std::make_shared<EmployeeNumberRelation>());
    const QDir folder(RelationFolder);
    // Files are read in name order and each file's blocks in their order, so the order of adding
    // stays the same from run to run. A file that cannot be read or parsed throws out of the whole
    // registration.
    for (const QString& file : folder.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        for (RelationDefinition relation : RelationFile::read(folder.filePath(file))) {
            // RelationFile leaves the channel empty, so each file relation is given the same
            // channel as the native ones here.
            relation.channel = kChannel;
            registry.add(std::move(relation));
        }
}
