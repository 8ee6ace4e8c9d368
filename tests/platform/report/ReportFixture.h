/*
 * Provides the shared report fixture. fillStaff loads rows into a dataset, and StaffReport wires
 * that dataset through a data source and pipeline into a report with a page header, one DEPT group
 * and a detail line. textsOf reads back what one named component drew on each page. Tests
 * construct a StaffReport, adjust its exposed members, then call print, which returns a device
 * holding the drawn pages.
 */
#pragma once

#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataSource.h"
#include "platform/report/TppDBPipeline.h"
#include "platform/report/TppGroup.h"
#include "platform/report/TppPageListDevice.h"
#include "platform/report/TppReport.h"
#include "platform/report/TppText.h"

#include <QStringList>

struct StaffRow {
    const char* dept;
    const char* name;
    double days;
};

// Replaces the dataset's structure with DEPT, NAME and DAYS on every call, so it also resets a
// dataset that was reloaded with other fields. Rows are appended in the order given.
inline void fillStaff(TClientDataSet& ds, std::initializer_list<StaffRow> rows) {
    ds.setData(TDataPacket({{"DEPT", ftString, 20}, {"NAME", ftString, 30}, {"DAYS", ftFloat}}));
    for (const StaffRow& r : rows) {
        ds.Append();
        ds.FieldByName("DEPT")->setAsString(QString::fromUtf8(r.dept));
        ds.FieldByName("NAME")->setAsString(QString::fromUtf8(r.name));
        ds.FieldByName("DAYS")->setAsFloat(r.days);
        ds.Post();
    }
    // Merges the change log once every row is posted.
    ds.MergeChangeLog();
}

// A report of staff by department: a header with the page description, a group per department
// with its name on top and the sum of its days below, a line per employee.
struct StaffReport {
    // Declared in wiring order: source points at ds and pipeline at source. Each member is
    // therefore built after what it references and destroyed before it.
    TClientDataSet ds;
    TDataSource source{nullptr, QStringLiteral("dsStaff"), &ds};
    TppDBPipeline pipeline{QStringLiteral("MasterData"), &source};
    TppReport report;
    TppGroup* dept = nullptr;
    TppDBText* name = nullptr;
    TppDBCalc* sum = nullptr;
    TppSystemVariable* pageDesc = nullptr;

    explicit StaffReport(std::initializer_list<StaffRow> rows) {
        fillStaff(ds, rows);
        report.DataPipeline = &pipeline;
        report.HeaderBand()->Height = 10;
        auto* title = report.HeaderBand()->Make<TppLabel>(QStringLiteral("Staff"));
        title->UserName = QStringLiteral("lblTitle");
        title->Width = 50;
        title->Height = 5;
        pageDesc = report.HeaderBand()->Make<TppSystemVariable>(TppVarType::vtPageSetDesc);
        pageDesc->UserName = QStringLiteral("varPage");
        pageDesc->Left = 150;
        pageDesc->Width = 40;
        pageDesc->Height = 5;

        dept = report.AddGroup();
        dept->BreakName = QStringLiteral("DEPT");
        dept->HeaderBand()->Height = 6;
        auto* deptText = dept->HeaderBand()->Make<TppDBText>(&pipeline, QStringLiteral("DEPT"));
        deptText->UserName = QStringLiteral("txtDept");
        deptText->Width = 60;
        deptText->Height = 5;
        dept->FooterBand()->Height = 6;
        sum = dept->FooterBand()->Make<TppDBCalc>(&pipeline, QStringLiteral("DAYS"));
        sum->UserName = QStringLiteral("sumDays");
        // ResetGroup makes the sum start over at each department, giving a total per group rather
        // than a running total.
        sum->ResetGroup = dept;
        sum->DisplayFormat = QStringLiteral("#0.00");
        sum->Left = 100;
        sum->Width = 30;
        sum->Height = 5;

        report.DetailBand()->Height = 5;
        name = report.DetailBand()->Make<TppDBText>(&pipeline, QStringLiteral("NAME"));
        name->UserName = QStringLiteral("txtName");
        name->Width = 60;
        name->Height = 5;
        auto* days = report.DetailBand()->Make<TppDBText>(&pipeline, QStringLiteral("DAYS"));
        days->UserName = QStringLiteral("txtDays");
        days->DisplayFormat = QStringLiteral("#0.00");
        days->Left = 100;
        days->Width = 30;
        days->Height = 5;
    }

    // Each call prints to a fresh device, so one report can be printed several times and each
    // result checked alone; the result of PrintToDevice is dropped.
    TppPageListDevice print() {
        TppPageListDevice device;
        report.PrintToDevice(device);
        return device;
    }
};

// The texts one component printed, page after page.
inline QStringList textsOf(const TppPageListDevice& device, const QString& userName) {
    QStringList texts;
    for (const TppPage& p : device.Pages())
        for (const TppDrawCommand& c : p.Commands)
            if (c.userName == userName)
                texts.append(p.TextOf(c, device.PageCount()));
    return texts;
}
