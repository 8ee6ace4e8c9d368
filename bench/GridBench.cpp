// The grid over a 100,000-row dataset in one run: (a) its open and first paint against a plain
// QTableView over a minimal QAbstractTableModel of the same values (target within 2x); (b)
// grouping by a column against std::stable_sort of that column's values (target within 2x), also
// until the grouped rows are shown (the tree view's layout of every grouped row, the events that
// follow the grouping and the paint).
// Each benchmark runs its floor and the grid in turn, every iteration, so that the load of a
// shared machine weighs on both alike; a ratio is of their median times.
// Prints the ratios at the end.
//   jov_grid_bench [--benchmark_filter=...]

#include "BesideFloor.h"
#include "SummaryReporter.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GroupModel.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QTableView>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 100'000;
constexpr int kGroups = 100;

struct Row {
    int id;
    QString surname;
    int code;
    QDate start;
    int minutes;
    QString taken;
};

std::vector<Row> makeRows() {
    std::vector<Row> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        rows.push_back({i + 1, QStringLiteral("Surname %1").arg(i % 977), (i * 7919) % kGroups,
                        QDate(2026, 1, 1).addDays(i % 365), 450 + i % 600,
                        i % 3 ? QStringLiteral("T") : QStringLiteral("F")});
    return rows;
}

// The floor: a table model that only hands out the values it holds.
class PlainModel : public QAbstractTableModel {
public:
    explicit PlainModel(const std::vector<Row>& rows) : m_rows(rows) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 6;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        const Row& r = m_rows[size_t(index.row())];
        switch (index.column()) {
        case 0:
            return r.id;
        case 1:
            return r.surname;
        case 2:
            return r.code;
        case 3:
            return r.start;
        case 4:
            return r.minutes;
        default:
            return r.taken;
        }
    }

private:
    const std::vector<Row>& m_rows;
};

void fill(TClientDataSet& ds, const std::vector<Row>& rows) {
    TDataPacket packet({{"TRANS_HID", ftInteger},
                        {"SURNAME", ftString, 30},
                        {"TRANS_CODE", ftInteger},
                        {"START_DATE", ftDate},
                        {"HOURS", ftInteger},
                        {"TAKEN", ftString, 1}});
    for (const Row& r : rows)
        packet.appendRow(
            {r.id, r.surname, r.code, TDateTime::fromDate(r.start), r.minutes, r.taken});
    ds.setData(std::move(packet));
}

GridView absenceView() {
    GridView view("cxTRAN_LIST_TV");
    GridColumn minutes("HOURS", "Minutes");
    minutes.footerSummary = GridSummaryKind::Sum;
    minutes.groupSummary = GridSummaryKind::Sum;
    view.columns = {GridColumn("TRANS_HID", "Id"),
                    GridColumn("SURNAME", "Surname"),
                    GridColumn("TRANS_CODE", "Absence"),
                    GridColumn("START_DATE", "Start Date"),
                    minutes,
                    GridColumn("TAKEN", "Taken", GridColumnKind::CheckBox)};
    return view;
}

template <typename Show> double openAndPaint(Show show) {
    return secondsOf([&] {
        QWidget window;
        window.resize(1000, 600);
        show(window);
        window.show();
        const QPixmap picture = window.grab(); // the first paint
        benchmark::DoNotOptimize(picture.cacheKey());
    });
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::vector<Row> rows = makeRows(); // built once, outside the measurements
    TClientDataSet ds;
    fill(ds, rows);
    DataSetModel model(&ds);
    PlainModel plain(rows);
    std::vector<int> codes;
    for (const Row& r : rows)
        codes.push_back(r.code);

    const auto tableViewOpen = [&] {
        return openAndPaint([&](QWidget& window) {
            auto* view = new QTableView(&window);
            view->setModel(&plain);
            view->resize(window.size());
        });
    };
    benchmark::RegisterBenchmark("BM_GridOpen",
                                 [&](benchmark::State& s) {
                                     besideFloor(s, tableViewOpen, [&] {
                                         return openAndPaint([&](QWidget& window) {
                                             auto* grid = new Grid(&window);
                                             grid->setModel(&model);
                                             grid->addView(absenceView());
                                             grid->resize(window.size());
                                         });
                                     });
                                 })
        ->UseManualTime()
        ->MinTime(2)
        ->Unit(benchmark::kMillisecond);
    const auto stableSortColumn = [&] {
        return secondsOf([&] {
            std::vector<int> values = codes;
            std::stable_sort(values.begin(), values.end());
            benchmark::DoNotOptimize(values.data());
        });
    };
    // Grouping as the grid does it, and again until the grouped rows are shown: the tree view
    // lays out every expanded row when it is next painted, after the events at hand.
    const auto groupBy = [&](benchmark::State& s, bool shown) {
        Grid grid;
        grid.setModel(&model);
        grid.addView(absenceView());
        grid.resize(1000, 600);
        grid.show();
        besideFloor(s, stableSortColumn, [&] {
            const double seconds = secondsOf([&] {
                grid.setGroupField("TRANS_CODE");
                if (shown) {
                    QCoreApplication::processEvents();
                    // Asking for a row's place makes the view lay its rows out now, if not yet
                    // done.
                    benchmark::DoNotOptimize(
                        grid.view()->visualRect(grid.groupModel()->index(0, 0)));
                }
            });
            if (grid.groupModel()->groupCount() != kGroups)
                s.SkipWithError("not every group was made");
            grid.setGroupField({});
            grid.view()->visualRect(grid.groupModel()->index(0, 0));
            QCoreApplication::processEvents();
            return seconds;
        });
    };
    benchmark::RegisterBenchmark("BM_GridGroupBy", [&](benchmark::State& s) { groupBy(s, false); })
        ->UseManualTime()
        ->MinTime(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_GridGroupByShown",
                                 [&](benchmark::State& s) { groupBy(s, true); })
        ->UseManualTime()
        ->MinTime(1)
        ->Unit(benchmark::kMillisecond);

    SummaryReporter reporter;
    std::printf("%d rows, %d groups; floor_ms: the floor's median, ms: the grid's\n", kRows,
                kGroups);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark's median against its floor's, measured in turn with it.
    const auto ratio = [&reporter](const char* what, const char* name, const char* target) {
        printRatio(what, reporter.counter(name, "ms"), reporter.counter(name, "floor_ms"), target);
    };
    ratio("grid open and first paint / QTableView", "BM_GridOpen", "target within 2");
    ratio("grid grouping / std::stable_sort of the column", "BM_GridGroupBy", "target within 2");
    ratio("grid grouping until shown / std::stable_sort", "BM_GridGroupByShown", "no target");
    benchmark::Shutdown();
    return 0;
}
