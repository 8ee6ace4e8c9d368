# Precompiled headers: the standard library's, Qt's and GoogleTest's headers are parsed once per
# kind of target instead of once per source file. A target of its own builds each kind's header;
# jov_precompile_headers() then gives every C++ target the kind its link graph calls for.
#
# gcc takes a precompiled header only when the target's options match the builder's, and says so
# with -Winvalid-pch (which CMake adds, an error under JOV_WERROR). Targets with compile options
# of their own, and shared libraries (their visibility options), therefore build without one.

set(JOV_PCH_CORE
    <algorithm> <functional> <map> <memory> <optional> <vector>
    <QByteArray> <QDateTime> <QHash> <QList> <QMap> <QObject> <QPointer> <QSet> <QString>
    <QStringList> <QVariant>)
set(JOV_PCH_GUI ${JOV_PCH_CORE}
    <QAction> <QApplication> <QComboBox> <QDialog> <QHBoxLayout> <QHeaderView> <QLabel>
    <QLineEdit> <QMenu> <QPainter> <QPushButton> <QTreeView> <QVBoxLayout> <QWidget>)
# Every test file sees the printers of Qt's values through its precompiled header.
set(JOV_PCH_TEST
    <gtest/gtest.h> <QDir> <QTemporaryDir> ${PROJECT_SOURCE_DIR}/tests/support/QtPrinters.h)

# CMake marks a whole precompiled header a system one, which would hide the warnings of the
# headers of our own in it; the others are system headers anyway.
set(CMAKE_PCH_PROLOGUE "")

function(jov_add_pch_builder kind)
    cmake_parse_arguments(B "" "" "HEADERS;LIBS" ${ARGN})
    set(source ${CMAKE_CURRENT_BINARY_DIR}/jov_pch_${kind}.cpp)
    file(CONFIGURE OUTPUT ${source}
        CONTENT "// Builds the precompiled header of the ${kind} targets.\n")
    add_library(jov_pch_${kind} OBJECT ${source})
    set_target_properties(jov_pch_${kind} PROPERTIES AUTOMOC OFF)
    target_link_libraries(jov_pch_${kind} PRIVATE ${B_LIBS})
    target_precompile_headers(jov_pch_${kind} PRIVATE ${B_HEADERS})
endfunction()

jov_add_pch_builder(core HEADERS ${JOV_PCH_CORE} LIBS Qt6::Core)
jov_add_pch_builder(gui HEADERS ${JOV_PCH_GUI} LIBS Qt6::Widgets)
jov_add_pch_builder(test_core HEADERS ${JOV_PCH_CORE} ${JOV_PCH_TEST} LIBS Qt6::Core GTest::gtest)
jov_add_pch_builder(test_gui HEADERS ${JOV_PCH_GUI} ${JOV_PCH_TEST} LIBS Qt6::Widgets GTest::gtest)

# jov_precompile_headers(DIRECTORY dir...): every C++ target under the folders that links Qt gets
# the precompiled header of its kind: GUI when its link graph holds Qt6::Widgets, test when it
# holds GoogleTest.
function(jov_precompile_headers)
    cmake_parse_arguments(P "" "" "DIRECTORY" ${ARGN})
    get_directory_property(builder_options DIRECTORY ${PROJECT_SOURCE_DIR} COMPILE_OPTIONS)
    set(pending ${P_DIRECTORY})
    while(pending)
        list(POP_FRONT pending dir)
        get_directory_property(subdirs DIRECTORY ${dir} SUBDIRECTORIES)
        list(APPEND pending ${subdirs})
        get_directory_property(targets DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            get_target_property(options ${target} COMPILE_OPTIONS)
            get_target_property(own ${target} PRECOMPILE_HEADERS)
            get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
            if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
                    OR NOT "${options}" STREQUAL "${builder_options}" OR own OR reused)
                continue()
            endif()
            jov_link_closure(${target} links)
            if(NOT Qt6::Core IN_LIST links)
                continue()
            endif()
            set(kind core)
            if(Qt6::Widgets IN_LIST links)
                set(kind gui)
            endif()
            if(GTest::gtest IN_LIST links)
                set(kind test_${kind})
            endif()
            target_precompile_headers(${target} REUSE_FROM jov_pch_${kind})
            # A test's moc file is all but empty: loading the header would cost more than it saves.
            get_target_property(automoc ${target} AUTOMOC)
            if(automoc AND kind MATCHES "^test_")
                get_target_property(mocs ${target} AUTOGEN_BUILD_DIR)
                if(NOT mocs)
                    get_target_property(mocs ${target} BINARY_DIR)
                    set(mocs ${mocs}/${target}_autogen)
                endif()
                set_source_files_properties(${mocs}/mocs_compilation.cpp TARGET_DIRECTORY ${target}
                    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
            endif()
        endforeach()
    endwhile()
endfunction()
