#pragma once

#include "DataModuleFixture.h"
#include "datamodule/scheduler/Schedule_Resource_Configuration_Data.h"

#include <QAbstractItemView>
#include <QTest>
#include <memory>

// The scheduler's configuration forms over the central data module on a fresh demo database,
// with the configuration data module made as the program makes it on first need.
class SchedulerScreens : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        config = std::make_unique<TdmSchedule_Resource_Configuration_Data>(
            nullptr, *module, dm->Schedule_ConfData.get());
    }
    void TearDown() override {
        config.reset();
        DataModuleTest::TearDown();
    }

    static TDateTime date(int year, int month, int day) {
        return TDateTime::encodeDate(year, month, day);
    }
    static void doubleClick(QAbstractItemView& view, const QModelIndex& cell) {
        const QPoint at = view.visualRect(cell).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
    }
    QStringList askedTexts() const {
        QStringList texts;
        for (const MessageRequest& r : dialogs().asked())
            texts << r.text;
        return texts;
    }

    std::unique_ptr<TdmSchedule_Resource_Configuration_Data> config;
};
