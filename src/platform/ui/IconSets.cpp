/*
 * Maps the program's image-list names and their pictures to icons of the freedesktop icon theme.
 * Each set pairs a name with a table of pictures, and several sets share one table, so their
 * positions and names agree. A lookup finds the set case-insensitively, picks the picture by
 * position or by name, and asks QIcon for the theme icon. The constructor needs to run before
 * lookups, since it adds the system icon folders to the search paths and chooses the theme and its
 * fallback. Any miss yields a null icon and a debug line in the icons logging category.
 */
#include "platform/ui/IconSets.h"

#include <QLoggingCategory>
#include <QStandardPaths>
#include <span>

namespace {
Q_LOGGING_CATEGORY(lcIcons, "jov.ui.icons")

// A picture of a set: its name in the program and in the icon theme.
struct Picture {
    // The name screens ask for, matched without regard to case.
    const char* name;
    // The icon's name in the theme, passed to QIcon::fromTheme.
    const char* themeName;
};

// clang-format off
const Picture kStatus[] = {
    {"Awaiting", "appointment-soon"}, {"Planned", "x-office-calendar"},
    {"Approved", "emblem-default"}, {"FutureApproved", "task-due"}, {"Rejected", "dialog-error"},
    {"NotTaken", "edit-undo"}, {"Submitted", "mail-send"}, {"Warning", "dialog-warning"},
};
const Picture kActions[] = {
    {"New", "document-new"}, {"Open", "document-open"}, {"Save", "document-save"},
    {"Delete", "edit-delete"}, {"Edit", "document-properties"}, {"Cancel", "process-stop"},
    {"Refresh", "view-refresh"}, {"Print", "document-print"}, {"Preview", "document-print-preview"},
    {"Find", "edit-find"}, {"First", "go-first"}, {"Prior", "go-previous"}, {"Next", "go-next"},
    {"Last", "go-last"}, {"Add", "list-add"}, {"Remove", "list-remove"}, {"Help", "help-browser"},
    {"Exit", "application-exit"}, {"Users", "system-users"}, {"Calendar", "x-office-calendar"},
    {"Mail", "mail-send"}, {"Lock", "system-lock-screen"}, {"Undo", "edit-undo"},
    {"Copy", "edit-copy"},
};
const Picture kAudit[] = {
    {"Insert", "list-add"}, {"Modify", "document-properties"}, {"Delete", "list-remove"},
    {"Information", "dialog-information"}, {"Security", "dialog-password"},
    {"Error", "dialog-error"},
};
const Picture kSideMenu[] = {
    {"Home", "go-home"}, {"ToDo", "task-due"}, {"Employees", "system-users"},
    {"RequestAbsence", "appointment-new"}, {"ApproveAbsence", "emblem-default"},
    {"RecordAbsence", "x-office-calendar"}, {"ClosedYears", "changes-prevent"},
    {"TimeSheetEntry", "x-office-document"}, {"ReviewTimeSheets", "document-open-recent"},
    {"ApproveTimeSheets", "emblem-documents"}, {"ExpenseEntry", "accessories-calculator"},
    {"ReviewExpenses", "x-office-spreadsheet"}, {"ApproveExpenses", "emblem-package"},
    {"TimeClock", "appointment-soon"}, {"Reports", "printer"}, {"Audit", "system-search"},
    {"Setup", "preferences-system"}, {"Parameters", "preferences-other"},
    {"Configuration", "applications-system"}, {"Security", "security-high"},
};
const Picture kShellMenu[] = {
    {"Back", "go-previous"}, {"Forward", "go-next"}, {"Home", "go-home"},
    {"Refresh", "view-refresh"}, {"Print", "document-print"}, {"Help", "help-browser"},
    {"About", "help-about"}, {"Exit", "application-exit"},
};
const Picture kRequestStatus[] = {
    {"Awaiting", "appointment-soon"}, {"Planned", "x-office-calendar"},
    {"Approved", "emblem-default"}, {"FutureApproved", "task-due"}, {"Rejected", "dialog-error"},
    {"NotTaken", "edit-undo"},
};
const Picture kBrowse[] = {
    {"Folder", "folder"}, {"FolderOpen", "folder-open"}, {"File", "text-x-generic"},
};
const Picture kGridMenu[] = {
    {"SendTo", "document-send"}, {"HTML", "text-html"}, {"Text", "text-x-generic"},
    {"Excel", "x-office-spreadsheet"}, {"XML", "text-x-script"},
    {"ClientDataset", "package-x-generic"},
};
// clang-format on

struct Set {
    const char* name;
    // A span, so that tables of different lengths share one type; a picture's position in it is
    // the index screens ask for.
    std::span<const Picture> pictures;
};

// setNames reports this order; findSet returns the first set whose name matches.
const Set kSets[] = {
    {"ImageList_STATUS", kStatus},
    {"JOV_32", kActions},
    {"JOV_16", kActions},
    {"ImageList_Menu", kActions},
    {"ImageList", kActions},
    {"Audit_Image_List", kAudit},
    {"SideLeftMenu", kSideMenu},
    {"IM_MainShellMenu", kShellMenu},
    {"IL_Request_status", kRequestStatus},
    {"Browse_Image", kBrowse},
    {"ImageList_old", kActions},
    {"ImageList_Grid_Menu", kGridMenu},
};

// A linear scan; an unknown name gives null, which each caller turns into an empty result.
const Set* findSet(const QString& name) {
    for (const Set& set : kSets)
        if (name.compare(QLatin1String(set.name), Qt::CaseInsensitive) == 0)
            return &set;
    return nullptr;
}

// A null picture means the set or the picture was not found; asked is the index or name as
// requested and serves only the log line.
QIcon themeIcon(const QString& set, const Picture* picture, const QString& asked) {
    if (picture) {
        const QIcon icon = QIcon::fromTheme(QLatin1String(picture->themeName));
        if (!icon.isNull())
            return icon;
        qCDebug(lcIcons).noquote()
            << "icon" << picture->themeName << "for" << set << asked << "is not in the icon theme";
        // The picture is known but the theme and its fallback both lack it.
        return {};
    }
    qCDebug(lcIcons).noquote() << "no picture" << asked << "in the image list" << set;
    return {};
}
} // namespace

