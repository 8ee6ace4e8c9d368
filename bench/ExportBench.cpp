// The grid's .xlsx export of a 100,000-row dataset through its model against libxlsxwriter
// writing the same cells directly from values prepared in memory (target within 1.5x). Both
// stream the sheet (constant memory) with a bold caption row. Prints the ratio at the end.
//   jov_export_bench [--benchmark_filter=...]

#include "SummaryReporter.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/GridExport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>
#include <xlsxwriter.h>

namespace {

constexpr int kRows = 100'000;

// Employees as a grid lists them: numbers, names, a date and hours.
class ExportData {
public:
    ExportData() {
        TDataPacket packet({{"EMP_HID", ftInteger},
                            {"EMP_NUM", ftString, 10},
                            {"SURNAME", ftString, 30},
                            {"FIRSTNAME", ftString, 30},
                            {"START_DATE", ftDate},
                            {"DEPT_DESC", ftString, 40},
                            {"HOURS", ftFloat}});
        for (int i = 0; i < kRows; ++i)
            packet.appendRow({i + 1, QStringLiteral("E%1").arg(i + 1, 6, 10, QChar(u'0')),
                              QStringLiteral("Surname %1").arg(i % 977),
                              QStringLiteral("Firstname %1").arg(i % 311),
                              TDateTime::encodeDate(2000, 1, 1) + i % 9000,
                              QStringLiteral("Department %1").arg(i % 23), (i % 480) / 8.0});
        m_dataSet.setData(std::move(packet));
        m_model.setDataSet(&m_dataSet);
    }

    DataSetModel& model() { return m_model; }

private:
    TClientDataSet m_dataSet;
    DataSetModel m_model;
};

using Cell = std::variant<std::monostate, double, QByteArray>;

// The cells the export writes, taken from the model once, outside the measurement.
std::vector<std::vector<Cell>> cellsOf(DataSetModel& model) {
    std::vector<std::vector<Cell>> rows;
    std::vector<Cell> header;
    for (int c = 0; c < model.columnCount(); ++c)
        header.emplace_back(model.headerData(c, Qt::Horizontal).toString().toUtf8());
    rows.push_back(std::move(header));
    for (int r = 0; r < model.rowCount(); ++r) {
        std::vector<Cell> row;
        for (int c = 0; c < model.columnCount(); ++c) {
            const QVariant value = model.data(model.index(r, c), Qt::EditRole);
            if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Double)
                row.emplace_back(value.toDouble());
            else
                row.emplace_back(model.data(model.index(r, c)).toString().toUtf8());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void writeDirectly(const std::vector<std::vector<Cell>>& rows, const QByteArray& file) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(file.constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Results");
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            lxw_format* format = r == 0 ? bold : nullptr;
            if (const auto* number = std::get_if<double>(&rows[r][c]))
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), *number, format);
            else if (const auto* text = std::get_if<QByteArray>(&rows[r][c]))
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), text->constData(),
                                       format);
        }
    workbook_close(workbook);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir folder;
    ExportData data; // built once, outside the measurements
    const auto cells = cellsOf(data.model());
    // One untimed run of each first, so neither pays for the first touch of the files and heap.
    GridExport::write(data.model(), GridExportFormat::Excel,
                      folder.filePath(QStringLiteral("grid.xlsx")));
    writeDirectly(cells, QFile::encodeName(folder.filePath(QStringLiteral("direct.xlsx"))));
    benchmark::RegisterBenchmark("BM_GridExportXlsx", [&](benchmark::State& s) {
        for (auto _ : s)
            GridExport::write(data.model(), GridExportFormat::Excel,
                              folder.filePath(QStringLiteral("grid.xlsx")));
        s.SetItemsProcessed(s.iterations() * kRows);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LibxlsxwriterDirect", [&](benchmark::State& s) {
        const QByteArray file = QFile::encodeName(folder.filePath(QStringLiteral("direct.xlsx")));
        for (auto _ : s)
            writeDirectly(cells, file);
        s.SetItemsProcessed(s.iterations() * kRows);
    })->Unit(benchmark::kMillisecond);
    SummaryReporter reporter;
    std::printf("%d rows of %zu columns\n", kRows, cells.front().size());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // With --benchmark_repetitions the means stand for the runs.
    const auto timeOf = [&](const std::string& name) {
        const double once = reporter.time(name);
        return once > 0 ? once : reporter.time(name + "_mean");
    };
    const double floor = timeOf("BM_LibxlsxwriterDirect");
    const double grid = timeOf("BM_GridExportXlsx");
    if (floor > 0 && grid > 0)
        std::printf(".xlsx export / libxlsxwriter direct: %.2f (target within 1.5)\n",
                    grid / floor);
    benchmark::Shutdown();
    return 0;
}