IconSets::IconSets() {
    // Platforms without a desktop theme (offscreen) search only the resources.
    QStringList paths = QIcon::themeSearchPaths();
    // Appends the "icons" folders found under the generic data locations, skipping any path
    // already searched.
    for (const QString& folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                   QStandardPaths::LocateDirectory))
        if (!paths.contains(folder))
            paths.append(folder);
    QIcon::setThemeSearchPaths(paths);
    // Without a desktop (or on one whose theme is only the bare default) the theme is ours.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor")
        QIcon::setThemeName(QLatin1String(FallbackTheme));
    QIcon::setFallbackThemeName(QLatin1String(FallbackTheme));
}

// Every set's name in table order, including sets that share a table.
QStringList IconSets::setNames() const {
    QStringList names;
    for (const Set& set : kSets)
        names.append(QLatin1String(set.name));
    return names;
}

// An unknown set gives an empty list, so count reports 0 for it.
QStringList IconSets::iconNames(const QString& set) const {
    QStringList names;
    if (const Set* found = findSet(set))
        for (const Picture& picture : found->pictures)
            names.append(QLatin1String(picture.name));
    return names;
}

QIcon IconSets::icon(const QString& set, int index) const {
    const Set* found = findSet(set);
    // Bounds check: in the eight-picture status set, indexes 0 to 7 resolve, while -1 or 8 reach
    // themeIcon with no picture.
    const Picture* picture = found && index >= 0 && index < int(found->pictures.size())
                                 ? &found->pictures[size_t(index)]
                                 : nullptr;
    return themeIcon(set, picture, QString::number(index));
}

// The loop does not stop at a match, so among equal names the last one in the table wins.
QIcon IconSets::icon(const QString& set, const QString& name) const {
    const Picture* picture = nullptr;
    if (const Set* found = findSet(set))
        for (const Picture& p : found->pictures)
            if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0)
                picture = &p;
    return themeIcon(set, picture, name);
}
